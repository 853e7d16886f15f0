#pragma once

#include "application/planning/engine/compactness_model.h"
#include "application/planning/engine/compiled_planning_problem.h"

#include <cstdint>
#include <vector>

namespace zorvek {

// One teacher's limits as the compactness model counts them, for a problem whose every start
// stands at lesson order `cell.row` of weekday `day`: per day of a week of `days` days a
// bucket of each of `per_day` (her lesson orders, all of one owner's week), and with
// `days_a_week` set, her week's days under that limit.
inline CompactnessModel teacher_week_model(const CompiledPlanningProblem& problem,
                                           const std::vector<QualityBucket>& per_day, int days,
                                           int days_a_week = 0) {
  CompactnessModel model;
  const auto kinds = static_cast<int>(per_day.size());
  for (int day = 0; day < days; ++day) {
    for (QualityBucket bucket : per_day) {
      bucket.budget_owner = 0;
      model.buckets.push_back(bucket);
    }
  }
  const int week = static_cast<int>(model.buckets.size());
  if (days_a_week > 0) model.buckets.push_back({.kind = QualityBucket::Kind::TeacherWeekDays, .limit = days_a_week});
  for (const CompiledUnit& unit : problem.units) {
    auto& per_start = model.contributions.emplace_back();
    for (const CompiledStart& start : unit.starts) {
      auto& contributions = per_start.emplace_back();
      for (int k = 0; k < kinds; ++k)
        contributions.push_back({.bucket = start.day * kinds + k, .orders = std::uint32_t{1} << start.cell.row});
      if (days_a_week > 0) contributions.push_back({.bucket = week, .orders = std::uint32_t{1} << start.day});
    }
  }
  return model;
}

}  // namespace zorvek
