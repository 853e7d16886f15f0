// A run given a shallower run's checked plan goes on from it: it constructs nothing anew,
// places what the plan left out with every mandatory rule held, and leaves the plan as it was
// where no repair can place the rest.

#include "application/planning/engine/incremental_planner.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Class k1's twelve lessons with t1, each its own subject, and no empty lesson inside its
// students' day; the first ten stand on Monday's and Tuesday's first five lessons.
class ContinuedRunTest : public ::testing::Test {
 protected:
  ContinuedRunTest() {
    for (int index = 0; index < 12; ++index) {
      const QString id = QStringLiteral("a%1").arg(index, 2, 10, QChar(u'0'));
      const QString subject = u"s-"_qs + id;
      testing::put(school.project.subjects, NamedEntity{.id = subject, .name = subject.toUpper(), .code = subject});
      school.add_card(id, {.teacher = "t1", .class_id = "k1", .subject = subject});
      ids.push_back(id);
      if (index < 10) school.place(id, index < 5 ? "d1" : "d2", QStringLiteral("l%1").arg(index % 5 + 1));
    }
    school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory", {{"max_gaps_per_day", 0}});
  }

  // The workspace's placements as the plan a shallower run handed on.
  static std::vector<PlannedAssignment> plan_of(const PlanningWorkspace& workspace) {
    std::vector<PlannedAssignment> plan;
    for (const Placement& placement : workspace.ordered_placements()) {
      plan.push_back({.lesson_id = placement.lesson_card_id,
                      .profile_id = "p",
                      .target = *workspace.grid("p").start_cell(placement),
                      .status = "allowed"});
    }
    return plan;
  }

  BatchSchool school;
  QStringList ids;
};

TEST_F(ContinuedRunTest, ARunGoesOnFromTheGivenPlanAndPlacesWhatItLeftOut) {
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(),
                                      {.improve_quality = false, .starting_assignments = plan_of(workspace)});
  const IncrementalPlanOutcome outcome = planner.run(ids);

  EXPECT_EQ(outcome.explored_targets, 0) << "no card was constructed anew";
  EXPECT_EQ(outcome.assignments.size(), 12u);
  EXPECT_TRUE(outcome.deferrals.empty());
  EXPECT_EQ(workspace.project().placements.size(), 12u);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

TEST_F(ContinuedRunTest, ACardThatNoRepairCanPlaceLeavesTheGivenPlanAsItWas) {
  // Both left-over lessons stand on Wednesday; a thirteenth lesson has a teacher who is away
  // the whole week.
  school.place("a10", "d3", "l1");
  school.place("a11", "d3", "l2");
  testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  testing::put(school.project.subjects, NamedEntity{.id = "s-z", .name = "S-Z", .code = "s-z"});
  school.add_card("z", {.teacher = "t3", .class_id = "k1", .subject = "s-z"});
  for (int weekday = 1; weekday <= 5; ++weekday) {
    school.add_rule(QStringLiteral("away-%1").arg(weekday), "teacher_unavailable_time", {.teachers = {"t3"}},
                    "mandatory", {{"weekday", weekday}, {"start_time", "07:00"}, {"end_time", "16:00"}});
  }
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  const std::vector<PlannedAssignment> plan = plan_of(workspace);
  const OrderedMap<QString, Placement> before = workspace.placements();
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(),
                                      {.improve_quality = false, .starting_assignments = plan});
  const IncrementalPlanOutcome outcome = planner.run(ids + QStringList{"z"});

  EXPECT_EQ(outcome.assignments, plan);
  ASSERT_EQ(outcome.deferrals.size(), 1u);
  EXPECT_EQ(outcome.deferrals.front().lesson_id, "z");
  ASSERT_EQ(workspace.project().placements.size(), before.size());
  for (const auto& [id, placement] : before) {
    const Placement& now = workspace.project().placements.at(id);
    EXPECT_EQ(now.teaching_day_id, placement.teaching_day_id) << id.toStdString();
    EXPECT_EQ(now.bell_period_id, placement.bell_period_id) << id.toStdString();
  }
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

}  // namespace
}  // namespace zorvek
