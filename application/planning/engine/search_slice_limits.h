#pragma once

#include "application/planning/engine/school_size_scale.h"
#include "application/planning/workspace/planner_strategy.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace zorvek {

// What a search phase may spend under the quick, the normal and every more thorough strategy:
// its seconds for a school of 800 planning units (a larger school gets more) and its
// iterations, and the share of the run's time left that caps those seconds.
struct SearchSliceLimits {
  struct Limit {
    double time_s;
    int iterations;
  };
  Limit quick;
  Limit normal;
  Limit thorough;
  double share_of_time_left;

  const Limit& of(const PlannerStrategy& strategy) const {
    switch (strategy.search_slices) {
      case SearchSliceColumn::Quick:
        return quick;
      case SearchSliceColumn::Normal:
        return normal;
      case SearchSliceColumn::Thorough:
        return thorough;
    }
    return thorough;
  }
  double time_limit_s(const PlannerStrategy& strategy, std::size_t units, std::optional<double> time_left_s) const {
    const double limit_s = of(strategy).time_s * school_size_scale(units);
    return time_left_s ? std::min(limit_s, *time_left_s * share_of_time_left) : limit_s;
  }
  int iteration_limit(const PlannerStrategy& strategy) const { return of(strategy).iterations; }
};

}  // namespace zorvek
