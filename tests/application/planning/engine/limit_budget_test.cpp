#include "application/planning/engine/limit_budget.h"

#include "tests/application/planning/engine/teacher_week_model.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zorvek
