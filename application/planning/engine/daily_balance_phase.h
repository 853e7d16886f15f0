#pragma once

#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/incremental_planner.h"

#include <vector>

namespace zorvek {

// The whole timetable's class days compacted and balanced at once: a complete plan's movable
// cards go to the global model, hinted with their places, which must start every class day
// with its first lesson, first with the days' loads close and, time allowing, without that
// bound; a plan with more movable cards than a large frontier goes to it only in a run that
// gives the large global construction its time.
// The result is kept only when the whole plan shows no new error and a better key; it works on
// the run's shared state.
class DailyBalancePhase {
 public:
  explicit DailyBalancePhase(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  void improve_global_daily_balance(std::vector<PlannedAssignment>& assignments, int total,
                                    const DailyBalanceSettings& settings);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
