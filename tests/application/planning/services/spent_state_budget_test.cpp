// A quick run's card-by-card construction may spend the run's whole state budget, on any share
// of the run's time: on a real school it does so about 150 cards short of the end. The chains,
// the walk, the mending and the first plan's check that repair what it leaves count no explored
// targets, so they still run, and the run ends with every card placed on a plan that the final
// check keeps whole, however many targets the construction had and whenever its time share
// ended it.

#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "tests/application/planning/engine/tight_three_day_school.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// Each reading of the clock moves it on by the step: the construction's time share ends the
// construction after a number of readings that depends on the step, and a step of 0 never does.
PlanningClock stepping_clock(double step_s) {
  return [now = std::make_shared<double>(0.0), step_s] { return *now += step_s; };
}

TEST(SpentStateBudgetTest, AQuickRunWhoseConstructionSpendsTheStateBudgetEndsCompleteAtEveryTimeShare) {
  QStringList ids;
  const ProjectAggregate project = testing::tight_three_day_school(ids);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}), {.profile_id = "p"});
  // Budgets the construction spends within its first cards, halfway and towards its end.
  for (const int state_limit : {40, 150, 400}) {
    for (const double step_s : {0.0, 1e-5, 1e-4}) {
      SCOPED_TRACE(::testing::Message() << "state limit " << state_limit << ", clock step " << step_s);
      SearchBudget budget = SearchBudget::quick();
      budget.state_limit = state_limit;
      const FeasibilityResult result =
          FeasibilityService().run(snapshot, {.budget = budget, .clock = stepping_clock(step_s)});
      EXPECT_EQ(result.status, FeasibilityStatus::Feasible) << result.message_hu.toStdString();
      // The final check takes back every card that a mandatory rule names: all of them stay.
      EXPECT_EQ(result.breakdown.planned_now, 29);
    }
  }
}

}  // namespace
}  // namespace zorvek
