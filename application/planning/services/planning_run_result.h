#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/planning_mode_records.h"

#include <variant>

namespace zorvek {

// The result record of one finished planning run, one alternative per mode: placement,
// optimisation, regeneration. The in-process run and the child-process runtime hand the
// page the same record.
using PlanningRunResult = std::variant<FeasibilityResult, OptimizationResult, RegenerationResult>;

}  // namespace zorvek
