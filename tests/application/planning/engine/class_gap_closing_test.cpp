// The closing of students' days before the authoritative check: a walk that finds nothing
// better ends it, and the plan stays as it was.

#include "application/checks/check_service.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/mending_rounds.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/engine/placed_records.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <tuple>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Class k1 has a hole on Monday between a (t1, first lesson) and b (t2, third lesson), and
// neither teacher may teach at any other time, so no move closes it.
TEST(ClassGapClosingTest, AClosingThatFindsNothingBetterTriesOnceAndLeavesThePlanAsItWas) {
  BatchSchool school;
  school.add_card("a", {.teacher = "t1", .class_id = "k1"});
  school.add_card("b", {.teacher = "t2", .class_id = "k1"});
  school.place("a", "d1", "l1");
  school.place("b", "d1", "l3");
  school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory", {{"max_gaps_per_day", 0}});
  const std::vector<std::tuple<QString, int, QString, QString>> closed{
      {"t1", 1, "08:45", "16:00"}, {"t2", 1, "07:00", "09:50"}, {"t2", 1, "10:35", "16:00"}};
  int count = 0;
  const auto close = [&](const QString& teacher, int weekday, const QString& from, const QString& to) {
    school.add_rule(QStringLiteral("closed-%1").arg(++count), "teacher_unavailable_time", {.teachers = {teacher}},
                    "mandatory", {{"weekday", weekday}, {"start_time", from}, {"end_time", to}});
  };
  for (const auto& [teacher, weekday, from, to] : closed) close(teacher, weekday, from, to);
  for (int weekday = 2; weekday <= 5; ++weekday) {
    for (const QString teacher : {"t1", "t2"}) close(teacher, weekday, "07:00", "16:00");
  }
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  std::vector<PlannedAssignment> assignments = testing::placed_records(workspace);
  const std::vector<PlannedAssignment> records = assignments;
  const OrderedMap<QString, Placement> before = workspace.placements();
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal());
  const DepthPipeline& pipeline = depth_pipeline(PlanningDepth::Normal);
  MendingRounds(planner, pipeline.mending, pipeline.ejection).close_whole_plan_rules({"a", "b"}, assignments, 2);

  EXPECT_EQ(planner.lns_neighborhoods, 1) << "one walk, not one per try";
  EXPECT_EQ(assignments, records);
  ASSERT_EQ(workspace.placements().size(), before.size());
  for (const auto& [id, placement] : before) {
    const Placement& now = workspace.project().placements.at(id);
    EXPECT_EQ(std::tie(now.teaching_day_id, now.bell_period_id),
              std::tie(placement.teaching_day_id, placement.bell_period_id))
        << qPrintable(id);
  }
  const PlacementPreview plan = workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements());
  ASSERT_EQ(plan.errors.size(), 1u);
  EXPECT_EQ(plan.errors.front().check_type, "class_daily_gaps_max");
}

}  // namespace
}  // namespace zorvek
