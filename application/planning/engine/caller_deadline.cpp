/*
 * Fixes the end of the slice once, as a remainder on the planner's clock and as a steady-clock
 * time, and works out the time left from these on each call.
 */
#include "application/planning/engine/caller_deadline.h"

#include "application/planning/engine/incremental_planner.h"

#include <algorithm>

namespace zorvek {

CallerDeadline::CallerDeadline(const IncrementalPlacementPlanner& planner, double slice_s)
    : planner_(&planner), end_(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                      std::chrono::duration<double>(slice_s))) {
  // With 10 s remaining and a 3 s slice this holds 7; when 8 s remain, 1 s of the slice is left.
  if (const std::optional<double> remaining = time_left_s(planner)) ends_with_s_ = *remaining - slice_s;
}

double CallerDeadline::left_s() const {
  if (ends_with_s_) {
    const std::optional<double> remaining = time_left_s(*planner_);
    if (remaining) return std::max(0.0, *remaining - *ends_with_s_);
  }
  return std::max(0.0, std::chrono::duration<double>(end_ - std::chrono::steady_clock::now()).count());
}

}  // namespace zorvek
