/*
 * Applies constraint plans to a live project and checks redo, undo, stale plans and batches. The
 * planners read the current rules through the same RuleService that the appliers write with, so a
 * plan describes the project at the moment it was made. Plans for the same target therefore have
 * to be undone newest first.
 */
#include "application/editing/constraint_appliers.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/group_link_planner.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::LiveProject;

class ConstraintAppliersTest : public ::testing::Test {
 protected:
  LiveProject live;
  RuleService rules{live.owner};
  EntityConstraintPlanner planner{rules};
  GroupLinkPlanner links{rules};
};

TEST_F(ConstraintAppliersTest, RedoAndUndoReplaceExactlyWhatThePlanSaw) {
  const EntityConstraintsPlan first = planner.plan_class_constraints("k1", {.daily_max = 6});
  apply_entity_constraints(rules, first);
  // The editor's own rule is switched off meanwhile; the next plan sees it inactive.
  const QString daily = first.after.front().id;
  // Switching the rule off before the next plan puts the inactive version into that plan's before
  // state, which undo must bring back.
  rules.set_active(daily, false);
  const ProjectAggregate before = live.service.project();

  const EntityConstraintsPlan raised =
      planner.plan_class_constraints("k1", {.daily_max = 7, .daily_balance_max_difference = 2});
  apply_entity_constraints(rules, raised);
  EXPECT_TRUE(live.service.project().timetable_rules.at(daily).active);
  // The daily maximum is replaced under its own id, going from 6 to 7, so only the new balance
  // rule adds to the count.
  EXPECT_EQ(live.service.project().timetable_rules.size(), before.timetable_rules.size() + 1);
  apply_entity_constraints(rules, raised, false);
  EXPECT_EQ(live.service.project().timetable_rules, before.timetable_rules) << "undo brings the inactive rule back";
}

TEST_F(ConstraintAppliersTest, AStalePlanIsRefusedAndChangesNothing) {
  const TeacherConstraintsPlan plan = planner.plan_teacher_constraints({"t2"}, {.daily_max = 5});
  apply_teacher_constraints(rules, plan);
  const TeacherConstraintsPlan newer = planner.plan_teacher_constraints({"t2"}, {.daily_max = 4});
  apply_teacher_constraints(rules, newer);
  // The stored limit is now 4 from the newer plan, while this undo expects its own 5. Undoing the
  // newer plan first restores the 5, and then this one can be undone as well.
  live.expect_refused([&] { apply_teacher_constraints(rules, plan, false); },
                      "A szerkesztett korlátozó szabályok időközben megváltoztak.");
  apply_teacher_constraints(rules, newer, false);
  apply_teacher_constraints(rules, plan, false);
  EXPECT_TRUE(planner.teacher_constraint_rules("t2", false).isEmpty());
  // A rule made on the rules page for the same teacher is never touched.
  EXPECT_TRUE(live.service.project().timetable_rules.contains("rule1"));
}

TEST_F(ConstraintAppliersTest, ABatchIsPublishedWholeOrNotAtAll) {
  const EntityConstraintsPlan placement = links.plan_group_placement_policy(
      "g1", {.mode = QString("after_source_classes"), .requirement_level = "recommended"});
  const EntityConstraintsPlan parallel = links.plan_group_parallel_constraints("g1", {"g2"});
  // The broken plan stands second in the batch, so applying plans one at a time would already have
  // written the placement.
  EntityConstraintsPlan unknown = parallel;
  unknown.entity_kind = "teacher";
  live.expect_refused([&] { apply_entity_constraints_batch(rules, {placement, unknown}); }, "Ismeretlen órarendi korlát.");

  // A mandatory link of two groups that a mandatory conflict group keeps apart fails the commit.
  testing::put(live.owner.live_project().timetable_rules,
               TimetableRule{.id = "conflict", .name = "Ütközés", .rule_type = "student_conflict_groups_not_same_time",
                             .requirement_level = "mandatory", .targets = {.groups = {"g1", "g2"}}});
  // Both plans were made before the conflict rule was stored, so the clash shows up only at the
  // commit. The placement plan is sound by itself, as the next call shows, yet it must fall
  // together with the parallel one.
  live.expect_refused([&] { apply_entity_constraints_batch(rules, {placement, parallel}); },
                      "Ez a beállítás ellentmond egy meglévő kötelező ütközési vagy párhuzamos szabálynak.");
  apply_entity_constraints(rules, placement);
  EXPECT_TRUE(links.group_placement_rule("g1"));
}

}  // namespace
}  // namespace zorvek
