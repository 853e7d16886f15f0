#pragma once

// Small compiled problems on one day, for the searches that work on the compiled problem: clock
// segment k of the day is lesson order k.

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_planning_problem.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zorvek::one_day_problem {

inline SlotMask segment(int bit) {
  SlotMask mask;
  mask.set(bit);
  return mask;
}

// A unit of the given resources allowed at the given rows (orders) of day 0.
inline CompiledUnit unit_at(std::vector<int> resources, std::initializer_list<int> rows) {
  CompiledUnit unit{.resources = std::move(resources)};
  for (const int row : rows) {
    unit.starts.push_back(
        {.cell = {.row = row, .column = 0}, .masks = std::vector<SlotMask>(unit.resources.size(), segment(row))});
  }
  return unit;
}

// Each unit's start at row r adds order r to the buckets given for it.
inline CompactnessModel model_of(const CompiledPlanningProblem& problem, std::vector<QualityBucket> buckets,
                                 const std::vector<std::vector<int>>& buckets_of_unit) {
  CompactnessModel model{.buckets = std::move(buckets)};
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    auto& per_start = model.contributions.emplace_back();
    for (const CompiledStart& start : problem.units[u].starts) {
      auto& found = per_start.emplace_back();
      for (const int bucket : buckets_of_unit[u]) {
        found.push_back({.bucket = bucket, .orders = std::uint32_t{1} << start.cell.row});
      }
    }
  }
  return model;
}

}  // namespace zorvek::one_day_problem
