#pragma once

#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/incremental_planner.h"

namespace zorvek {

// Why each card a run leaves over was not placed, in the words the planner shows. It works on
// the run's shared state.
class LeftoverExplanations {
 public:
  explicit LeftoverExplanations(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()) {}

  // A deferred card is explained by its group's policy, the search limit or why no target
  // took it; after a timeout, every requested card neither placed nor deferred by the time
  // that ran out.
  void explain_leftovers(ConstructionRunContext& context);

 private:
  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
};

}  // namespace zorvek
