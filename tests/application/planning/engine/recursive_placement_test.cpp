#include "application/planning/engine/recursive_placement.h"

#include "tests/application/planning/engine/one_day_problem.h"
#include "tests/application/planning/engine/teacher_week_model.h"

#include "application/planning/engine/order_counts.h"
#include "domain/deterministic_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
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

// A week of five days of six lesson orders, six classes and six teachers, planted: each class
// has a gapless day of four to six lessons from the first order, and the classes at one time
// have different teachers. A lesson may take its planted time and about five others, and the
// limits are exactly what the planted week has: each teacher's days a week, her fewest lessons
// on a day she teaches and her most empty lessons on a day; no class has an empty lesson.
struct PlantedWeek {
  CompiledPlanningProblem problem;
  CompactnessModel model;
};
PlantedWeek planted_week(std::uint64_t seed) {
  constexpr int DAYS = 5;
  constexpr int ORDERS = 6;
  constexpr int CLASSES = 6;
  constexpr int TEACHERS = 6;
  constexpr int OTHER_TIMES = 5;  // besides its planted time, about this many times a lesson may take
  DeterministicRandom random(seed);
  struct Planted {
    int class_index, teacher, day, order;
  };
  std::vector<Planted> lessons;
  std::vector<std::vector<std::uint32_t>> taught(TEACHERS, std::vector<std::uint32_t>(DAYS, 0));
  for (int day = 0; day < DAYS; ++day) {
    std::vector<int> lengths(CLASSES);
    for (int& length : lengths) length = random.between(4, 6);
    for (int order = 0; order < ORDERS; ++order) {
      std::vector<int> teachers(TEACHERS);
      std::iota(teachers.begin(), teachers.end(), 0);
      random.shuffle(teachers);
      for (int c = 0; c < CLASSES; ++c) {
        if (order >= lengths[static_cast<std::size_t>(c)]) continue;
        const int teacher = teachers[static_cast<std::size_t>(c)];
        lessons.push_back({c, teacher, day, order});
        taught[static_cast<std::size_t>(teacher)][static_cast<std::size_t>(day)] |= std::uint32_t{1} << order;
      }
    }
  }
  PlantedWeek week;
  week.problem = recursive_problem({});
  week.problem.fixed.assign(CLASSES + TEACHERS, SlotMask{});
  // Per teacher: her daily minimum and gap limit on each day, then her days a week; then each
  // class's gap limit on each day. The teachers own budgets 0-5, the classes 6-11.
  for (int t = 0; t < TEACHERS; ++t) {
    int days = 0;
    int fewest = ORDERS;
    int most_gaps = 0;
    for (const std::uint32_t orders : taught[static_cast<std::size_t>(t)]) {
      if (orders == 0) continue;
      ++days;
      fewest = std::min(fewest, bit_count(orders));
      most_gaps = std::max(most_gaps, gaps_of(orders));
    }
    for (int day = 0; day < DAYS; ++day) {
      week.model.buckets.push_back(
          {.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = fewest, .budget_owner = t});
      week.model.buckets.push_back(
          {.kind = QualityBucket::Kind::TeacherGapLimitDay, .limit = most_gaps, .budget_owner = t});
    }
    week.model.buckets.push_back({.kind = QualityBucket::Kind::TeacherWeekDays, .limit = days});
  }
  const int teacher_buckets = TEACHERS * (2 * DAYS + 1);
  for (int c = 0; c < CLASSES; ++c) {
    for (int day = 0; day < DAYS; ++day) {
      week.model.buckets.push_back(
          {.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0, .budget_owner = TEACHERS + c});
    }
  }
  for (const Planted& lesson : lessons) {
    CompiledUnit unit{.resources = {lesson.class_index, CLASSES + lesson.teacher}};
    auto& per_start = week.model.contributions.emplace_back();
    for (int day = 0; day < DAYS; ++day) {
      for (int order = 0; order < ORDERS; ++order) {
        if ((day != lesson.day || order != lesson.order) && !random.chance(OTHER_TIMES, DAYS * ORDERS)) continue;
        const SlotMask mask = one_day_problem::segment(day * 8 + order);
        unit.starts.push_back({.cell = {.row = order, .column = day}, .masks = {mask, mask}, .day = day});
        const int first = lesson.teacher * (2 * DAYS + 1);
        const std::uint32_t at = std::uint32_t{1} << order;
        per_start.push_back({{.bucket = first + 2 * day, .orders = at},
                             {.bucket = first + 2 * day + 1, .orders = at},
                             {.bucket = first + 2 * DAYS, .orders = std::uint32_t{1} << day},
                             {.bucket = teacher_buckets + lesson.class_index * DAYS + day, .orders = at}});
      }
    }
    week.problem.units.push_back(std::move(unit));
  }
  return week;
}

TEST(RecursivePlacementTest, ATightPlantedWeekIsPlacedWhole) {
  // Each week has a complete timetable that keeps every limit, with little room to spare; the
  // placement must find one from nothing within its own bound of steps. Several of these stall
  // on the way, so the lessons that leave around a stalled one must find their places again.
  for (const std::uint64_t school : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U, 9U, 10U, 11U, 12U}) {
    const PlantedWeek week = planted_week(school);
    const std::vector<int> nothing(week.problem.units.size(), -1);
    const RecursivePlacementResult result = recursive_placement(week.problem, week.model, nothing, {}, school);
    ASSERT_TRUE(result.complete()) << "school " << school << ": " << result.placed << " of " << nothing.size();
    EXPECT_TRUE(keeps_every_limit(week.problem, week.model, result.starts)) << "school " << school;
  }
}

}  // namespace
}  // namespace zorvek
