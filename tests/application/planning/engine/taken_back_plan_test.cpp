// A quick run whose construction places every card can still lose whole days to the first
// check: on a loaded machine the walk that closes the students' and teachers' days may get no
// time before it, and the check then takes back every card that breaks a day. Those cards go to
// the next rounds' chains and walk, as the cards do that the construction leaves out, so the
// run still ends with every card placed.

#include "application/checks/check_service.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/engine/tight_three_day_school.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using testing::tight_three_day_school;

TEST(TakenBackPlanTest, WhatTheFirstCheckTakesBackOfAWholeConstructionIsPlacedAgain) {
  QStringList ids;
  const ProjectAggregate project = tight_three_day_school(ids);
  PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
  // The caller's clock loses a millisecond at each reading. When the walk before the first
  // check asks it, it reads almost nothing left, as on a machine whose load used up the walk's
  // share; from the check on it has its ten seconds again.
  double left_s = 10.0;
  std::optional<int> constructed;
  std::optional<int> placed_after_check;
  bool checking = false;
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.remaining_time_s = [&] { return std::optional<double>(left_s = std::max(0.0, left_s - 0.001)); },
       .progress =
           [&](int done, int, const QString& stage) {
             const bool check = stage == u"Az első terv hiteles ellenőrzése";
             if (stage.startsWith(u"A tanulói lyukasórák zárása") && !constructed) {
               constructed = done;
               left_s = 1e-4;
             }
             if (check && !checking && !placed_after_check) {
               checking = true;
               left_s = 10.0;
             }
             if (!check && checking) {
               checking = false;
               placed_after_check = done;
             }
           }});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  ASSERT_EQ(constructed, 29) << "the construction placed every card before the walk";
  ASSERT_TRUE(placed_after_check);
  EXPECT_LT(*placed_after_check, 29 - 10) << "the first check took back whole days";
  EXPECT_EQ(outcome.assignments.size(), 29U);
  EXPECT_EQ(workspace.project().placements.size(), 29U);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

// A construction that uses up the run's time still has its plan checked by the run: what
// breaks a students' or a teacher's day leaves, the records follow, and the rest keeps its place.
TEST(TakenBackPlanTest, AConstructionThatUsesUpTheTimeEndsWithACheckedPlan) {
  QStringList ids;
  const ProjectAggregate project = tight_three_day_school(ids);
  PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
  // The time runs out as the construction places its last card.
  bool out_of_time = false;
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.should_stop = [&] { return out_of_time; },
       .plan_at_report = [&](const OrderedMap<QString, Placement>& placements) {
         out_of_time = out_of_time || placements.size() == 29;
       }});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  ASSERT_TRUE(out_of_time) << "the construction placed every card";
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
  EXPECT_EQ(outcome.assignments.size(), workspace.project().placements.size());
  EXPECT_GT(outcome.assignments.size(), 0U);
}

}  // namespace
}  // namespace zorvek
