#include "application/planning/engine/recursive_placement.h"

#include "tests/application/planning/engine/one_day_problem.h"
#include "tests/application/planning/engine/teacher_week_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

// A lesson of class `resource` and the teacher every unit shares (resource 9), with one start
// per (day, lesson order); a day's orders take segments day * 8 + order.
struct StartAt {
  int day;
  int order;
};
CompiledUnit lesson_of(int resource, std::initializer_list<StartAt> starts) {
  CompiledUnit unit{.lesson_ids = {QStringLiteral("card-%1").arg(resource)}, .resources = {resource, 9}};
  for (const StartAt& start : starts) {
    const SlotMask mask = one_day_problem::segment(start.day * 8 + start.order);
    unit.starts.push_back({.cell = {.row = start.order, .column = start.day}, .masks = {mask, mask}, .day = start.day});
  }
  return unit;
}

CompiledPlanningProblem recursive_problem(std::vector<CompiledUnit> units) {
  return {.units = std::move(units), .fixed = std::vector<SlotMask>(10), .day_count = 5};
}

const std::vector<int> NONE_PLACED(4, -1);

TEST(RecursivePlacementTest, EvictedUnitsArePlacedAgainUntilEveryUnitStands) {
  // Four lessons of one teacher over four lesson orders of Monday, each allowed at two
  // neighbouring ones but the last, which has only the first: the others must move on.
  const CompiledPlanningProblem problem =
      recursive_problem({lesson_of(0, {{0, 0}, {0, 1}}), lesson_of(1, {{0, 1}, {0, 2}}),
                         lesson_of(2, {{0, 2}, {0, 3}}), lesson_of(3, {{0, 0}})});
  const RecursivePlacementResult result = recursive_placement(problem, {}, {0, 0, 0, -1}, {}, /*seed=*/1);
  ASSERT_TRUE(result.complete());
  EXPECT_EQ(result.starts, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_TRUE(keeps_every_limit(problem, {}, result.starts));
}

TEST(RecursivePlacementTest, EveryStateKeepsTheTeachersLimits) {
  // Four lessons, each free on Monday and on Tuesday at its own order; the teacher must teach
  // at least two lessons a day she teaches, with no empty lesson between them, on one day a
  // week at most. Only a whole day of four lessons in a row keeps all three.
  const CompiledPlanningProblem problem =
      recursive_problem({lesson_of(0, {{0, 0}, {1, 3}}), lesson_of(1, {{1, 1}, {0, 1}}),
                         lesson_of(2, {{0, 2}, {1, 2}}), lesson_of(3, {{1, 0}, {0, 3}})});
  const CompactnessModel model = teacher_week_model(problem,
                                                   {{.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2},
                                                    {.kind = QualityBucket::Kind::TeacherGapLimitDay, .limit = 0}},
                                                   problem.day_count, /*days_a_week=*/1);
  for (const std::uint64_t seed : {1U, 2U, 3U, 4U, 5U}) {
    const RecursivePlacementResult result = recursive_placement(problem, model, NONE_PLACED, {}, seed);
    ASSERT_TRUE(result.complete()) << "seed " << seed;
    EXPECT_TRUE(keeps_every_limit(problem, model, result.starts)) << "seed " << seed;
    std::vector<int> days;
    for (std::size_t u = 0; u < result.starts.size(); ++u)
      days.push_back(problem.units[u].starts[static_cast<std::size_t>(result.starts[u])].day);
    EXPECT_EQ(std::count(days.begin(), days.end(), days.front()), 4) << "seed " << seed;
  }
}

TEST(RecursivePlacementTest, AGivenStateThatBreaksALimitIsMendedFirst) {
  // The lessons stand on Monday and Tuesday for a teacher allowed one day: the given state
  // breaks her limit, and the placement's answer does not.
  const CompiledPlanningProblem problem =
      recursive_problem({lesson_of(0, {{0, 0}, {1, 0}}), lesson_of(1, {{0, 1}, {1, 1}})});
  const CompactnessModel model = teacher_week_model(problem, {}, problem.day_count, /*days_a_week=*/1);
  EXPECT_FALSE(keeps_every_limit(problem, model, {0, 1}));
  const RecursivePlacementResult result = recursive_placement(problem, model, {0, 1}, {}, 1);
  ASSERT_TRUE(result.complete());
  EXPECT_EQ(result.starts[0], result.starts[1]);
  EXPECT_TRUE(keeps_every_limit(problem, model, result.starts));
}

TEST(RecursivePlacementTest, WhatCannotStandWithTheLimitsKeptStaysOff) {
  // Three lessons on three different days for a teacher allowed two: one stays off the grid,
  // whatever the searches side by side try, and what stands keeps the limit.
  const CompiledPlanningProblem problem =
      recursive_problem({lesson_of(0, {{0, 0}}), lesson_of(1, {{1, 0}}), lesson_of(2, {{2, 0}})});
  const CompactnessModel model = teacher_week_model(problem, {}, problem.day_count, /*days_a_week=*/2);
  int asked = 0;
  const RecursivePlacementResult result = recursive_placement(
      problem, model, {-1, -1, -1}, [&] { return ++asked > 200; }, 1, /*searches=*/4);
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.placed, 2);
  EXPECT_FALSE(keeps_every_limit(problem, model, result.starts));  // a unit is off the grid
  std::vector<int> placed_only = result.starts;
  const auto off = std::find(placed_only.begin(), placed_only.end(), -1);
  ASSERT_NE(off, placed_only.end());
  // With the unit that stays off left out of the problem, the rest keep the limit.
  CompiledPlanningProblem rest = problem;
  const auto index = static_cast<std::size_t>(off - placed_only.begin());
  rest.units.erase(rest.units.begin() + static_cast<std::ptrdiff_t>(index));
  placed_only.erase(off);
  EXPECT_TRUE(keeps_every_limit(rest, teacher_week_model(rest, {}, rest.day_count, 2), placed_only));
}

TEST(RecursivePlacementTest, ATimeThatNeverMovesIsNeverTaken) {
  CompiledPlanningProblem problem = recursive_problem({lesson_of(0, {{0, 0}, {0, 1}})});
  problem.fixed[0] = one_day_problem::segment(0);  // the class has a locked lesson at Monday's first order
  const RecursivePlacementResult result = recursive_placement(problem, {}, {0}, {}, 1);
  EXPECT_EQ(result.starts, (std::vector<int>{1}));
}

}  // namespace
}  // namespace zorvek
