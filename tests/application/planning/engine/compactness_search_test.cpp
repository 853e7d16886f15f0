#include "application/planning/engine/compactness_search.h"
#include "domain/deterministic_random.h"
#include "tests/application/planning/engine/one_day_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>

namespace zorvek {
namespace {

using one_day_problem::model_of;
using one_day_problem::segment;

// A unit of the given resources allowed at the given rows (orders) of day 0, standing at the
// start given and named for it.
CompiledUnit unit_at(std::vector<int> resources, std::initializer_list<int> rows, int placed_start) {
  CompiledUnit unit = one_day_problem::unit_at(std::move(resources), rows);
  unit.lesson_ids = {QStringLiteral("card-%1").arg(placed_start)};
  unit.placed_start = placed_start;
  return unit;
}

// Problems of two days of three orders each, whose lessons each stand at their first start.
constexpr int ROWS = 3;
struct Lesson {
  std::vector<int> resources;
  std::vector<std::pair<int, int>> starts;  // (day, row); the first is where it stands
};

// A case of the mending: the lessons, how far the days it mends are still from their rule
// after it (the lessons the teachers' days lack, the students' empty lessons beyond the
// limit) and where each unit ends.
struct MendingCase {
  const char* name;
  std::vector<Lesson> lessons;
  int left_after;
  std::vector<int> starts;
};

CompiledPlanningProblem two_day_problem(const std::vector<Lesson>& lessons, int resource_count) {
  CompiledPlanningProblem problem{.fixed = std::vector<SlotMask>(static_cast<std::size_t>(resource_count)),
                                  .day_count = 2};
  for (const Lesson& lesson : lessons) {
    CompiledUnit unit{.lesson_ids = {QStringLiteral("card-%1").arg(problem.units.size())},
                      .resources = lesson.resources,
                      .placed_start = 0};
    for (const auto& [day, row] : lesson.starts) {
      unit.starts.push_back({.cell = {.row = row, .column = day},
                             .masks = std::vector<SlotMask>(lesson.resources.size(), segment(day * ROWS + row)),
                             .day = day});
    }
    problem.units.push_back(std::move(unit));
  }
  return problem;
}

// Each start adds its order to the bucket that bucket_of gives for each of the unit's
// resources and the start's day (-1: none).
CompactnessModel two_day_model(const CompiledPlanningProblem& problem, std::vector<QualityBucket> buckets,
                               const std::function<int(int resource, int day)>& bucket_of) {
  CompactnessModel model{.buckets = std::move(buckets)};
  for (const CompiledUnit& unit : problem.units) {
    auto& per_start = model.contributions.emplace_back();
    for (const CompiledStart& start : unit.starts) {
      auto& found = per_start.emplace_back();
      for (const int resource : unit.resources) {
        const int bucket = bucket_of(resource, start.day);
        if (bucket >= 0) found.push_back({.bucket = bucket, .orders = std::uint32_t{1} << start.cell.row});
      }
    }
  }
  return model;
}

// Each case's walk of a single step on the two days: the tier it mends starts `before` away
// from its rule and ends the case's distance away, the `kept` tiers end at nothing, and the
// units end at the case's starts.
void expect_mending(std::span<const MendingCase> cases, int resource_count,
                    const std::function<CompactnessModel(const CompiledPlanningProblem&)>& model_of_problem,
                    CompactnessTier mended, int before, std::initializer_list<CompactnessTier> kept) {
  for (const MendingCase& expected : cases) {
    SCOPED_TRACE(expected.name);
    const CompiledPlanningProblem problem = two_day_problem(expected.lessons, resource_count);
    const CompactnessModel model = model_of_problem(problem);
    const CompactnessSearchResult result =
        compactness_search(problem, model, {.iteration_limit = 1, .mandatory_only = true});
    EXPECT_EQ(result.before[mended], before);
    EXPECT_EQ(result.after[mended], expected.left_after);
    for (const CompactnessTier tier : kept) EXPECT_EQ(result.after[tier], 0) << int(tier);
    EXPECT_EQ(result.starts, expected.starts);
  }
}

TEST(CompactnessSearchTest, AClassDayWithAGapIsClosedUp) {
  // Resource 0 is the class; its lessons sit at orders 0 and 3, each could go anywhere.
  const CompiledPlanningProblem problem{
      .units = {unit_at({0, 1}, {0, 1, 2, 3}, 0), unit_at({0, 2}, {0, 1, 2, 3}, 3)}, .fixed = std::vector<SlotMask>(3)};
  const CompactnessModel model = model_of(problem, {{.kind = QualityBucket::Kind::ClassDay}}, {{0}, {0}});
  const CompactnessSearchResult result = compactness_search(problem, model, {.iteration_limit = 2000});
  EXPECT_EQ(result.before[ClassGapTier], 2);
  EXPECT_EQ(result.after[ClassGapTier], 0);
  EXPECT_TRUE(result.improved());
  EXPECT_EQ(std::abs(result.starts[0] - result.starts[1]), 1);
}

TEST(CompactnessSearchTest, ATeacherGapInAFullClassDayIsClosedByTradingPlaces) {
  // Class (resource 0) full at orders 0-2; teacher 1 teaches at 0 and 2, teacher 2 at 1.
  // No lesson can move alone: the class has no free order. Trading the last two closes the
  // teacher's gap.
  const CompiledPlanningProblem problem{
      .units = {unit_at({0, 1}, {0}, 0), unit_at({0, 1}, {1, 2}, 1), unit_at({0, 2}, {1, 2}, 0)},
      .fixed = std::vector<SlotMask>(3)};
  const CompactnessModel model = model_of(problem,
                                          {{.kind = QualityBucket::Kind::ClassDay},
                                           {.kind = QualityBucket::Kind::TeacherDay},
                                           {.kind = QualityBucket::Kind::TeacherDay}},
                                          {{0, 1}, {0, 1}, {0, 2}});
  const CompactnessSearchResult result = compactness_search(problem, model, {.iteration_limit = 2000});
  EXPECT_EQ(result.before[TeacherGapTier], 1);
  EXPECT_EQ(result.after[TeacherGapTier], 0);
  EXPECT_EQ(result.after[ClassGapTier], 0);
  EXPECT_EQ(result.starts, (std::vector<int>{0, 0, 1}));
}

TEST(CompactnessSearchTest, ATeacherGapInTwoFullClassesIsClosedByExchangingTwoOrdersAlongAChain) {
  // Classes 0 and 1 are full at orders 0-2. Teacher 2 teaches class 0 at orders 0 and 2, a gap
  // between; teacher 3 teaches class 0 at order 1 and class 1 at order 2; teachers 4 and 5
  // teach class 1 at orders 1 and 0. No lesson can move alone and no two can trade places:
  // teacher 3's lesson cannot take order 2 in class 0 while its class 1 lesson is there. Only
  // the four lessons at orders 1 and 2 of both classes exchanging their orders close the gap.
  const CompiledPlanningProblem problem{.units = {unit_at({0, 2}, {0}, 0), unit_at({0, 3}, {1, 2}, 0),
                                                  unit_at({0, 2}, {1, 2}, 1), unit_at({1, 5}, {0}, 0),
                                                  unit_at({1, 4}, {1, 2}, 0), unit_at({1, 3}, {1, 2}, 1)},
                                        .fixed = std::vector<SlotMask>(6)};
  const CompactnessModel model = model_of(problem,
                                          {{.kind = QualityBucket::Kind::ClassDay},
                                           {.kind = QualityBucket::Kind::ClassDay},
                                           {.kind = QualityBucket::Kind::TeacherDay},
                                           {.kind = QualityBucket::Kind::TeacherDay},
                                           {.kind = QualityBucket::Kind::TeacherDay},
                                           {.kind = QualityBucket::Kind::TeacherDay}},
                                          {{0, 2}, {0, 3}, {0, 2}, {1, 5}, {1, 4}, {1, 3}});
  const CompactnessSearchResult result =
      compactness_search(problem, model, {.iteration_limit = 4000, .check_each_step = true});
  EXPECT_EQ(result.before[TeacherGapTier], 1);
  EXPECT_EQ(result.after[TeacherGapTier], 0);
  EXPECT_EQ(result.after[ClassGapTier], 0);
  EXPECT_EQ(result.starts, (std::vector<int>{0, 1, 0, 0, 1, 0}));
}

TEST(CompactnessSearchTest, ATeachersGapIsClosedWhileManyClassesCouldTradeALateStartForAGap) {
  // Teacher 0 teaches at orders 0 and 2, and her second lesson may move to order 1. Each of
  // twenty classes has a lesson at order 2 and one at order 1 that may move to order 0: a gap
  // instead of a late start, which ranks worse and which a walk weighing the two alike takes
  // as freely as it leaves it. Such a walk never again stands where every class keeps its late
  // start and so never ranks better than where it began; the quality walk closes the gap.
  constexpr int CLASSES = 20;
  CompiledPlanningProblem problem{.fixed = std::vector<SlotMask>(CLASSES + 1)};
  problem.units = {unit_at({0}, {0}, 0), unit_at({0}, {2, 1}, 0)};
  std::vector<QualityBucket> buckets{{.kind = QualityBucket::Kind::TeacherDay}};
  std::vector<std::vector<int>> buckets_of_unit{{0}, {0}};
  for (int class_resource = 1; class_resource <= CLASSES; ++class_resource) {
    problem.units.push_back(unit_at({class_resource}, {1, 0}, 0));
    problem.units.push_back(unit_at({class_resource}, {2}, 0));
    buckets.push_back({.kind = QualityBucket::Kind::ClassDay});
    buckets_of_unit.push_back({class_resource});
    buckets_of_unit.push_back({class_resource});
  }
  const CompactnessModel model = model_of(problem, std::move(buckets), buckets_of_unit);
  for (const std::uint64_t seed : {1, 2, 3}) {
    const CompactnessSearchResult result = compactness_search(problem, model, {.iteration_limit = 2000, .seed = seed});
    EXPECT_EQ(result.before[TeacherGapTier], 1) << seed;
    EXPECT_EQ(result.after[TeacherGapTier], 0) << seed;
    EXPECT_EQ(result.after[ClassGapTier], 0) << seed;
    EXPECT_EQ(result.after[LateStartTier], CLASSES) << seed;
    EXPECT_EQ(result.starts[1], 1) << seed;
  }
}

TEST(CompactnessSearchTest, NothingMovesOntoWhatNeverMovesOrOutOfAFrozenPlace) {
  CompiledPlanningProblem problem{.units = {unit_at({0, 1}, {0, 1, 2, 3}, 0), unit_at({0, 2}, {0, 1, 2, 3}, 3)},
                                  .fixed = std::vector<SlotMask>(3)};
  // A locked lesson of the class at orders 1 and 2: the gap is not a gap of the model's
  // day, but no unit may enter it either.
  problem.fixed[0] |= segment(1);
  problem.fixed[0] |= segment(2);
  CompactnessModel model = model_of(problem, {{.kind = QualityBucket::Kind::ClassDay}}, {{0}, {0}});
  CompactnessSearchResult result = compactness_search(problem, model, {.iteration_limit = 2000});
  for (std::size_t u = 0; u < 2; ++u) {
    EXPECT_NE(result.starts[u], 1);
    EXPECT_NE(result.starts[u], 2);
  }
  EXPECT_NE(result.starts[0], result.starts[1]);

  problem.fixed[0] = SlotMask{};
  result = compactness_search(problem, model, {.iteration_limit = 2000, .frozen = {1, 1}});
  EXPECT_EQ(result.starts, (std::vector<int>{0, 3}));
  EXPECT_FALSE(result.improved());
}

// Two units that clash where they stand are left to the checks; the rest of the week still
// moves around them.
TEST(CompactnessSearchTest, AStartingClashKeepsTheClashingUnitsWhereTheyAre) {
  const CompiledPlanningProblem problem{
      .units = {unit_at({0}, {0, 1, 2, 3}, 0), unit_at({0}, {0, 1, 2, 3}, 0), unit_at({0}, {0, 1, 2, 3}, 3)},
      .fixed = std::vector<SlotMask>(1)};
  const CompactnessModel model = model_of(problem, {{.kind = QualityBucket::Kind::ClassDay}}, {{0}, {0}, {0}});
  const CompactnessSearchResult result = compactness_search(problem, model, {.iteration_limit = 2000});
  EXPECT_EQ(result.starts, (std::vector<int>{0, 0, 1}));
  EXPECT_TRUE(result.improved());
}

// One teacher (resource 0) with three lessons that may go to any of rows 0-2 of days 0 and 1:
// one alone on day 0, two on day 1. A mandatory minimum of two lessons a taught day and a
// maximum of one day a week both ask for the three lessons to share a day.
TEST(CompactnessSearchTest, ALoneLessonBelowTheTeachersDailyMinimumJoinsTheTeachersOtherDay) {
  CompiledPlanningProblem problem{.fixed = std::vector<SlotMask>(1)};
  const std::pair<int, int> placed[] = {{0, 0}, {1, 0}, {1, 1}};  // (day, row)
  for (const auto& [day, row] : placed) {
    CompiledUnit unit{.lesson_ids = {QStringLiteral("card-%1-%2").arg(day).arg(row)}, .resources = {0}};
    for (int column = 0; column < 2; ++column) {
      for (int order = 0; order < ROWS; ++order) {
        if (column == day && order == row) unit.placed_start = static_cast<int>(unit.starts.size());
        unit.starts.push_back({.cell = {.row = order, .column = column}, .masks = {segment(column * ROWS + order)}});
      }
    }
    problem.units.push_back(std::move(unit));
  }
  // Buckets: the teacher's day 0 and day 1 under the minimum, then the week under the maximum.
  CompactnessModel model{.buckets = {{.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2},
                                     {.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2},
                                     {.kind = QualityBucket::Kind::TeacherWeekDays, .limit = 1}}};
  for (const CompiledUnit& unit : problem.units) {
    auto& per_start = model.contributions.emplace_back();
    for (const CompiledStart& start : unit.starts) {
      per_start.push_back({{.bucket = start.cell.column, .orders = std::uint32_t{1} << start.cell.row},
                           {.bucket = 2, .orders = std::uint32_t{1} << start.cell.column}});
    }
  }
  const CompactnessSearchResult result =
      compactness_search(problem, model, {.iteration_limit = 2000, .mandatory_only = true});
  EXPECT_EQ(result.before[TeacherMinimumTier], 1);
  EXPECT_EQ(result.before[HardLimitTier], 1);
  EXPECT_EQ(result.after[TeacherMinimumTier], 0);
  EXPECT_EQ(result.after[HardLimitTier], 0);
  const auto day_of = [&](int start) { return problem.units.front().starts[static_cast<std::size_t>(start)].cell.column; };
  EXPECT_EQ(day_of(result.starts[0]), day_of(result.starts[1]));
  EXPECT_EQ(day_of(result.starts[1]), day_of(result.starts[2]));
}

// A students' day under a gap limit of one counts only the empty lessons beyond it: lessons at
// orders 0 and 3 leave two, one too many, and closing one of them is enough.
TEST(CompactnessSearchTest, AStudentsDayOverItsGapLimitIsMendedToTheLimit) {
  const CompiledPlanningProblem problem{.units = {unit_at({0}, {0}, 0), unit_at({1}, {1, 2, 3}, 2)},
                                        .fixed = std::vector<SlotMask>(2)};
  const CompactnessModel model =
      model_of(problem, {{.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 1}}, {{0}, {0}});
  const CompactnessSearchResult result =
      compactness_search(problem, model, {.iteration_limit = 2000, .mandatory_only = true});
  EXPECT_EQ(result.before[ClassGapLimitTier], 1);
  EXPECT_EQ(result.after[ClassGapLimitTier], 0);
  EXPECT_NE(result.starts[1], 2);
}

// Class K (resource 0) has A at order 0 of day 0 and C at order 2, an empty lesson beyond its
// limit of none. C may move up to order 1, where X of the same teacher (resource 1) and class
// L (resource 2) stands; X may go to day 1 in the first case and nowhere in the second. A
// walk of a single step cannot make the trade; the closing after it makes it unless X has
// nowhere to go.
TEST(CompactnessSearchTest, AWalkLeavesAStudentsDayOverItsGapLimitOnlyWhenNoMoveClosesIt) {
  const Lesson a{{0}, {{0, 0}}};
  const Lesson c{{0, 1}, {{0, 2}, {0, 1}}};
  const Lesson x_movable{{1, 2}, {{0, 1}, {1, 0}}};
  const Lesson x_staying{{1, 2}, {{0, 1}}};
  // Buckets: K's days 0 and 1 under the gap limit.
  const auto model_of_problem = [](const CompiledPlanningProblem& problem) {
    return two_day_model(problem,
                         std::vector<QualityBucket>(2, {.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0}),
                         [](int resource, int day) { return resource == 0 ? day : -1; });
  };
  const MendingCase cases[] = {
      {"X makes way", {a, c, x_movable}, 0, {0, 1, 1}},
      {"X cannot move", {a, c, x_staying}, 1, {0, 0, 0}},
  };
  expect_mending(cases, 3, model_of_problem, ClassGapLimitTier, 1, {UnplacedTier});
  // Given a long walk, a day that no move closes ends it once the mending has failed a few
  // times, long before the walk would settle by itself: the check takes such a day back and
  // the next round takes it apart, and the walk's time is worth more there.
  const CompiledPlanningProblem stuck = two_day_problem({a, c, x_staying}, 3);
  const CompactnessModel model = model_of_problem(stuck);
  const CompactnessSearchResult walked =
      compactness_search(stuck, model, {.iteration_limit = 1'000'000, .mandatory_only = true});
  EXPECT_EQ(walked.after[ClassGapLimitTier], 1);
  EXPECT_LT(walked.iterations, 50'000);
}

// Class K (resource 0) has A at order 0 and C at order 2 of day 0, a gap over its limit of
// none. A may move down to order 1 and C up to order 1, each closing the gap; A's move leaves
// K's day beginning late, which a mandatory late-start limit takes back whole at the check.
// The walk that weighs the late starts closes the gap with C, whatever its seed.
TEST(CompactnessSearchTest, AWalkThatWeighsLateStartsClosesAGapWithoutMakingOne) {
  const Lesson a{{0, 1}, {{0, 0}, {0, 1}}};
  const Lesson c{{0, 2}, {{0, 2}, {0, 1}}};
  const CompiledPlanningProblem problem = two_day_problem({a, c}, 3);
  // Buckets: K's day 0 under the gap limit, and as a class day that begins at order 0.
  CompactnessModel model{.buckets = {{.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0},
                                     {.kind = QualityBucket::Kind::ClassDay, .first_regular_order = 0}}};
  for (const CompiledUnit& unit : problem.units) {
    auto& per_start = model.contributions.emplace_back();
    for (const CompiledStart& start : unit.starts) {
      const std::uint32_t orders = std::uint32_t{1} << start.cell.row;
      per_start.push_back({{.bucket = 0, .orders = orders}, {.bucket = 1, .orders = orders}});
    }
  }
  int late_without_weighing = 0;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    const CompactnessSearchResult weighed = compactness_search(
        problem, model, {.iteration_limit = 2000, .seed = seed, .mandatory_only = true, .weigh_late_starts = true});
    EXPECT_EQ(weighed.after[ClassGapLimitTier], 0);
    EXPECT_EQ(weighed.after[LateStartTier], 0);
    EXPECT_EQ(weighed.starts, (std::vector<int>{0, 1}));
    const CompactnessSearchResult unweighed =
        compactness_search(problem, model, {.iteration_limit = 2000, .seed = seed, .mandatory_only = true});
    EXPECT_EQ(unweighed.after[ClassGapLimitTier], 0);
    late_without_weighing += unweighed.after[LateStartTier];
  }
  // Without the weighing the walk ends at whichever closing it meets first.
  EXPECT_GT(late_without_weighing, 0);
}

// Class K (resource 0) begins both days at order 0: D (with teacher T, resource 1) and E, F
// on day 0, G, H on day 1. U (T and class L, resource 2) waits off the grid for D's start
// alone; D may make way to order 2 of day 1, which leaves K's day 0 beginning late. Where a
// mandatory limit allows K no late day, the check takes E and F back for U: the walk keeps U
// off the grid, whatever its seed. Where it allows one, U is placed.
TEST(CompactnessSearchTest, AWalkNeverPlacesAUnitByStartingADayLateBeyondTheLimit) {
  const Lesson d{{0, 1}, {{0, 0}, {1, 2}}};
  const Lesson u{{1, 2}, {{0, 0}}};
  CompiledPlanningProblem problem =
      two_day_problem({d, {{0}, {{0, 1}}}, {{0}, {{0, 2}}}, {{0}, {{1, 0}}}, {{0}, {{1, 1}}}, u}, 3);
  problem.units[5].placed_start = -1;
  struct Case {
    int late_days_allowed;
    std::vector<int> starts;
    int unplaced;
  };
  for (const Case& expected : {Case{0, {0, 0, 0, 0, 0, -1}, 1}, Case{1, {1, 0, 0, 0, 0, 0}, 0}}) {
    // Buckets: K's week under the late-start limit, its days as that limit sees them and as
    // class days that begin at order 0.
    const CompactnessModel model = two_day_model(
        problem,
        {{.kind = QualityBucket::Kind::LateStartWeek, .limit = expected.late_days_allowed, .days = {1, 2}},
         {.kind = QualityBucket::Kind::LateStartDay, .week = 0},
         {.kind = QualityBucket::Kind::LateStartDay, .week = 0},
         {.kind = QualityBucket::Kind::ClassDay},
         {.kind = QualityBucket::Kind::ClassDay}},
        [](int resource, int day) { return resource == 0 ? 1 + day : -1; });
    CompactnessModel with_class_days = model;
    for (std::size_t unit = 0; unit < problem.units.size(); ++unit) {
      for (auto& found : with_class_days.contributions[unit]) {
        const std::size_t count = found.size();
        for (std::size_t k = 0; k < count; ++k) {
          found.push_back({.bucket = found[k].bucket + 2, .orders = found[k].orders});
        }
      }
    }
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << "late days allowed " << expected.late_days_allowed << ", seed " << seed);
      const CompactnessSearchResult walked =
          compactness_search(problem, with_class_days,
                             {.iteration_limit = 2000,
                              .seed = seed,
                              .mandatory_only = true,
                              .weigh_late_starts = true,
                              .place_unplaced = true});
      EXPECT_EQ(walked.starts, expected.starts);
      EXPECT_EQ(walked.after[UnplacedTier], expected.unplaced);
      EXPECT_EQ(walked.after[LateTakeBackTier], 0);
    }
  }
}

