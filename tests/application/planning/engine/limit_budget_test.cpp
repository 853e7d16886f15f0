#include "application/planning/engine/limit_budget.h"

#include "domain/deterministic_random.h"
#include "tests/application/planning/engine/teacher_week_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zorvek {
namespace {

// One teacher's units; each start stands on a day at one lesson order, which it adds to each
// of that day's buckets (teacher_week_model.h).
struct DayOrder {
  int day;
  int order;
};

CompiledPlanningProblem budget_problem(const std::vector<std::vector<DayOrder>>& units) {
  CompiledPlanningProblem problem{.fixed = std::vector<SlotMask>(1)};
  for (const std::vector<DayOrder>& starts : units) {
    CompiledUnit& unit = problem.units.emplace_back();
    unit.resources = {0};
    for (const DayOrder& start : starts) {
      unit.starts.push_back({.cell = {.row = start.order, .column = start.day}, .day = start.day});
    }
  }
  return problem;
}

TEST(LimitBudgetTest, ADayShortOfTheMinimumCountsOnlyWhatTheLessonsStillToComeCannotMakeUp) {
  // Two lessons, a daily minimum of two: one lesson alone on a day is short by one, which the
  // other lesson may still make up; both on different days are short by two with none to come.
  const CompiledPlanningProblem problem = budget_problem({{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}});
  const CompactnessModel model =
      teacher_week_model(problem, {{.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2}}, 2);
  const LimitLayout layout(problem, model);
  LimitBudget budget(layout);
  ASSERT_EQ(budget.item_count(), 1);
  ASSERT_TRUE(budget.is_budget(0));
  budget.place(0, 0);
  EXPECT_EQ(budget.violation(0), 0);
  budget.place(1, 1);  // Tuesday
  EXPECT_EQ(budget.violation(0), 2);
  budget.remove(1, 1);
  budget.place(1, 0);  // Monday beside the first
  EXPECT_EQ(budget.violation(0), 0);
}

TEST(LimitBudgetTest, ALessonLeavingTheMiddleOfAFullDayLeavesItShortAndWithAGap) {
  // Three lessons in a row on one day, a daily minimum of three and no empty lesson allowed:
  // without the middle one the day lacks a lesson and has a gap, and only one lesson returns.
  const CompiledPlanningProblem problem = budget_problem({{{0, 0}}, {{0, 1}}, {{0, 2}}});
  const CompactnessModel model = teacher_week_model(problem,
                                                   {{.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 3},
                                                    {.kind = QualityBucket::Kind::TeacherGapLimitDay, .limit = 0}},
                                                   1);
  const LimitLayout layout(problem, model);
  LimitBudget budget(layout);
  const std::vector<int> starts{0, 0, 0};
  for (int unit = 0; unit < 3; ++unit) budget.place(unit, 0);
  EXPECT_EQ(budget.violation(0), 0);
  EXPECT_EQ(budget.violation_without(0, {1}, starts), 1);
  EXPECT_EQ(budget.violation_without(0, {2}, starts), 0);  // the day is short, the last lesson still to come
  EXPECT_EQ(budget.violation(0), 0);  // the state is as it was
}

TEST(LimitBudgetTest, ATeachersExtraDayIsBrokenUntilOneOfHerDaysLeavesWhole) {
  const CompiledPlanningProblem problem = budget_problem({{{0, 0}}, {{0, 1}}, {{1, 0}}});
  const CompactnessModel model = teacher_week_model(problem, {}, 2, /*days_a_week=*/1);
  const LimitLayout layout(problem, model);
  LimitBudget budget(layout);
  for (int unit = 0; unit < 3; ++unit) budget.place(unit, 0);
  EXPECT_FALSE(budget.is_budget(0));
  EXPECT_EQ(budget.violation(0), 1);
  ASSERT_TRUE(budget.counts_weekdays(0));
  EXPECT_EQ(budget.weekdays(0), 0b11U);
  std::vector<int> monday;
  budget.holders_on_weekday(0, 0, monday);
  EXPECT_EQ(monday, (std::vector<int>{0, 1}));
  const std::vector<int> starts{0, 0, 0};
  EXPECT_EQ(budget.violation_without(0, {0}, starts), 1);  // one Monday lesson is not Monday
  EXPECT_EQ(budget.violation_without(0, monday, starts), 0);
  EXPECT_EQ(budget.violation_without(0, {2}, starts), 0);
}

TEST(LimitBudgetTest, AFixedLessonCountsFromTheOutset) {
  // A lesson that never moves stands at order 0; a unit at order 2 leaves a gap, allowed none.
  const CompiledPlanningProblem problem = budget_problem({{{0, 2}}});
  CompactnessModel model =
      teacher_week_model(problem, {{.kind = QualityBucket::Kind::TeacherGapLimitDay, .limit = 0}}, 1);
  model.fixed.push_back({.bucket = 0, .orders = 1});
  const LimitLayout layout(problem, model);
  LimitBudget budget(layout);
  EXPECT_EQ(budget.violation(0), 0);  // the unit may still fill the gap it would leave
  budget.place(0, 0);
  EXPECT_EQ(budget.violation(0), 1);
}

// A teacher's and a class's week over `days` days, each unit one lesson of both: the teacher's
// daily minimum of two, her daily gap limit of one and weekly gap limit of one; the class's
// gap limit of none and at most one late day a week (a day beginning after the first order).
// Buckets per day: 0 her minimum, 1 her daily gap limit, 2 her weekly limit's day, 3 the
// class's gaps, 4 the class's late-start day; then her weekly limit and the late-start week.
CompactnessModel two_owner_week_model(const CompiledPlanningProblem& problem, int days) {
  CompactnessModel model;
  const int gap_week = days * 5;
  const int late_week = gap_week + 1;
  for (int day = 0; day < days; ++day) {
    model.buckets.push_back({.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2, .budget_owner = 0});
    model.buckets.push_back({.kind = QualityBucket::Kind::TeacherGapLimitDay, .limit = 1, .budget_owner = 0});
    model.buckets.push_back(
        {.kind = QualityBucket::Kind::TeacherGapLimitDay, .limit = 1, .week = gap_week, .budget_owner = 0});
    model.buckets.push_back({.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0, .budget_owner = 1});
    model.buckets.push_back({.kind = QualityBucket::Kind::LateStartDay, .week = late_week});
  }
  QualityBucket gaps{.kind = QualityBucket::Kind::TeacherGapWeek, .limit = 1, .budget_owner = 0};
  QualityBucket late{.kind = QualityBucket::Kind::LateStartWeek, .limit = 1, .first_regular_order = 0, .budget_owner = 2};
  for (int day = 0; day < days; ++day) {
    gaps.days.push_back(day * 5 + 2);
    late.days.push_back(day * 5 + 4);
  }
  model.buckets.push_back(gaps);
  model.buckets.push_back(late);
  for (const CompiledUnit& unit : problem.units) {
    auto& per_start = model.contributions.emplace_back();
    for (const CompiledStart& start : unit.starts) {
      auto& contributions = per_start.emplace_back();
      for (int k = 0; k < 5; ++k) {
        contributions.push_back({.bucket = start.day * 5 + k, .orders = std::uint32_t{1} << start.cell.row});
      }
    }
  }
  return model;
}

TEST(LimitBudgetTest, ATeachersGapsCountAgainstHerWeeklyLimitAcrossHerDays) {
  // Monday and Tuesday each with one empty lesson between two: each day keeps her daily limit
  // of one, but her week of two empty lessons breaks the weekly limit of one once no lesson
  // is left to come that could fill one.
  const CompiledPlanningProblem problem =
      budget_problem({{{0, 0}}, {{0, 2}}, {{1, 0}}, {{1, 2}}, {{0, 3}}});
  const CompactnessModel model = two_owner_week_model(problem, 2);
  const LimitLayout layout(problem, model);
  LimitBudget budget(layout);
  const int teacher = layout.item_of_bucket(0);
  for (int unit = 0; unit < 4; ++unit) budget.place(unit, 0);
  EXPECT_EQ(budget.violation(teacher), 0);  // the fifth lesson is still to come
  budget.place(4, 0);                        // Monday's end, filling no gap
  EXPECT_EQ(budget.violation(teacher), 1);
  const std::vector<int> starts(5, 0);
  EXPECT_EQ(budget.violation_without(teacher, {0}, starts), 0);  // Monday without its first lesson, so its gap
  budget.remove(3, 0);  // Tuesday short of the minimum by one, one lesson to come
  EXPECT_EQ(budget.violation(teacher), 0);
}

TEST(LimitBudgetTest, ALateWeeksHoldersAreTheLessonsOfItsDays) {
  // Monday beginning at order 1 and Tuesday at order 2: two late days for a class allowed one,
  // with no lesson left to come. Either lesson leaving mends the week, so both must be named
  // among its holders; a week with none named could never be mended.
  const CompiledPlanningProblem problem = budget_problem({{{0, 1}}, {{1, 2}}});
  const CompactnessModel model = two_owner_week_model(problem, 2);
  const LimitLayout layout(problem, model);
  LimitBudget budget(layout);
  const int late_week = layout.item_of_bucket(4);
  budget.place(0, 0);
  budget.place(1, 0);
  EXPECT_EQ(budget.violation(late_week), 1);
  std::vector<int> held;
  budget.holders(late_week, held);
  EXPECT_EQ(held, (std::vector<int>{0, 1}));
  EXPECT_EQ(budget.violation_without(late_week, {0}, {0, 0}), 0);
}

TEST(LimitBudgetTest, WhatItJudgesAfterAnyPlacingsRemovalsAndTrialsIsWhatAFreshCountJudges) {
  // Units of three days of five lessons, placed, taken away and tried at random; after each
  // step every limit and its holders must be what a budget that places the same units afresh
  // finds, whatever the order the parts of the need were kept in.
  constexpr int DAYS = 3;
  constexpr int ORDERS = 5;
  std::vector<std::vector<DayOrder>> units;
  DeterministicRandom random(17);
  for (int u = 0; u < 12; ++u) {
    std::vector<DayOrder>& starts = units.emplace_back();
    for (int s = 0; s < 4; ++s) starts.push_back({random.below(DAYS), random.below(ORDERS)});
  }
  const CompiledPlanningProblem problem = budget_problem(units);
  CompactnessModel model = two_owner_week_model(problem, DAYS);
  model.fixed.push_back({.bucket = 5 * 1 + 3, .orders = 0b10000});  // a fixed class lesson on Tuesday
  const LimitLayout layout(problem, model);
  LimitBudget budget(layout);
  std::vector<int> starts(units.size(), -1);
  std::vector<int> held;
  std::vector<int> fresh_held;
  for (int step = 0; step < 400; ++step) {
    const int unit = random.below(static_cast<int>(units.size()));
    const int start = random.below(4);
    const int kind = random.below(3);
    if (kind == 0 && starts[static_cast<std::size_t>(unit)] < 0) {
      budget.place(unit, start);
      starts[static_cast<std::size_t>(unit)] = start;
    } else if (kind == 0) {
      budget.remove(unit, starts[static_cast<std::size_t>(unit)]);
      starts[static_cast<std::size_t>(unit)] = -1;
    } else if (starts[static_cast<std::size_t>(unit)] < 0) {
      budget.place_on_trial(unit, start);
      budget.remove_on_trial(unit, start);
    } else {
      budget.remove_on_trial(unit, starts[static_cast<std::size_t>(unit)]);
      budget.place_on_trial(unit, starts[static_cast<std::size_t>(unit)]);
    }
    LimitBudget fresh(layout);
    for (std::size_t u = units.size(); u-- > 0;) {
      if (starts[u] >= 0) fresh.place(static_cast<int>(u), starts[u]);
    }
    for (int item = 0; item < budget.item_count(); ++item) {
      ASSERT_EQ(budget.violation(item), fresh.violation(item)) << "step " << step << ", item " << item;
      budget.holders(item, held);
      fresh.holders(item, fresh_held);
      ASSERT_EQ(held, fresh_held) << "step " << step << ", item " << item;
    }
  }
}

}  // namespace
}  // namespace zorvek
