/*
 * Checks which rules the constraint planners would replace and which they would create for
 * teachers, classes, groups, subjects and rooms. A plan lists the editor's own rules in before and
 * their successors in after, and nothing is written; where a test needs a second plan on top of
 * the first, it stores the first by hand. Ownership decides most results: a rule belongs to an
 * editor only when it carries that editor's note and targets a single entity. Rules made elsewhere
 * or shared between entities must stay out of before, since whatever is in before gets replaced.
 */
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/managed_rule_claims.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::LiveProject;
using testing::refusal;

// The rich project with the planned after rules of a plan stored in place of its before rules.
void store(ProjectAggregate& project, const QList<TimetableRule>& before, const QList<TimetableRule>& after) {
  // Erasing has to come first: a rule that keeps its id is in both lists, and the opposite order
  // would delete the version just stored. This writes straight into the project without a commit
  // or its checks.
  for (const TimetableRule& rule : before) project.timetable_rules.erase(rule.id);
  for (const TimetableRule& rule : after) project.timetable_rules.insert_or_assign(rule.id, rule);
}

class EntityConstraintPlannerTest : public ::testing::Test {
 protected:
  LiveProject live;
  // Read access is enough here because the planners only return plans.
  RuleReadService rules{live.owner};
  EntityConstraintPlanner planner{rules};
};

TEST_F(EntityConstraintPlannerTest, ATeacherLimitChangeIsANewRuleAndAnUnchangedSaveChangesNothing) {
  const TeacherConstraintsPlan first = planner.plan_teacher_constraints(
      {"t2", "t2"}, {.daily_max = 6, .unavailable_intervals = {{"pr1", {{1, "08:00", "10:00", "Hétfő reggel"}}}}});
  // The teacher is named twice but planned once, so there are two rules, one per constraint, and
  // not four.
  ASSERT_EQ(first.teacher_ids, QStringList{"t2"});
  ASSERT_EQ(first.after.size(), 2);
  EXPECT_TRUE(first.before.isEmpty());
  store(live.owner.live_project(), first.before, first.after);
  // The order of the rules in after is not fixed by this test, so the daily maximum is picked by
  // its type.
  const TimetableRule& daily = first.after.at(0).rule_type == "teacher_daily_max" ? first.after.at(0) : first.after.at(1);
  EXPECT_EQ(daily.name, "Nagy Béla – napi maximum");
  // The note is more than a remark: it is the marker by which the editor recognises its own rules
  // later.
  EXPECT_EQ(daily.notes, "Tanári elérhetőség szerkesztő");
  EXPECT_EQ(daily.priority, 50);

  // Only the label of the interval differs from the stored one. Day and times are the same, so
  // this must not count as a change.
  const TeacherConstraintsPlan same = planner.plan_teacher_constraints(
      {"t2"}, {.daily_max = 6, .unavailable_intervals = {{"pr1", {{1, "08:00", "10:00", "más címke"}}}}});
  EXPECT_FALSE(same.changed());

  const TeacherConstraintsPlan raised = planner.plan_teacher_constraints(
      {"t2"}, {.daily_max = 7, .unavailable_intervals = {{"pr1", {{1, "08:00", "10:00", "Hétfő reggel"}}}}});
  ASSERT_TRUE(raised.changed());
  QStringList before_ids;
  for (const TimetableRule& rule : raised.before) before_ids << rule.id;
  for (const TimetableRule& rule : raised.after) {
    if (rule.rule_type == "teacher_daily_max") {
      // A changed teacher limit becomes a new rule with a new id, whereas the untouched
      // unavailability goes through under its old id. Class limits behave differently and keep
      // theirs.
      EXPECT_FALSE(before_ids.contains(rule.id));
      EXPECT_EQ(rule.config.value("max_lessons_per_day").toInt(), 7);
    } else {
      EXPECT_TRUE(before_ids.contains(rule.id)) << "the unavailability keeps its id";
    }
  }
}

