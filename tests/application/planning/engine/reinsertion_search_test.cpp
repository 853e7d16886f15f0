#include "application/planning/engine/reinsertion_search.h"
#include "tests/application/planning/engine/one_day_problem.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using one_day_problem::model_of;
using one_day_problem::unit_at;

struct ReinsertionCase {
  const char* name;
  std::vector<CompiledUnit> units;
  std::vector<int> starts;  // the timetable without the last unit, which goes back
  std::vector<int> expected;
};

// Resource 0 is a class whose day may have no hole (bucket 0, counted also as its class day,
// bucket 1); resource 1 a teacher whose day may hold at most three lessons (bucket 2); the
// other resources are teachers without limits. The last unit of each case goes back.
TEST(ReinsertionSearch, AUnitGoesBackOnlyWhereNoMandatoryLimitBreaks) {
  const std::vector<QualityBucket> buckets{{.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0},
                                           {.kind = QualityBucket::Kind::ClassDay},
                                           {.kind = QualityBucket::Kind::TeacherDailyMaxDay, .limit = 3}};
  const std::vector<ReinsertionCase> cases{
      {"at the edge of the day, not after a hole",
       {unit_at({0, 2}, {1}), unit_at({0, 3}, {2}), unit_at({0, 4}, {5, 3})},
       {0, 0, -1},
       {0, 0, 1}},
      {"with only a hole to make it stays off",
       {unit_at({0, 2}, {1}), unit_at({0, 3}, {2}), unit_at({0, 4}, {4, 5})},
       {0, 0, -1},
       {0, 0, -1}},
      {"the one in the way moves on",
       {unit_at({0, 2}, {1}), unit_at({0, 3}, {2}), unit_at({5, 4}, {3, 4}), unit_at({0, 4}, {5, 3})},
       {0, 0, 0, -1},
       {0, 0, 1, 1}},
      {"not over a teacher's daily maximum",
       {unit_at({1}, {5}), unit_at({1}, {6}), unit_at({1}, {7}), unit_at({0, 1}, {0, 3})},
       {0, 0, 0, -1},
       {0, 0, 0, -1}},
  };
  for (const ReinsertionCase& test : cases) {
    CompiledPlanningProblem problem{.units = test.units, .fixed = std::vector<SlotMask>(6)};
    std::vector<std::vector<int>> buckets_of_unit;
    for (const CompiledUnit& unit : problem.units) {
      std::vector<int>& of = buckets_of_unit.emplace_back();
      for (const int resource : unit.resources) {
        if (resource == 0) of.insert(of.end(), {0, 1});
        if (resource == 1) of.push_back(2);
      }
    }
    const CompactnessModel model = model_of(problem, buckets, buckets_of_unit);
    const int returning = static_cast<int>(problem.units.size()) - 1;
    EXPECT_EQ(reinsert_units(problem, model, test.starts, {returning}), test.expected) << test.name;
  }
}

// The unit in the way (resource 5 at order 3, which it may also leave for order 0) is the only
// way back for the returning one; frozen, it stays, and so does the returning one off the grid.
TEST(ReinsertionSearch, AFrozenUnitInTheWayStays) {
  const CompiledPlanningProblem problem{
      .units = {unit_at({0, 2}, {1}), unit_at({0, 3}, {2}), unit_at({5, 4}, {3, 4}), unit_at({0, 4}, {3})},
      .fixed = std::vector<SlotMask>(6)};
  const CompactnessModel model =
      model_of(problem, {{.kind = QualityBucket::Kind::ClassGapLimitDay, .limit = 0}}, {{0}, {0}, {}, {0}});
  EXPECT_EQ(reinsert_units(problem, model, {0, 0, 0, -1}, {3}), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(reinsert_units(problem, model, {0, 0, 0, -1}, {3}, {0, 0, 1, 0}), (std::vector<int>{0, 0, 0, -1}));
}

}  // namespace
}  // namespace zorvek
