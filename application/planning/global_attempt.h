#pragma once

#include "application/planning/finishing_phases.h"
#include "application/planning/global_placement_records.h"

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

}  // namespace zorvek
