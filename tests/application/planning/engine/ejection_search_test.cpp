#include "application/planning/engine/ejection_search.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// A mask of the given clock segments.
SlotMask segments(std::initializer_list<int> bits) {
  SlotMask mask;
  for (const int bit : bits) mask.set(bit);
  return mask;
}

// A unit of one resource whose starts cover one segment each.
CompiledUnit unit_on(int resource, std::initializer_list<int> starts, int placed_start = -1) {
  CompiledUnit unit{.lesson_ids = {QStringLiteral("card-%1").arg(resource)}, .resources = {resource, 9}};
  int column = 0;
  for (const int bit : starts) {
    unit.starts.push_back({.cell = {.row = 0, .column = column++}, .masks = {segments({bit}), segments({bit})}});
  }
  unit.placed_start = placed_start;
  return unit;
}

// Resource 9 is a teacher shared by every unit; the others are classes of their own.
CompiledPlanningProblem problem_of(std::vector<CompiledUnit> units) {
  return {.units = std::move(units), .fixed = std::vector<SlotMask>(10)};
}

TEST(EjectionSearchTest, APlacedUnitMakesWayForOneThatHasOnlyItsStart) {
  // The first unit sits in segment 0, the only start of the second; segment 1 is free.
  const CompiledPlanningProblem problem = problem_of({unit_on(0, {0, 1}, 0), unit_on(1, {0})});
  const EjectionSearchResult result = ejection_search(problem, 100, {});
  EXPECT_EQ(result.placed, 2);
  EXPECT_EQ(result.starts, (std::vector<int>{1, 0}));
}

TEST(EjectionSearchTest, WhatNeverMovesKeepsItsTimeAndNothingPlacedIsLostForIt) {
  CompiledPlanningProblem problem = problem_of({unit_on(0, {0, 1}, 0), unit_on(1, {1})});
  problem.fixed[1] = segments({1});  // the second unit's class is busy with a locked lesson then
  const EjectionSearchResult result = ejection_search(problem, 100, {});
  EXPECT_EQ(result.placed, 1);
  EXPECT_EQ(result.starts, (std::vector<int>{0, -1}));
}

TEST(EjectionSearchTest, AChainOfMovesPlacesEveryUnitOfAFullWeek) {
  // Four units of one teacher over four segments, each allowed in two neighbouring ones: the
  // three placed ones must each move one segment on for the fourth to fit.
  const CompiledPlanningProblem problem =
      problem_of({unit_on(0, {0, 1}, 0), unit_on(1, {1, 2}, 0), unit_on(2, {2, 3}, 0), unit_on(3, {0})});
  const EjectionSearchResult result = ejection_search(problem, 1000, {});
  EXPECT_EQ(result.placed, 4);
  EXPECT_EQ(result.starts, (std::vector<int>{1, 1, 1, 0}));
}

TEST(EjectionSearchTest, AOnceADayUnitTakesAnotherDayThanItsSubjectsLesson) {
  // Two physical education lessons of one class with teachers and rooms of their own: the
  // second is free on Monday (segment 0) as far as clashes go, but Monday already has one.
  CompiledUnit monday = unit_on(0, {0}, 0);
  CompiledUnit second{.lesson_ids = {QStringLiteral("second")}, .resources = {1}};
  second.starts = {{.cell = {.row = 1, .column = 0}, .masks = {segments({1})}, .day = 0},
                   {.cell = {.row = 3, .column = 1}, .masks = {segments({7})}, .day = 1}};
  for (CompiledUnit* unit : {&monday, &second}) {
    unit->spread_keys = {0};
    unit->once_a_day = true;
  }
  CompiledPlanningProblem problem = problem_of({monday, second});
  problem.day_count = 2;
  problem.fixed_spread = {0, 0};
  EXPECT_EQ(ejection_search(problem, 100, {}).starts, (std::vector<int>{0, 1}));
  // With a fixed lesson on Tuesday, only one of the two fits into the week.
  problem.fixed_spread = {0, 1};
  EXPECT_EQ(ejection_search(problem, 100, {}).placed, 1);
}

// A teacher (resource 9) who may teach on one day a week: every start adds its day to her
// week.
CompactnessModel one_day_a_week(const CompiledPlanningProblem& problem) {
  CompactnessModel model{.buckets = {{.kind = QualityBucket::Kind::TeacherWeekDays, .limit = 1}}};
  for (const CompiledUnit& unit : problem.units) {
    auto& per_start = model.contributions.emplace_back();
    for (const CompiledStart& start : unit.starts) {
      per_start.push_back({{.bucket = 0, .orders = std::uint32_t{1} << start.day}});
    }
  }
  return model;
}

