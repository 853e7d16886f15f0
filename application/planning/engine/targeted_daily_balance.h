#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <vector>

namespace zorvek {

// The quality pass that evens out the number of lessons a class has on each day of one
// profile, by moves and exchanges aimed at its heaviest and lightest days. It keeps a trial
// only when the whole plan shows no new error and a better key; it works on the run's shared
// state.
class TargetedDailyBalance {
 public:
  explicit TargetedDailyBalance(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  PlanQualityKey improve_targeted_daily_balance(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                                const PlanQualityKey& incumbent, int total);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