TEST_F(EntityConstraintPlannerTest, AnEditorClaimsOnlyRulesWithItsOwnMarker) {
  // rule1 is a daily maximum of t1 made on the rules page: the teacher editor leaves it alone.
  const TeacherConstraintsPlan plan = planner.plan_teacher_constraints({"t1"}, {.daily_max = 5});
  EXPECT_TRUE(plan.before.isEmpty());
  // With false only the editor's own rules are returned, so rule1 is missing; the default also
  // lists rules made elsewhere.
  EXPECT_EQ(planner.teacher_constraint_rules("t1", false).size(), 0);
  EXPECT_EQ(planner.teacher_constraint_rules("t1").size(), 1);

  TimetableRule typed = live.service.project().timetable_rules.at("rule1");
  typed.notes = TEACHER_CONSTRAINT_EDITOR_NOTE.toString();
  // Adding the note alone makes rule1 count as the editor's own, since it already targets just t1.
  EXPECT_TRUE(is_managed_teacher_rule(typed, "t1"));
  typed.targets.teachers = {"t1", "t2"};
  EXPECT_FALSE(is_managed_teacher_rule(typed, "t1")) << "a rule of two teachers is shared";
  TimetableRule unavailable{.rule_type = "teacher_unavailable_time", .targets = {.teachers = {"t1"}, .schedule_profiles = {"pr1", "pr2"}},
                            .notes = TEACHER_CONSTRAINT_EDITOR_NOTE.toString()};
  // An unavailability that spans two schedule profiles is not claimed, because the editor plans
  // its intervals per profile; narrowed to pr1 it is claimed.
  EXPECT_FALSE(is_managed_teacher_rule(unavailable, "t1"));
  unavailable.targets.schedule_profiles = {"pr1"};
  EXPECT_TRUE(is_managed_teacher_rule(unavailable, "t1"));
}

TEST_F(EntityConstraintPlannerTest, AClassLimitKeepsItsIdAndInactiveOwnRulesAreInBefore) {
  const EntityConstraintsPlan first = planner.plan_class_constraints(
      "k1", {.unavailable_intervals = {{"pr1", {{5, "12:00", "14:00", "Péntek"}}}}, .daily_max = 6});
  store(live.owner.live_project(), first.before, first.after);
  // The result is dereferenced unchecked, so the first plan must already be stored; the copy keeps
  // the id for the comparison below.
  const TimetableRule daily = *planner.class_constraint_rule("k1");
  EXPECT_EQ(daily.name, "9.A – napi tanóramaximum");
  for (const TimetableRule& rule : first.after) {
    if (rule.rule_type == "teacher_unavailable_time") {
      // The plan leaves the terminal-activities setting at its default, and a class is then
      // blocked for ordinary lessons only.
      EXPECT_EQ(rule.config.value("applies_to"), "ordinary_lessons");
    }
  }
  live.owner.live_project().timetable_rules.mutable_at(daily.id).active = false;

  const EntityConstraintsPlan raised = planner.plan_class_constraints(
      "k1", {.unavailable_intervals = {{"pr1", {{5, "12:00", "14:00", "Péntek"}}}}, .daily_max = 7});
  // Two rules are claimed: the unchanged unavailability and the daily maximum that was just
  // switched off. If the inactive one were left out, the new limit would be stored beside it.
  ASSERT_EQ(raised.before.size(), 2) << "the inactive daily maximum is claimed too";
  bool found = false;
  for (const TimetableRule& rule : raised.after) {
    // Other rule types are skipped, so the found flag is needed: without it the loop would pass
    // even if after held no daily maximum.
    if (rule.rule_type != "class_daily_max") continue;
    found = true;
    // Saving a new value, 7 instead of 6, reuses the id and switches the rule back on.
    EXPECT_EQ(rule.id, daily.id);
    EXPECT_TRUE(rule.active);
  }
  EXPECT_TRUE(found);
}

TEST_F(EntityConstraintPlannerTest, GroupAvailabilityCoversAllActivitiesAndHasNoDailyMaximum) {
  // The terminal-activities setting is false here on purpose: for a group the unavailability must
  // still cover all activities, unlike for a class.
  const EntityConstraintsPlan plan = planner.plan_target_constraints(
      "group", "g1", {.unavailable_intervals = {{"pr1", {{2, "08:00", "09:00", "Kedd"}}}},
                      .availability_includes_terminal_activities = false,
                      .latest_period_ids = {{"pr1", QString("l5")}}});
  EXPECT_EQ(plan.entity_kind, "group_settings");
  // One rule comes from the blocked interval and one from the latest period. A daily maximum for a
  // group is refused, as the table of refusals below shows.
  ASSERT_EQ(plan.after.size(), 2);
  for (const TimetableRule& rule : plan.after) {
    EXPECT_EQ(rule.notes, "Csoportórarend-szerkesztő");
    if (rule.rule_type == "teacher_unavailable_time") {
      EXPECT_EQ(rule.config.value("applies_to"), "all_activities");
    }
  }
}

