/*
 * Tells whether an optional index matches the owner's current revision; a null index never does.
 */
#include "application/checks/check_families.h"

#include "application/checks/placement_feasibility_index.h"

namespace zorvek {

bool CheckFamilies::index_is_current(const PlacementFeasibilityIndex* index) const {
  return index != nullptr && index->revision() == projects.domain_revision();
}

}  // namespace zorvek
