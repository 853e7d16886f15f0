#pragma once

#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/planner_phase_parts.h"

namespace zorvek {

// What a construction run knows before it places anything: the cards it cannot plan sorted
// out and explained, the rest indexed by profile, linked unit and terminal activity, and a
// shallower run's plan taken as its start. It works on the run's shared state.
class ConstructionPrePass : PlannerPhaseParts {
 public:
  explicit ConstructionPrePass(IncrementalPlacementPlanner& planner) : PlannerPhaseParts(planner) {}

  // Locked cards are left alone; a card without a usable profile, with its A/B week undecided
  // or whose group's scheduling mode does not let the system place it is deferred with the
  // reason; the rest are listed by profile.
  void sort_out_unplannable(ConstructionRunContext& context);
  // The profiles in their planning order, and the cards by profile, linked unit and terminal
  // activity.
  void index_schedulable(ConstructionRunContext& context);
  // A shallower run's plan stands in for the construction: what it left waits for the repairs.
  void take_starting_plan(ConstructionRunContext& context);
};

}  // namespace zorvek
