#pragma once

#include "application/checks/builtin_checks.h"
#include "application/checks/check_derivation_cache.h"
#include "application/checks/rule_checks.h"
#include "application/checks/rule_read_service.h"
#include "application/checks/student_conflict_checks.h"
#include "application/project/project_owner_access.h"

namespace zorvek {

class PlacementFeasibilityIndex;

// The families of checks over one owner's project and the derivations they share: what the
// full run and the previews put together. The check service owns every one of them; this
// only names them for the parts that read them.
struct CheckFamilies {
  const ProjectReader& projects;
  const RuleReadService& rules;
  CheckDerivationCache& derivations;
  BuiltinChecks& builtin;
  RuleChecks& rule_checks;
  StudentConflictChecks& conflict_checks;

  // Whether the index was built over the owner's current revision; an index of another
  // revision would judge against placements that are gone.
  bool index_is_current(const PlacementFeasibilityIndex* index) const;
};

}  // namespace zorvek
