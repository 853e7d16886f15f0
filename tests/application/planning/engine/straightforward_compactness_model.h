#pragma once

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/incremental_planner.h"

namespace zorvek {

// The compactness model worked out the plain way: every bucket found by its name as text,
// every lesson's orders and every card's targets asked for anew at each start. Slow, but
// easy to check against the measures' definitions; the engine's builder must give exactly
// this model.
CompactnessModel straightforward_compactness_model(IncrementalPlacementPlanner& planner,
                                                   const CompiledPlanningProblem& problem);

}  // namespace zorvek
