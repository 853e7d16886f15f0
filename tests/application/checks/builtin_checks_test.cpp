/*
 * Each test builds a small school, runs the checks on it and compares the findings as short text
 * lines, so a failure shows which type, ids and cards were off. Most tests go through builtins_of,
 * which runs the built-in checks alone; full_check_errors runs the whole service, and the last
 * test calls the student conflict checks directly. Projects are edited between two runs, and a
 * fresh DetachedChecks is built for the later run. Expected lists are ordered, so the tests also
 * fix the order in which findings come out.
 */
#include "tests/application/checks/check_fixture.h"
#include "tests/application/checks/detached_checks.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

// Joins type, affected ids and card ids with single spaces and keeps the order of the issues. A
// finding without cards therefore ends in a space, as in "student_conflict_group_invalid g,missing
// ", and expected texts must keep that space.
QStringList summary(const std::vector<CheckIssue>& issues) {
  QStringList lines;
  for (const CheckIssue& issue : issues) {
    lines << issue.check_type + u' ' + issue.affected_ids.join(u',') + u' ' + issue.lesson_card_ids.join(u',');
  }
  return lines;
}

// The facts are derived from the same owner project that is handed to the check, so the placements
// and the cards they refer to cannot come from two different states.
std::vector<CheckIssue> builtins_of(const ProjectAggregate& project) {
  DetachedChecks checks(project, 1);
  const std::vector<PlacementFact> facts = placement_facts(checks.owner.project());
  return checks.service.builtin_checks().builtins(checks.owner.project(), facts);
}

class BuiltinChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    school.add_group("g", "Angol A");
    school.add_group("h", "Angol B");
  }
  CheckProject school;
};

TEST_F(BuiltinChecksTest, ATeacherInTwoLessonsCollidesUnlessTheWeeksDiffer) {
  school.add_card("a", {.room = "r1", .week_mode = "A"});
  school.add_card("b", {.class_id = "k2", .room = "r2", .week_mode = "B"});
  // The class may be added after the card that names it: the fixture stores ids without looking
  // them up, and the check runs only later.
  school.add_class("k2");
  school.place("a", "d1", "l1");
  school.place("b", "d1", "l1");
  EXPECT_TRUE(builtins_of(school.project).empty());
  // Card a stays in week A. Once b runs every week the two meet in week A, so teacher t1 is in two
  // lessons at d1, l1. Rooms and classes differ, which leaves the teacher as the only collision.
  school.project.lesson_cards.mutable_at("b").week_mode = "every";
  EXPECT_EQ(summary(builtins_of(school.project)), QStringList{"teacher_time_overlap t1 a,b"});
}

TEST_F(BuiltinChecksTest, AParallelUnitMayShareRoomsAndClassesButNotTwoRoomsForOneTeacher) {
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  struct Case {
    const char* name;
    std::optional<QString> g_room;
    std::optional<QString> h_room;
    QString h_teacher;
    QStringList expected;
  };
  // Card gc is taught by t1 in every case, so an h_teacher of "t1" means one teacher for both
  // halves. A missing room does not count as a second room: r1 beside no room passes, and only r1
  // beside r2 puts t1 in two places at once.
  const std::vector<Case> cases{
      {"same room, own teachers", QString("r1"), QString("r1"), "t2", {}},
      {"one teacher, one room", QString("r1"), QString("r1"), "t1", {}},
      {"one teacher, one card without room", QString("r1"), std::nullopt, "t1", {}},
      {"one teacher, two rooms", QString("r1"), QString("r2"), "t1", {"teacher_time_overlap t1 gc,hc"}},
  };
  for (const Case& test : cases) {
    // Each case works on its own copy, so the cards and placements of one case do not reach the
    // next and the shared school keeps only its groups and the rule.
    CheckProject copy = school;
    copy.add_card("gc", {.room = test.g_room, .group = "g"});
    copy.add_card("hc", {.teacher = test.h_teacher, .room = test.h_room, .group = "h"});
    copy.place("gc", "d2", "l3");
    copy.place("hc", "d2", "l3");
    EXPECT_EQ(summary(builtins_of(copy.project)), test.expected) << test.name;
  }
}

