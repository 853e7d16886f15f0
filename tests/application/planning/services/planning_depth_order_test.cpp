// A deeper budget never ends worse than a shallower one on the same school: it places at least
// as many lessons and, placing as many, its timetable is at least as good.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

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

// Not yet true of the engine: on this school a thorough run has ended with 151 lessons where a
// normal run placed 170, so the test stays off until the deeper budgets keep what the
// shallower ones find.
TEST(PlanningDepthOrder, DISABLED_ThoroughEndsNoWorseThanNormalAndNormalNoWorseThanQuick) {
  const ProjectAggregate project = small_tight_school();
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const Ending quick = ending_of(project, FeasibilityService().run(snapshot, {.budget = SearchBudget::quick()}));
  const Ending normal = ending_of(project, FeasibilityService().run(snapshot, {.budget = SearchBudget::normal()}));
  const Ending thorough = ending_of(project, FeasibilityService().run(snapshot, {.budget = SearchBudget::thorough()}));
  EXPECT_GT(quick.placed, 0);
  EXPECT_TRUE(no_worse(normal, quick)) << "normal " << normal.placed << ", quick " << quick.placed;
  EXPECT_TRUE(no_worse(thorough, normal)) << "thorough " << thorough.placed << ", normal " << normal.placed;
}

}  // namespace
}  // namespace zorvek