TEST_F(EntityConstraintPlannerTest, RefusalsOfThePlanners) {
  using Call = std::function<void()>;
  // The numbers sit just past their limits: 25 lessons against 24, 8 days against 7, and a minimum
  // of 4 above a maximum of 3. An unknown profile is refused even with an empty interval list, so
  // the profile is checked by itself. A time band needs both ends, and an interval from 10:00 to
  // 09:00 runs backwards.
  const std::vector<std::pair<Call, const char*>> cases{
      {[&] { planner.plan_teacher_constraints({}, {}); }, "Legalább egy tanárt ki kell választani."},
      {[&] { planner.plan_teacher_constraints({"nobody"}, {}); }, "A kiválasztott tanár nem található."},
      {[&] { planner.plan_teacher_constraints({"t1"}, {.daily_max = 25}); }, "A napi maximum 1 és 24 óra között lehet."},
      {[&] { planner.plan_teacher_constraints({"t1"}, {.max_days_per_week = 8}); },
       "A heti tanítási nap maximum értéke 1 és 7 között lehet."},
      {[&] { planner.plan_teacher_constraints({"t1"}, {.daily_max = 3, .daily_min = 4}); },
       "A napi minimum nem lehet nagyobb a napi maximumnál."},
      {[&] { planner.plan_teacher_constraints({"t1"}, {.unavailable_intervals = {{"nope", {}}}}); },
       "Az órarendi profil nem található."},
      {[&] { planner.plan_target_constraints("room", "r1", {}); }, "Ismeretlen órarendi célpont."},
      {[&] { planner.plan_target_constraints("group", "g1", {.daily_max = 5}); },
       "A csoport napi maximuma a forrásosztályok terheléséből adódik."},
      {[&] { planner.plan_target_constraints("class", "nope", {}); }, "A kiválasztott órarendi célpont nem található."},
      {[&] { planner.plan_class_constraints("k1", {.quality_requirement_level = "strong"}); }, "Ismeretlen szabályerősség."},
      {[&] { planner.plan_class_constraints("k1", {.latest_period_ids = {{"pr1", QString("m1")}}}); },
       "A kijelölt tanóra nem tartozik az órarendi profilhoz."},
      {[&] { planner.plan_subject_constraints("sub1", {.earliest_time = QString("08:00")}); },
       "Az idősáv kezdetét és végét együtt add meg."},
      {[&] { planner.plan_subject_constraints("sub1", {.arrangement = "required"}); },
       "Legalább egy érintett osztályt vagy csoportot válassz."},
      {[&] { planner.plan_subject_constraints("sub1", {.class_ids = {"k1"}, .arrangement = "sometimes"}); },
       "Ismeretlen tantárgyi óraelrendezés."},
      {[&] { planner.plan_room_constraints("nope", {}); }, "A kiválasztott terem nem található."},
      {[&] { planner.plan_room_constraints("r1", {{"pr1", {{1, "10:00", "09:00", "rossz"}}}}); },
       "A tiltott időszak kezdete előzze meg a végét."},
  };
  for (const auto& [call, message] : cases) EXPECT_EQ(refusal(call), message);
}

TEST_F(EntityConstraintPlannerTest, ASubjectArrangementChangeReplacesTheRuleType) {
  const EntityConstraintsPlan required =
      planner.plan_subject_constraints("sub1", {.class_ids = {"k2", "k1"}, .arrangement = "required", .block_size = 3});
  ASSERT_EQ(required.after.size(), 1);
  EXPECT_EQ(required.after.front().name, "Matematika – 3 egymást követő óra");
  // Classes given as k2, k1 are stored sorted, so the order of selection does not make a
  // difference to the rule.
  EXPECT_EQ(required.after.front().targets.classes, (QStringList{"k1", "k2"}));
  store(live.owner.live_project(), required.before, required.after);

  const EntityConstraintsPlan avoid =
      planner.plan_subject_constraints("sub1", {.class_ids = {"k1", "k2"}, .arrangement = "avoid"});
  ASSERT_EQ(avoid.after.size(), 1);
  EXPECT_EQ(avoid.after.front().rule_type, "consecutive_lessons_avoid");
  // A different arrangement means a different rule type, so the rule is replaced under a new id
  // and not changed in place, even though the subject and classes are the same.
  EXPECT_NE(avoid.after.front().id, required.after.front().id);
  // Without an arrangement no rule is planned, so the block rule stored above is not carried over.
  EXPECT_TRUE(planner.plan_subject_constraints("sub1", {}).after.isEmpty());
}

