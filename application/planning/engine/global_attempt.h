#pragma once

#include "application/planning/workspace/planner_strategy.h"

#include <QtGlobal>

#include <optional>

namespace zorvek {

// How the first attempt calls the model for a frontier of the given size: a large frontier
// (above LARGE_GLOBAL_FRONTIER_LIMIT) goes only when the caller reserved a large construction
// budget, then with that time limit, the exact model and the first complete solution; a
// smaller one gets the usual limit and may come back partial, unless the caller asks for the
// first complete solution at any size (the large attempt's shape). None: no attempt is made.
// The attempt itself and the planner's default global solve are declared with the
// finishing steps.
struct GlobalAttemptShape {
  double time_limit_s = 0.0;
  bool allow_partial = false;
  bool first_complete_only = false;
};
std::optional<GlobalAttemptShape> global_attempt_shape(const PlannerStrategy& strategy, qsizetype frontier_size,
                                                       bool pre_pass_deferred, bool large_global_construction,
                                                       double large_time_limit_s,
                                                       bool first_complete_at_any_size = false);

}  // namespace zorvek