// On a large school the mendings come far apart: a walk that is left with only a day no move
// closes, and has made no mandatory gain since, ends long before its third fruitless mending,
// where it would otherwise wander on around that day for seconds of the run.
TEST(CompactnessSearchTest, AWalkThatNoLongerGainsOnALargeSchoolEndsBeforeItsMendingsRunOut) {
  const Lesson a{{0}, {{0, 0}}};
  const Lesson c{{0, 1}, {{0, 2}, {0, 1}}};
  const Lesson x_staying{{1, 2}, {{0, 1}}};
  std::vector<Lesson> lessons{a, c, x_staying};
  // Lessons of their own teachers, free to wander between the days.
  constexpr int WANDERING = 300;
  for (int k = 0; k < WANDERING; ++k) lessons.push_back({{3 + k}, {{0, 0}, {1, 0}}});
  const CompiledPlanningProblem stuck = two_day_problem(lessons, 3 + WANDERING);
  const CompactnessModel model =
      two_day_model(stuck, std::vector<QualityBucket>(2, {.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0}),
                    [](int resource, int day) { return resource == 0 ? day : -1; });
  const CompactnessSearchResult walked =
      compactness_search(stuck, model, {.iteration_limit = 10'000'000, .mandatory_only = true});
  EXPECT_EQ(walked.after[ClassGapLimitTier], 1);
  // Three mendings at this size are 3 × 3,000 × 303 / 16 ≈ 170,000 iterations apart from the start.
  EXPECT_LT(walked.iterations, 100'000);
}

// A unit off the grid whose only start another unit holds: a walk that may place units
// pushes that one off and places it again at its other start; any other walk leaves the grid
// as it is.
TEST(CompactnessSearchTest, AUnitOffTheGridTakesTheStartOfOneThatCanMoveOnlyWhenTheWalkPlaces) {
  const CompiledPlanningProblem problem{.units = {unit_at({0}, {0, 1}, 0), unit_at({0}, {0}, -1)},
                                        .fixed = std::vector<SlotMask>(1)};
  const CompactnessModel model = model_of(problem, {{.kind = QualityBucket::Kind::ClassDay}}, {{0}, {0}});
  struct Case {
    bool place_unplaced;
    std::vector<int> starts;
    int unplaced;
  };
  for (const Case& expected : {Case{false, {0, -1}, 1}, Case{true, {1, 0}, 0}}) {
    const CompactnessSearchResult result = compactness_search(
        problem, model, {.iteration_limit = 2000, .mandatory_only = true, .place_unplaced = expected.place_unplaced});
    EXPECT_EQ(result.before[UnplacedTier], 1);
    EXPECT_EQ(result.after[UnplacedTier], expected.unplaced) << expected.place_unplaced;
    EXPECT_EQ(result.starts, expected.starts) << expected.place_unplaced;
  }
}

// Teacher T (resource 0) has lesson A alone on day 0, short of a minimum of two, and two
// lessons on day 1; A may also go to day 1, order 1, where unit X stands (sharing room R,
// resource 1, with A). X may go where A stands. Class K (resource 2) has X, and in the last
// case also a lesson that never moves at order 2 of day 0: X there would leave K's day 0
// with an empty lesson beyond its limit of none. A walk of a single step cannot find the
// trade; the mending after it makes it unless X has nowhere to go or K's day would be worse.
TEST(CompactnessSearchTest, AWalkLeavesATeachersDayShortOfItsMinimumOnlyWhenNoMoveMendsIt) {
  // Buckets: T's days 0 and 1 under the minimum, K's days 0 and 1 under the gap limit.
  const auto model_of_problem = [](const CompiledPlanningProblem& problem) {
    return two_day_model(problem,
                         {{.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2},
                          {.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2},
                          {.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0},
                          {.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0}},
                         [](int resource, int day) {
                           if (resource == 0) return day;
                           return resource == 2 ? 2 + day : -1;
                         });
  };
  const Lesson a{{0, 1}, {{0, 0}, {1, 1}}};
  const Lesson t_first{{0}, {{1, 0}}};
  const Lesson t_second{{0}, {{1, 2}}};
  const Lesson x_movable{{1, 2}, {{1, 1}, {0, 0}}};
  const Lesson x_staying{{1, 2}, {{1, 1}}};
  const Lesson k_fixed{{2}, {{0, 2}}};
  const MendingCase cases[] = {
      {"X makes way", {a, t_first, t_second, x_movable}, 0, {1, 0, 0, 1}},
      {"X cannot move", {a, t_first, t_second, x_staying}, 1, {0, 0, 0, 0}},
      {"K's day would break its gap limit", {a, t_first, t_second, x_movable, k_fixed}, 1, {0, 0, 0, 0, 0}},
  };
  expect_mending(cases, 3, model_of_problem, TeacherMinimumTier, 1, {ClassGapLimitTier});
}

// A block B of teachers T and U (resources 0 and 1) is the only lesson T and U have on day 0,
// short of a minimum of two; each has two lessons on day 1 that never leave it. Classes are
// resources 2-4, the other teachers 5 and up.
// Wide: B also ties up classes K1-K3 at order 0 of day 0 and may go to order 0 of day 1, where
// each class has a lesson of its own (X1-X3). When every one of them may take B's place, B
// and its classes' lessons trade days: three units in the way are more than a lone lesson
// clears, so this needs the block's own allowance.
// Gap: B ties up K1 and K2 at order 1 of day 0, between their lessons at orders 0 (A1, A2)
// and 2 (C1, C2), and may go to order 0 of day 1, which is free, leaving a gap over the
// limit of none in both classes' day 0. When C1 and C2 may move up to order 1, the mending
// moves B and closes both days after it; where C2 may not, a lesson of K2's other day may
// fill K2's gap.
// Chain: C2's teacher (8) also teaches Y in K3 (resource 4) at order 1 of day 0, between
// K3's W3 and Z3, and Y may go to order 1 of day 1. C2 moving up clears Y out of its way,
// which leaves K3's day 0 with the gap K2's had; Z3 moving up then closes it.
// When one lesson cannot move, nothing does.
TEST(CompactnessSearchTest, ATeachersDayWithOnlyABlockIsMendedWhenTheBlocksClassesDaysFollowIt) {
  const std::vector<Lesson> teachers_day_one{{{0}, {{1, 1}}}, {{0}, {{1, 2}}}, {{1}, {{1, 1}}}, {{1}, {{1, 2}}}};
  const auto wide = [&](bool third_may_leave) {
    std::vector<Lesson> lessons{{{0, 1, 2, 3, 4}, {{0, 0}, {1, 0}}}};
    lessons.insert(lessons.end(), teachers_day_one.begin(), teachers_day_one.end());
    for (const int class_resource : {2, 3, 4}) {
      Lesson own{{class_resource, class_resource + 3}, {{1, 0}}};
      if (class_resource != 4 || third_may_leave) own.starts.push_back({0, 0});
      lessons.push_back(own);
    }
    return lessons;
  };
  const auto gap = [&](bool second_may_move_up) {
    std::vector<Lesson> lessons{{{0, 1, 2, 3}, {{0, 1}, {1, 0}}}};
    lessons.insert(lessons.end(), teachers_day_one.begin(), teachers_day_one.end());
    Lesson c2{{3, 8}, {{0, 2}}};
    if (second_may_move_up) c2.starts.push_back({0, 1});
    lessons.insert(lessons.end(), {{{2, 5}, {{0, 0}}}, {{3, 6}, {{0, 0}}}, {{2, 7}, {{0, 2}, {0, 1}}}, c2});
    return lessons;
  };
  // K2's day 1 also has E2 (teacher 9) at order 1, which may go to order 1 of day 0 instead.
  const auto gap_filled_from_day_one = [&] {
    std::vector<Lesson> lessons = gap(false);
    lessons.push_back({{3, 9}, {{1, 1}, {0, 1}}});
    return lessons;
  };
  const auto chain = [&](bool third_may_move_up) {
    std::vector<Lesson> lessons = gap(true);
    Lesson z3{{4, 11}, {{0, 2}}};
    if (third_may_move_up) z3.starts.push_back({0, 1});
    lessons.insert(lessons.end(), {{{4, 8}, {{0, 1}, {1, 1}}}, {{4, 10}, {{0, 0}}}, z3});
    lessons[8].starts = {{0, 2}, {0, 1}};
    return lessons;
  };
  // Buckets: T's days 0 and 1 and U's under the minimum, then the classes' days under the gap
  // limit.
  std::vector<QualityBucket> buckets(4, {.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2});
  buckets.insert(buckets.end(), 6, {.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0});
  const MendingCase cases[] = {
      {"wide: every lesson in the way makes way", wide(true), 0, {1, 0, 0, 0, 0, 1, 1, 1}},
      {"wide: one lesson in the way cannot leave", wide(false), 2, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"gap: both days close up", gap(true), 0, {1, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"gap: one day cannot close up", gap(false), 2, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"gap: a lesson of the other day fills it", gap_filled_from_day_one(), 0, {1, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
      {"chain: the gap a closing move opens closes too", chain(true), 0, {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1}},
      {"chain: the gap a closing move opens stays", chain(false), 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  expect_mending(
      cases, 12,
      [&buckets](const CompiledPlanningProblem& problem) {
        return two_day_model(problem, buckets, [](int resource, int day) { return resource < 5 ? resource * 2 + day : -1; });
      },
      TeacherMinimumTier, 2, {UnplacedTier, ClassGapLimitTier});
}
}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// Teacher T (resource 0) has lesson A alone on day 0, short of a minimum of two; lesson O of
// T is off the grid and may go to order 1 of day 0. The walk that keeps every unit on the grid
// does not place O, but its mending may: O is where T's day is mended. The mending once took O
// for a unit of the off-grid list it never joined and wrote before the list's start.
TEST(CompactnessSearchTest, TheMendingPlacesAUnitOffTheGridThatTheWalkMayNotPlace) {
  CompiledPlanningProblem problem = two_day_problem({{{0}, {{0, 0}}}, {{0}, {{0, 1}, {1, 2}}}}, 1);
  problem.units[1].placed_start = -1;
  const CompactnessModel model =
      two_day_model(problem, std::vector<QualityBucket>(2, {.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2}),
                    [](int, int day) { return day; });
  for (const bool place_unplaced : {false, true}) {
    const CompactnessSearchResult result = compactness_search(
        problem, model,
        {.iteration_limit = 1, .mandatory_only = true, .place_unplaced = place_unplaced, .check_each_step = true});
    EXPECT_EQ(result.before[UnplacedTier], 1) << place_unplaced;
    EXPECT_EQ(result.after[UnplacedTier], 0) << place_unplaced;
    EXPECT_EQ(result.after[TeacherMinimumTier], 0) << place_unplaced;
    EXPECT_EQ(result.starts, (std::vector<int>{0, 0})) << place_unplaced;
  }
}

// Random two-day problems of a few teachers and classes under the mandatory day rules, with
// units off the grid, units that clash where they stand and frozen ones, walked in every mode:
// after every step, undo and mending layer the search compares its off-grid list and its
// buckets' members with the grid (a difference throws), and the best state it returns is one
// the grid can hold.
TEST(CompactnessSearchTest, TheOffGridListFollowsTheGridThroughRandomWalksWithUndoAndMending) {
  constexpr int RESOURCES = 6;
  constexpr int DAYS = 2;
  // Buckets per resource and day: teachers 0-1 under a daily minimum of two, classes 2-3 under
  // a gap limit of none, class 4's day, teacher 5's day.
  std::vector<QualityBucket> buckets;
  for (int resource = 0; resource < RESOURCES; ++resource) {
    for (int day = 0; day < DAYS; ++day) {
      if (resource < 2) {
        buckets.push_back({.kind = QualityBucket::Kind::TeacherMinimumDay, .limit = 2});
      } else if (resource < 4) {
        buckets.push_back({.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0});
      } else {
        buckets.push_back({.kind = resource == 4 ? QualityBucket::Kind::ClassDay : QualityBucket::Kind::TeacherDay});
      }
    }
  }
  DeterministicRandom random(20261218);
  for (int trial = 0; trial < 240; ++trial) {
    std::vector<Lesson> lessons(static_cast<std::size_t>(6 + random.below(10)));
    for (Lesson& lesson : lessons) {
      const int resource_count = 1 + random.below(3);
      while (static_cast<int>(lesson.resources.size()) < resource_count) {
        const int resource = random.below(RESOURCES);
        if (std::find(lesson.resources.begin(), lesson.resources.end(), resource) == lesson.resources.end()) {
          lesson.resources.push_back(resource);
        }
      }
      const int start_count = 1 + random.below(5);
      while (static_cast<int>(lesson.starts.size()) < start_count) {
        const std::pair<int, int> cell{random.below(DAYS), random.below(ROWS)};
        if (std::find(lesson.starts.begin(), lesson.starts.end(), cell) == lesson.starts.end()) {
          lesson.starts.push_back(cell);
        }
      }
    }
    CompiledPlanningProblem problem = two_day_problem(lessons, RESOURCES);
    std::vector<char> frozen(problem.units.size(), 0);
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      CompiledUnit& unit = problem.units[u];
      unit.placed_start = random.chance(1, 3) ? -1 : random.below(static_cast<int>(unit.starts.size()));
      frozen[u] = random.chance(1, 10) ? 1 : 0;
    }
    const CompactnessModel model =
        two_day_model(problem, buckets, [](int resource, int day) { return resource * DAYS + day; });
    const bool mandatory_only = trial % 4 >= 2;
    const bool place_unplaced = trial % 2 == 1;
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ", mandatory only " << mandatory_only
                                    << ", placing " << place_unplaced);
    CompactnessSearchResult result;
    ASSERT_NO_THROW(result = compactness_search(problem, model,
                                                {.iteration_limit = 3000,
                                                 .frozen = frozen,
                                                 .seed = static_cast<std::uint64_t>(trial + 1),
                                                 .mandatory_only = mandatory_only,
                                                 .place_unplaced = place_unplaced,
                                                 .check_each_step = true}));
    EXPECT_FALSE(result.before < result.after);
    int unplaced = 0;
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      unplaced += result.starts[u] < 0;
      if (frozen[u] != 0) {
        EXPECT_EQ(result.starts[u], problem.units[u].placed_start) << "unit " << u;
      }
    }
    EXPECT_EQ(result.after[UnplacedTier], unplaced);
  }
}

// A week of classes whose lessons all wait off the grid, every one free to start at any order
// of any day: lesson k of class c is taught by teacher (c + k) % teachers. The classes'
// resources come first, then the teachers'; a class's day is the bucket of class c on day d,
// numbered c * days + d.
CompiledPlanningProblem unplaced_week(int classes, int teachers, int lessons, int days, int rows) {
  CompiledPlanningProblem problem{.fixed = std::vector<SlotMask>(static_cast<std::size_t>(classes + teachers)),
                                  .day_count = days};
  for (int c = 0; c < classes; ++c) {
    for (int k = 0; k < lessons; ++k) {
      CompiledUnit unit{.lesson_ids = {QStringLiteral("card-%1-%2").arg(c).arg(k)},
                        .resources = {c, classes + (c + k) % teachers},
                        .placed_start = -1};
      for (int day = 0; day < days; ++day) {
        for (int row = 0; row < rows; ++row) {
          unit.starts.push_back({.cell = {.row = row, .column = day},
                                 .masks = std::vector<SlotMask>(2, segment(day * rows + row)),
                                 .day = day});
        }
      }
      problem.units.push_back(std::move(unit));
    }
  }
  return problem;
}

// The walk that places what the construction left weighs the mandatory tiers, and on a tight
// school it places a large part of the week: every students' gap it opens on the way stays in
// the state it stops at, since the quality walk after it finds no free start to close them
// with. It leans towards compact class days, so that the week it places has few gaps (a walk
// blind to them leaves about two a seed here).
TEST(CompactnessSearchTest, AWalkThatPlacesAWeekLeavesFewStudentsGaps) {
  constexpr int CLASSES = 6;
  constexpr int DAYS = 5;
  CompiledPlanningProblem problem = unplaced_week(CLASSES, /*teachers=*/6, /*lessons=*/28, DAYS, /*rows=*/6);
  // A lesson of class 0 whose only start its teacher never has free: the walk never places it,
  // so it walks its whole length.
  problem.fixed[CLASSES] = segment(0);
  problem.units.push_back({.lesson_ids = {QStringLiteral("card-held")},
                           .resources = {0, CLASSES},
                           .starts = {{.cell = {.row = 0, .column = 0}, .masks = {segment(0), segment(0)}, .day = 0}},
                           .placed_start = -1});
  const CompactnessModel model =
      two_day_model(problem, std::vector<QualityBucket>(CLASSES * DAYS, {.kind = QualityBucket::Kind::ClassDay}),
                    [](int resource, int day) { return resource < CLASSES ? resource * DAYS + day : -1; });
  int gaps = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    const CompactnessSearchResult walked = compactness_search(
        problem, model, {.iteration_limit = 200'000, .seed = seed, .mandatory_only = true, .place_unplaced = true});
    EXPECT_EQ(walked.after[UnplacedTier], 1);
    gaps += walked.after[ClassGapTier];
  }
  EXPECT_LE(gaps, 8);
}

}  // namespace
}  // namespace zorvek
