// A placement run on a school just large enough to run several searches side by side: the
// plan it keeps, whichever search made it, is complete and checked.

#include "application/planning/services/feasibility_service.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/parallel_searches.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::BatchSchool;
using testing::put;

// Classes of twenty lessons each in a week of thirty slots, each class with a room and four
// teachers of its own: just above the frontier that several searches need.
ProjectAggregate school_above_the_parallel_minimum() {
  constexpr int LESSONS = 20;
  constexpr int TEACHERS = 4;
  const int classes = (PARALLEL_SEARCH_MIN_FRONTIER + LESSONS - 1) / LESSONS + 1;
  BatchSchool school;
  for (int c = 0; c < classes; ++c) {
    const QString class_id = QStringLiteral("c%1").arg(c);
    const QString room = QStringLiteral("room-%1").arg(c);
    school.add_class(class_id);
    school.project.classes.mutable_at(class_id).site_id = "s1";
    put(school.project.rooms, Room{.id = room, .name = room, .code = room});
    for (int t = 0; t < TEACHERS; ++t) {
      const QString teacher = QStringLiteral("%1-t%2").arg(class_id).arg(t);
      put(school.project.teachers, Teacher{.id = teacher, .name = teacher});
    }
    for (int lesson = 0; lesson < LESSONS; ++lesson) {
      school.add_card(QStringLiteral("%1-%2").arg(class_id).arg(lesson),
                      {.teacher = QStringLiteral("%1-t%2").arg(class_id).arg(lesson % TEACHERS),
                       .class_id = class_id,
                       .room = room,
                       .subject = lesson % 3 ? "math" : "art"});
    }
  }
  return school.valid_project();
}

TEST(ParallelPlacementTest, TwoSearchesSideBySideEndWithACompleteCheckedPlan) {
  const ProjectAggregate project = school_above_the_parallel_minimum();
  const PlanningSnapshot snapshot = build_planning_snapshot(project, {.whole_project = true}, {.profile_id = "p"});
  int first_plans = 0;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot, {.budget = SearchBudget::quick(), .timed_phase_started = [&] { ++first_plans; }, .parallel_searches = 2});

  EXPECT_EQ(result.parallel_searches, std::min(2, usable_cores()));
  EXPECT_EQ(result.status, FeasibilityStatus::Feasible) << qPrintable(result.message_hu);
  EXPECT_EQ(result.breakdown.planned_now, result.breakdown.eligible_total);
  EXPECT_GE(result.breakdown.eligible_total, PARALLEL_SEARCH_MIN_FRONTIER);
  EXPECT_EQ(first_plans, 1) << "only the winner announces its first complete plan";
  ASSERT_TRUE(result.witness_plan);
  const ProjectAggregate planned = batch_plan_candidate(project, *result.witness_plan);
  EXPECT_EQ(planned.placements.size(), static_cast<std::size_t>(result.breakdown.eligible_total));
  PlanningWorkspace judged(planned, PlanningView{.profile_id = "p"});
  EXPECT_TRUE(judged.checks().evaluate_placement_snapshot(judged.ordered_placements()).errors.empty());
}

}  // namespace
}  // namespace zorvek