// The findings of a full check, each as its type and cards.
QStringList full_check_errors(const ProjectAggregate& project) {
  // Runs every check of the service, not just the built-in ones, and keeps only issues of severity
  // "error". Warnings and suggestions that this small school may raise do not disturb the
  // comparison.
  DetachedChecks checks(project, 1);
  QStringList lines;
  for (const CheckIssue& issue : checks.service.run()) {
    if (issue.severity == u"error") lines << issue.check_type + u' ' + issue.lesson_card_ids.join(u',');
  }
  return lines;
}

TEST_F(BuiltinChecksTest, ACardAddedToAParallelGroupLeavesThePlacedPairsAsTheyAre) {
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  // Builds three complete pairs, a1 with b1 on d1 up to a3 with b3 on d3. Teachers and rooms
  // differ within a pair, so nothing but the parallel rule ties the two lessons together.
  for (const char* day : {"1", "2", "3"}) {
    const QString a = QStringLiteral("a%1").arg(day);
    const QString b = QStringLiteral("b%1").arg(day);
    school.add_card(a, {.room = "r1", .group = "g"});
    school.add_card(b, {.teacher = "t2", .room = "r2", .group = "h"});
    school.place(a, QStringLiteral("d%1").arg(day), "l1");
    school.place(b, QStringLiteral("d%1").arg(day), "l1");
  }
  ASSERT_EQ(full_check_errors(school.project), QStringList{});

  // A new lesson of one group whose id sorts among the placed ones, not placed yet, and one
  // placed at another time: the timetable's pairs stay, and only the new lessons wait for a
  // partner.
  school.add_card("a1x", {.room = "r1", .group = "g"});
  // By plain id order the group would read a1, a1x, a2, a3, and a1x would take b2 as its partner,
  // breaking the pairs already placed. No error may appear, so the lessons standing side by side
  // must stay paired.
  EXPECT_EQ(full_check_errors(school.project), QStringList{});
  school.add_card("b1x", {.teacher = "t2", .room = "r2", .group = "h"});
  school.place("b1x", "d4", "l2");
  // The two wait for each other: the placed one is reported.
  EXPECT_EQ(full_check_errors(school.project), QStringList{"parallel_groups_same_time b1x"});
}

TEST_F(BuiltinChecksTest, TwoLessonsOfOneGroupAlwaysCollide) {
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  school.add_card("g1", {.group = "g"});
  school.add_card("g2", {.teacher = "t2", .group = "g"});
  school.place("g1", "d1", "l1");
  school.place("g2", "d1", "l1");
  // The parallel rule joins g with h and excuses nothing within g itself. The teachers differ, so
  // what remains is one finding for the class and one for the group, both naming the same two
  // cards.
  EXPECT_EQ(summary(builtins_of(school.project)),
            (QStringList{"class_or_group_time_overlap class:k1 g1,g2", "class_or_group_time_overlap group:g g1,g2"}));
}

// Three cards are each broken in another way and stand at different times, so no overlap finding
// mixes in. The card inactive gives two findings: one for its inactive room r2 and one for class
// kx, which has no branch and so leads to no profile.
TEST_F(BuiltinChecksTest, BrokenReferencesSlotsAndProfilesBecomeFindings) {
  school.add_card("noday", {});
  school.add_card("late", {.teacher = "t2", .duration = 2});
  school.add_card("inactive", {.class_id = "kx", .room = "r2"});
  put(school.project.classes, NamedEntity{.id = "kx", .name = "KX"});  // without a branch
  school.project.rooms.mutable_at("r2").active = false;
  school.project.placements.insert_or_assign("noday", Placement{.id = "p-noday", .lesson_card_id = "noday",
                                                                .teaching_day_id = "deleted", .bell_period_id = "l1"});
  // A lesson of two units starting in l6 would need a seventh slot, and the profile has six.
  school.place("late", "d3", "l6");
  school.place("inactive", "d4", "l1");
  const std::vector<CheckIssue> issues = builtins_of(school.project);
  EXPECT_EQ(summary(issues), (QStringList{"inactive_or_missing_required_reference noday noday",
                                          "placement_outside_active_profile_slot late late",
                                          "inactive_or_missing_required_reference inactive inactive",
                                          "invalid_profile_time_mapping kx inactive"}));
  // Index 1 is the finding of the card late, which relies on the order checked just above.
  EXPECT_EQ(issues[1].description, "Az órakártya teljes hossza nem fér el az aktív, érvényes profil-idősávokban.");
}

