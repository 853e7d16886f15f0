#pragma once

#include "application/planning/engine/incremental_planner.h"

namespace zorvek {

// The parts of the run's shared state that the construction's pre-pass and the first plan's
// check work on: the planner, and its workspace, options and principles taken from it once
// when the phase is made.
class PlannerPhaseParts {
 protected:
  explicit PlannerPhaseParts(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_ = planner_.session();
  const PlannerOptions& options_ = planner_.options();
  const TimetablePrinciplesEvaluator& principles_ = planner_.principles();
};

}  // namespace zorvek
