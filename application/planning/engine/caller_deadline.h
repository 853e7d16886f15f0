#pragma once

#include <chrono>
#include <optional>

namespace zorvek {

class IncrementalPlacementPlanner;

// A slice of a run's time that ends on the caller's clock when the run has a deadline: the
// slice is then the same share of the caller's time whatever the machine's load, and a test
// that injects the clock sees where it ends. A run without a deadline measures the slice on
// the steady clock.
class CallerDeadline {
 public:
  CallerDeadline(const IncrementalPlacementPlanner& planner, double slice_s);

  bool passed() const { return left_s() <= 0.0; }
  // The seconds of the slice still left (never below 0).
  double left_s() const;

 private:
  const IncrementalPlacementPlanner* planner_;
  // The time the caller's deadline leaves when the slice ends; none: the run has no deadline.
  std::optional<double> ends_with_s_;
  std::chrono::steady_clock::time_point end_;
};

}  // namespace zorvek