// The availability editors list only active rules: saving one, changed or not, must leave the
// own rules the user switched off in place.
TEST_F(EntityConstraintPlannerTest, AnOwnRuleSwitchedOffSurvivesTheAvailabilityEditorsSaves) {
  const EntityConstraintsPlan first = planner.plan_room_constraints(
      "r1", {{"pr1", {{1, "08:00", "09:00", "Hétfő"}, {2, "08:00", "09:00", "Kedd"}}}});
  store(live.owner.live_project(), first.before, first.after);
  QString switched_off;
  for (const TimetableRule& rule : first.after) {
    // Each blocked day became a rule of its own, so the one for Tuesday (weekday 2) can be
    // switched off while Monday stays active.
    if (rule.config.value("weekday").toInt() == 2) switched_off = rule.id;
  }
  live.owner.live_project().timetable_rules.mutable_at(switched_off).active = false;
  const TimetableRule kept = live.owner.live_project().timetable_rules.at(switched_off);

  // The editor shows active rules only, so its save holds Monday alone. The absent Tuesday must
  // not be read as a deletion.
  const EntityConstraintsPlan unchanged = planner.plan_room_constraints("r1", {{"pr1", {{1, "08:00", "09:00", "Hétfő"}}}});
  EXPECT_EQ(unchanged.after, unchanged.before);
  const EntityConstraintsPlan changed = planner.plan_room_constraints("r1", {{"pr1", {{3, "10:00", "11:00", "Szerda"}}}});
  EXPECT_TRUE(std::find(changed.after.begin(), changed.after.end(), kept) != changed.after.end());
  // The two rules are the new Wednesday one and the switched-off Tuesday one; the active Monday
  // rule is gone because the save no longer contains it.
  EXPECT_EQ(changed.after.size(), 2);

  const TeacherConstraintsPlan teacher = planner.plan_teacher_constraints({"t1"}, {.daily_max = 5});
  store(live.owner.live_project(), teacher.before, teacher.after);
  live.owner.live_project().timetable_rules.mutable_at(teacher.after.front().id).active = false;
  const TimetableRule limit = live.owner.live_project().timetable_rules.at(teacher.after.front().id);
  // Empty values would remove an active limit, but this one is switched off and therefore has to
  // reappear in after unchanged.
  const TeacherConstraintsPlan cleared = planner.plan_teacher_constraints({"t1"}, {});
  EXPECT_TRUE(std::find(cleared.after.begin(), cleared.after.end(), limit) != cleared.after.end());
}

TEST_F(EntityConstraintPlannerTest, ARoomRuleOfTwoRoomsIsSharedAndNeverReplaced) {
  const EntityConstraintsPlan plan = planner.plan_room_constraints("r1", {{"pr1", {{3, "08:00", "12:00", "Szerda"}}}});
  ASSERT_EQ(plan.after.size(), 1);
  EXPECT_EQ(plan.after.front().name, "101-es terem – Szerda nem használható");
  TimetableRule shared = plan.after.front();
  // The copy needs its own id, as the map is keyed by it. The planned rule itself is never stored,
  // so the shared one is the only rule of this room in the project.
  shared.id = "shared";
  shared.targets.rooms = {"r1", "r2"};
  live.owner.live_project().timetable_rules.insert_or_assign(shared.id, shared);
  // Clearing r1 must not claim the shared rule, because replacing it would also change r2. It
  // still appears in the room's list, so the user can see what applies.
  EXPECT_TRUE(planner.plan_room_constraints("r1", {}).before.isEmpty());
  EXPECT_EQ(planner.room_constraint_rules("r1").size(), 1);
}

}  // namespace
}  // namespace zorvek
