#pragma once

#include "application/planning/workspace/planning_workspace.h"

namespace zorvek {

// Puts the remembered view back on every exit, also when a step raises.
class PlanningViewRestorer {
 public:
  explicit PlanningViewRestorer(PlanningWorkspace& workspace) : workspace_(workspace), view_(workspace.view()) {}
  ~PlanningViewRestorer() { workspace_.set_view(view_); }
  PlanningViewRestorer(const PlanningViewRestorer&) = delete;
  PlanningViewRestorer& operator=(const PlanningViewRestorer&) = delete;

  const PlanningView& remembered() const noexcept { return view_; }

 private:
  PlanningWorkspace& workspace_;
  PlanningView view_;
};

}  // namespace zorvek
