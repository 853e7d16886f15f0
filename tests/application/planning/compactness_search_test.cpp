#include "application/planning/engine/compactness_search.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Clock segment k of one day is lesson order k.
SlotMask segment(int bit) {
  SlotMask mask;
  mask.set(bit);
  return mask;
}

// A unit of the given resources allowed at the given rows (orders) of day 0.
CompiledUnit unit_at(std::vector<int> resources, std::initializer_list<int> rows, int placed_start) {
  CompiledUnit unit{.lesson_ids = {QStringLiteral("card-%1").arg(placed_start)}, .resources = std::move(resources)};
  for (const int row : rows) {
    unit.starts.push_back({.cell = {.row = row, .column = 0},
                           .masks = std::vector<SlotMask>(unit.resources.size(), segment(row))});
  }
  unit.placed_start = placed_start;
  return unit;
}

// Each unit's start at row r adds order r to the buckets given for it.
CompactnessModel model_of(const CompiledPlanningProblem& problem, std::vector<QualityBucket> buckets,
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

}  // namespace
}  // namespace zorvek