TEST(EjectionSearchTest, TheChainsKeepATeachersDaysAWeek) {
  // The first unit teaches on Monday; the second is free on Monday (row 1) and on Tuesday
  // (row 0, the earlier lesson the chains take when no limit is known).
  CompiledUnit monday = unit_on(0, {0}, 0);
  CompiledUnit second{.lesson_ids = {QStringLiteral("second")}, .resources = {1, 9}};
  second.starts = {{.cell = {.row = 1, .column = 0}, .masks = {segments({1}), segments({1})}, .day = 0},
                   {.cell = {.row = 0, .column = 1}, .masks = {segments({7}), segments({7})}, .day = 1}};
  const CompiledPlanningProblem problem = problem_of({monday, second});
  EXPECT_EQ(ejection_search(problem, 100, {}).starts, (std::vector<int>{0, 1}));
  EXPECT_EQ(ejection_search(problem, 100, {}, 1, one_day_a_week(problem)).starts, (std::vector<int>{0, 0}));
}

TEST(EjectionSearchTest, TheChainsMoveALessonRatherThanBreakALimit) {
  // The second unit's Monday start is taken by the first, which may move to another Monday
  // lesson; its Tuesday start is free but would give the teacher a second day.
  CompiledUnit first = unit_on(0, {0, 1}, 0);
  CompiledUnit second{.lesson_ids = {QStringLiteral("second")}, .resources = {1, 9}};
  second.starts = {{.cell = {.row = 0, .column = 0}, .masks = {segments({0}), segments({0})}, .day = 0},
                   {.cell = {.row = 0, .column = 1}, .masks = {segments({7}), segments({7})}, .day = 1}};
  const CompiledPlanningProblem problem = problem_of({first, second});
  EXPECT_EQ(ejection_search(problem, 100, {}).starts, (std::vector<int>{0, 1}));
  const EjectionSearchResult kept = ejection_search(problem, 100, {}, 1, one_day_a_week(problem));
  EXPECT_EQ(kept.starts, (std::vector<int>{1, 0}));
  EXPECT_EQ(kept.placed, 2);
}

// A unit of class `resource` and the shared teacher, with one start a day, each in a segment
// of its own.
CompiledUnit daily_unit(int resource, std::initializer_list<std::pair<int, int>> day_segments, int placed_start = -1) {
  CompiledUnit unit{.lesson_ids = {QStringLiteral("card-%1").arg(resource)}, .resources = {resource, 9}};
  for (const auto& [day, segment] : day_segments) {
    unit.starts.push_back(
        {.cell = {.row = segment, .column = day}, .masks = {segments({segment}), segments({segment})}, .day = day});
  }
  unit.placed_start = placed_start;
  return unit;
}

TEST(EjectionSearchTest, ALessonOnANewDayTakesTheTeachersOtherDayAlongInsteadOfBreakingHerLimit) {
  // The teacher may teach on one day. Her first two lessons stand on Tuesday and could stand
  // on Monday; the third can only be on Monday, where nothing is in its way. Placing it there
  // alone would give her a second day; the chains move Tuesday's lessons to Monday too.
  const CompiledPlanningProblem problem = problem_of({daily_unit(0, {{0, 0}, {1, 5}}, 1),
                                                      daily_unit(1, {{0, 1}, {1, 6}}, 1), daily_unit(2, {{0, 2}})});
  const EjectionSearchResult result = ejection_search(problem, 1000, {}, 1, one_day_a_week(problem));
  EXPECT_EQ(result.placed, 3);
  EXPECT_EQ(result.starts, (std::vector<int>{0, 0, 0}));
}

TEST(EjectionSearchTest, AWholeTimetableThatBreaksALimitIsMendedWithNothingLeftOff) {
  // Every unit is placed, but on two days of a teacher who may teach on one; each could move.
  const CompiledPlanningProblem problem =
      problem_of({daily_unit(0, {{0, 0}, {1, 5}}, 0), daily_unit(1, {{0, 1}, {1, 6}}, 1)});
  const EjectionSearchResult result = ejection_search(problem, 1000, {}, 1, one_day_a_week(problem));
  EXPECT_EQ(result.placed, 2);
  EXPECT_EQ(result.starts[0], result.starts[1]);
}

TEST(EjectionSearchTest, TheStopTestEndsTheSearchWithWhatItHad) {
  const CompiledPlanningProblem problem = problem_of({unit_on(0, {0}, 0), unit_on(1, {0})});
  const EjectionSearchResult result = ejection_search(problem, 1'000'000, [] { return true; });
  EXPECT_EQ(result.placed, 1);
  EXPECT_EQ(result.iterations, 0);
}

}  // namespace
}  // namespace zorvek
