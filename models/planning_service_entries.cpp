/*
 * Keeps the process-wide table of run entries in a function-local static, filled on first use with
 * the placement service's own entry.
 */
#include "models/planning_service_entries.h"

namespace zorvek {

FeasibilityResult run_placement_service(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options) {
  return FeasibilityService{}.run(snapshot, options);
}

PlanningServiceEntries& planning_service_entries() {
  static PlanningServiceEntries entries{.placement = &run_placement_service};
  return entries;
}

}  // namespace zorvek
