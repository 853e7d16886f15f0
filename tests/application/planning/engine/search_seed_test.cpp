// A search run beside others draws its own seeds, so that each walks its own way, while the
// search numbered 0 draws exactly as a lone search always has.

#include "application/checks/check_service.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/workspace/planning_workspace.h"
#include "domain/deterministic_random.h"
#include "tests/application/planning/engine/tight_three_day_school.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QStringList>

#include <cstdint>
#include <set>

namespace zorvek {
namespace {

using testing::tight_three_day_school;

TEST(SearchSeedTest, TheSearchNumberedZeroKeepsEveryBaseSeedAndOthersGetTheirOwn) {
  std::set<std::uint64_t> seeds;
  for (const std::uint64_t base : {1ULL, 2ULL, 7ULL}) {
    EXPECT_EQ(mixed_seed(base, 0), base);
    for (const std::uint64_t search : {1ULL, 2ULL, 3ULL}) {
      EXPECT_NE(mixed_seed(base, search), base);
      EXPECT_EQ(mixed_seed(base, search), mixed_seed(base, search)) << "the same search draws the same again";
      seeds.insert(mixed_seed(base, search));
    }
  }
  EXPECT_EQ(seeds.size(), 9U) << "every base and search number its own seed";
}

// The whole quick run on the tight school, whose days only the walks close: where each card ends
// with one search seed.
QStringList plan_with_seed(std::uint64_t seed, std::size_t& placed) {
  QStringList ids;
  const ProjectAggregate project = tight_three_day_school(ids);
  PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick(), {.search_seed = seed});
  placed = run_construction(planner, ids).assignments.size();
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty()) << seed;
  QStringList cells;
  for (const Placement& placement : workspace.ordered_placements()) {
    cells << placement.lesson_card_id + u'@' + placement.teaching_day_id + u'/' + placement.bell_period_id;
  }
  return cells;
}

TEST(SearchSeedTest, SearchesWithOtherSeedsWalkTheirOwnWayToAValidPlan) {
  std::size_t placed = 0;
  const QStringList lone = plan_with_seed(0, placed);
  EXPECT_EQ(placed, 29U);
  EXPECT_EQ(plan_with_seed(0, placed), lone) << "seed 0 is deterministic";
  // Another seed's walks are bounded by the same clocks, so on a slow build one may stop short of
  // every card; what it placed must still be valid, which plan_with_seed checks.
  int differing = 0;
  for (const std::uint64_t seed : {1ULL, 2ULL, 3ULL}) differing += plan_with_seed(seed, placed) != lone;
  EXPECT_GT(differing, 0) << "another seed walks another way";
}

}  // namespace
}  // namespace zorvek
