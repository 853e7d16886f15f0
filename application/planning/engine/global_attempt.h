#pragma once

#include "application/planning/engine/finishing_phases.h"
#include "application/planning/units/global_placement_records.h"
#include "application/planning/workspace/planner_strategy.h"

#include <optional>

namespace zorvek {

class IncrementalPlacementPlanner;
class PlanningWorkspace;

// The global placement model as the finishing phases call it (their request mapped onto the
// solve's options); the planner's default for its global solve.
GlobalPlacementResult solve_global_placement_request(PlanningWorkspace& session, const GlobalPlacementRequest& request);

// The global model's first attempt at a run's whole schedulable frontier, before the
// linked-unit phases; the planner's default first attempt. Only deep strategies make it, and
// only when the pre-pass deferred nothing and the frontier is not large (or the caller
// reserved a large construction budget). The cards it places join the run's assignments and
// completed set; the rest go through the construction phases.
void global_construction_attempt(IncrementalPlacementPlanner& planner, FinishingRun& run);

// How the first attempt calls the model for a frontier of the given size: a large frontier
// (above LARGE_GLOBAL_FRONTIER_LIMIT) goes only when the caller reserved a large construction
// budget, then with that time limit, the exact model and the first complete solution; a
// smaller one gets the usual limit and may come back partial. None: no attempt is made.
struct GlobalAttemptShape {
  double time_limit_s = 0.0;
  bool allow_partial = false;
  bool first_complete_only = false;
};
std::optional<GlobalAttemptShape> global_attempt_shape(const PlannerStrategy& strategy, qsizetype frontier_size,
                                                       bool pre_pass_deferred, bool large_global_construction,
                                                       double large_time_limit_s);

}  // namespace zorvek