TEST_F(BuiltinChecksTest, AStudyHallMustComeAfterItsClassesLessonsAndLast) {
  school.add_group("nk", "Napközi");
  // The hall keeps the default subject and class and has no rule of its own; its group and its
  // teacher are what set it apart from the ordinary lessons.
  school.add_card("hall", {.teacher = "t2", .group = "nk"});
  school.add_card("lesson", {});
  school.place("lesson", "d1", "l1");
  school.place("hall", "d1", "l2");
  EXPECT_TRUE(builtins_of(school.project).empty());
  school.add_card("after", {});
  // The day now reads lesson in l1, hall in l2, after in l3, so the class still has a lesson once
  // the study hall has begun.
  school.place("after", "d1", "l3");
  EXPECT_EQ(summary(builtins_of(school.project)), QStringList{"terminal_activity_not_last class:k1 after,hall"});
  // Placing the card again moves it, because placements are keyed by card id. On d2 class k1 has
  // no lesson before the hall, so the finding changes from "not last" to "before source".
  school.place("hall", "d2", "l2");
  const QStringList alone = summary(builtins_of(school.project));
  EXPECT_EQ(alone, QStringList{"terminal_activity_before_source k1 hall"});
}

TEST_F(BuiltinChecksTest, ConflictGroupsAreValidatedAndKeptApartPerWeek) {
  school.add_rule("bad", "student_conflict_groups_not_same_time", {.groups = {"g", "missing"}});
  // With only one group this rule would be too small to be valid, but it is inactive and must give
  // no finding. Only the rule bad may be reported as invalid.
  school.add_rule("off", "student_conflict_groups_not_same_time", {.groups = {"g"}}).active = false;
  school.add_rule("con", "student_conflict_groups_not_same_time", {.groups = {"g", "h"}});
  school.add_card("gc", {.group = "g"});
  school.add_card("hc", {.teacher = "t2", .group = "h", .week_mode = "A"});
  school.place("gc", "d1", "l1");
  school.place("hc", "d1", "l1");
  DetachedChecks checks(school.project, 1);
  const ProjectAggregate& checked = checks.owner.project();
  const std::vector<CheckIssue> issues =
      checks.service.student_conflict_checks().student_conflict_group_issues(checked, placement_facts(checked));
  EXPECT_EQ(summary(issues), (QStringList{"student_conflict_group_invalid g,missing ",
                                          "student_conflict_group_overlap g,h gc,hc"}));
  // One rule can be invalid for two reasons at once: the id "missing" names no group, and without
  // it g is the only member left.
  EXPECT_EQ(StudentConflictChecks::student_conflict_invalid_reasons(checked, checked.timetable_rules.at("bad")),
            (QStringList{"fewer_than_two_active_members", "orphan_target"}));
  // Lessons gc and hc now share both weeks instead of week A alone, and two overlap findings are
  // expected in place of one. The added parallel rule demands the same time that the rule con
  // forbids, which is a contradiction of its own and does not silence the overlaps.
  school.project.lesson_cards.mutable_at("hc").week_mode = "every";
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  DetachedChecks both(school.project, 1);
  const ProjectAggregate& both_checked = both.owner.project();
  QStringList types;
  for (const CheckIssue& issue :
       both.service.student_conflict_checks().student_conflict_group_issues(both_checked, placement_facts(both_checked))) {
    types << issue.check_type;
  }
  EXPECT_EQ(types, (QStringList{"student_conflict_group_invalid", "student_conflict_group_parallel_contradiction",
                                "student_conflict_group_overlap", "student_conflict_group_overlap"}));
}

}  // namespace
}  // namespace zorvek
