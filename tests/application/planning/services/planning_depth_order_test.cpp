// A deeper budget never ends worse than a shallower one on the same school: it places at least
// as many lessons and, placing as many, its timetable is at least as good.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_budget.h"
#include "tools/tight_school/tight_school.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

// The small realistic school: grade-wide blocks, class splits, closed hours, teachers' day
// limits and no empty lesson inside a students' day, so that the depths differ in how much of
// the week they fill and how well.
ProjectAggregate small_tight_school() {
  return tight_school::build_tight_school(tight_school::tight_school_small()).cleared;
}

struct Ending {
  int placed = 0;
  PlanQualityKey quality{};
};

Ending ending_of(const ProjectAggregate& project, const FeasibilityResult& result) {
  Ending ending{.placed = result.breakdown.planned_now};
  if (result.witness_plan) {
    const ProjectAggregate planned = batch_plan_candidate(project, *result.witness_plan);
    ending.quality = TimetablePrinciplesEvaluator(planned)
                         .plan_quality(planned.placements, result.witness_plan->issues)
                         .lexicographic_key();
  }
  return ending;
}

bool no_worse(const Ending& deeper, const Ending& shallower) {
  if (deeper.placed != shallower.placed) return deeper.placed > shallower.placed;
  return !(shallower.quality < deeper.quality);
}

// The presets shortened alike, so that a thorough run and its stages fit the suite while each
// depth still runs its own search to its own limits.
constexpr double TIME_SCALE = 0.08;

// A thorough run first makes the whole normal run, which first makes the whole quick run; each
// depth reports the ending it reached. The runs are bound by time and by the solver's own
// clock, so two separate runs of one depth need not end alike: the order is held where it is
// made, between a deeper run and the whole shallower runs it made first on the same school.
TEST(PlanningDepthOrder, ThoroughEndsNoWorseThanNormalAndNormalNoWorseThanQuick) {
  const ProjectAggregate project = small_tight_school();
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  QStringList strategies;
  std::vector<SearchBudget> budgets;
  std::vector<Ending> endings;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot, {.budget = scaled_in_time(SearchBudget::thorough(), TIME_SCALE),
                 .depth_ended = [&](const SearchBudget& budget, const FeasibilityResult& ending) {
                   strategies.push_back(budget.strategy);
                   budgets.push_back(budget);
                   endings.push_back(ending_of(project, ending));
                 }});
  ASSERT_EQ(strategies, QStringList({"quick", "normal", "deep"}));
  EXPECT_TRUE(budgets[0] == scaled_in_time(SearchBudget::quick(), TIME_SCALE));
  EXPECT_TRUE(budgets[1] == scaled_in_time(SearchBudget::normal(), TIME_SCALE));
  const Ending& quick = endings[0];
  const Ending& normal = endings[1];
  const Ending& thorough = endings[2];
  // A loaded machine may leave the shortest stage without a plan; the normal one has one.
  EXPECT_GT(normal.placed, 0);
  EXPECT_TRUE(no_worse(normal, quick)) << "normal " << normal.placed << ", quick " << quick.placed;
  EXPECT_TRUE(no_worse(thorough, normal)) << "thorough " << thorough.placed << ", normal " << normal.placed;
  const Ending returned = ending_of(project, result);
  EXPECT_EQ(returned.placed, thorough.placed);
  EXPECT_EQ(returned.quality, thorough.quality);
}

}  // namespace
}  // namespace zorvek
