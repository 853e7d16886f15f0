/*
 * Tests group placement policies from two sides: whether the allowed days and periods have room
 * for a group's lessons at all, and whether lessons already placed obey the policy. The capacity
 * functions are called directly and then through a rule. The placement cases are functions that
 * fill an empty CheckProject, which expect_rule_cases runs and compares with short outlines of the
 * findings. Fields that an outline leaves out, such as severity and weight, are checked afterwards
 * on a separate project.
 */
#include "application/checks/group_placement_policy.h"
#include "tests/application/checks/rule_test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;

QJsonObject fixed_periods(const QJsonArray& weekdays, const QJsonArray& periods, const char* week_mode = "every") {
  return {{"mode", "allowed_periods"}, {"weekdays", weekdays}, {"allowed_period_ids", periods},
          {"week_mode", week_mode}, {"buffer_periods", 0}};
}

// In this mode the end of the source classes' day decides, so the list of periods stays empty. The
// buffer is counted in periods, not in minutes.
QJsonObject after_sources(int buffer) {
  return {{"mode", "after_source_classes"}, {"weekdays", QJsonArray{1, 2, 3, 4, 5}},
          {"allowed_period_ids", QJsonArray{}}, {"week_mode", "every"}, {"buffer_periods", buffer}};
}

// Group "g" of class k1 with its own teacher t2.
void group_lesson(CheckProject& school, const QString& id, const QString& day, const QString& slot,
                  const QString& week_mode = "every", int duration = 1) {
  school.add_card(id, {.teacher = "t2", .group = "g", .week_mode = week_mode, .duration = duration});
  school.place(id, day, slot);
}

// The card id is made of class, day and slot, such as "k1d2l1", so the starts given for one day
// must differ.
void class_lessons(CheckProject& school, const QString& day, const QStringList& starts) {
  for (const QString& slot : starts) {
    school.add_card("k1" + day + slot, {});
    school.place("k1" + day + slot, day, slot);
  }
}

TEST(GroupPlacementPolicyTest, CapacityOfFixedPeriodsIsCountedPerWeek) {
  CheckProject school;
  school.add_group("g", "Szakkör");
  for (int index = 0; index < 7; ++index) school.add_card(QString("g%1").arg(index), {.teacher = "t2", .group = "g"});
  // A card whose week is still pending is counted in neither week: the need stays at 7 units
  // instead of growing to 10.
  school.add_card("pending", {.teacher = "t2", .group = "g", .week_mode = "pending", .duration = 3});

  // The unknown period and the repeated weekday add no room: three periods on two days give 6
  // places for 7 lessons. Lessons held every week need a place in both weeks, hence one gap for A
  // and one for B.
  const std::vector<GroupPlacementCapacityGap> gaps =
      group_placement_capacity_gaps(school.project, "g", {"l1", "l2", "l3", "elsewhere"}, {1, 2, 2}, "every");
  ASSERT_EQ(gaps.size(), 2U);
  EXPECT_EQ(gaps[0], (GroupPlacementCapacityGap{.profile_id = "p", .profile_name = "Nappali", .week_mode = "A",
                                                .required_units = 7, .available_units = 6}));
  EXPECT_EQ(gaps[1].week_mode, "B");
  // The gap is that of week A, but the policy holds every week, so the message speaks of every
  // week. Under a week-B policy, as in the next check, it names the week.
  EXPECT_EQ(group_placement_capacity_message(gaps[0], "every"),
            "A csoportnak minden héten 7 tanórányi hely kell, de a kijelölt napok és az „Nappali” profil periódusai "
            "csak 6 helyet adnak. Jelölj ki több napot vagy több periódust.");
  EXPECT_TRUE(group_placement_capacity_message(gaps[1], "B").startsWith(u"A csoportnak B héten 7"));
  // A fourth period gives 4 x 2 = 8 places, enough for the 7 lessons.
  EXPECT_TRUE(group_placement_capacity_gaps(school.project, "g", {"l1", "l2", "l3", "l4"}, {1, 2}, "A").empty());

  // Only a mandatory rule refuses the shortage, once, as an error without weight.
  for (const auto& [level, expected] : {std::pair{"mandatory", QStringList{"group_placement_capacity_insufficient:1:g"}},
                                        std::pair{"recommended", QStringList{}}}) {
    school.add_rule("r", "group_placement_policy", {.groups = {"g"}}, level,
                    fixed_periods({1, 2}, {"l1", "l2", "l3"}));
    // None of the cards is placed, so the finding comes from the capacity alone. The gaps of weeks
    // A and B are merged into one finding.
    const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
    EXPECT_EQ(testing::outline(found), expected) << level;
    if (!found.empty()) {
      EXPECT_EQ(found[0].severity, "error");
      EXPECT_EQ(found[0].quality_penalty, 0);
      EXPECT_TRUE(found[0].description.contains(u"minden héten 7 tanórányi hely"));
    }
  }
}

TEST(GroupPlacementPolicyTest, PlacedLessonsAgainstFixedPeriods) {
  const auto policy = [](const char* day, const char* slot, const char* week_mode, int duration) {
    // The returned function runs after policy() has returned, so it must capture the arguments by
    // value.
    return [=](CheckProject& school) {
      school.add_group("g", "Szakkör");
      school.add_rule("r", "group_placement_policy", {.groups = {"g"}}, "recommended",
                      fixed_periods({1, 2}, {"l1", "l2", "l3"}, "A"))
          .priority = 400;
      group_lesson(school, "lesson", day, slot, week_mode, duration);
    };
  };
  // A double from l2 fills l2 and l3, both allowed, while one from l3 runs on into l4. An
  // every-week lesson also takes place in week A and is therefore judged by the week-A policy. The
  // week-B lesson has both a wrong day and a wrong period, yet the policy does not apply to it.
  testing::expect_rule_cases({
      {"inside the periods", policy("d1", "l2", "every", 2), {}},
      {"the second slot of a double outside", policy("d1", "l3", "every", 2), {"group_placement_period_violation:1:g"}},
      {"a day outside the policy", policy("d3", "l1", "A", 1), {"group_placement_day_violation:1:g"}},
      {"a week-B lesson under a week-A policy", policy("d3", "l6", "B", 1), {}},
  });
  CheckProject school;
  policy("d3", "l1", "every", 1)(school);
  const CheckIssue found = testing::rule_findings(school.project, "r").at(0);
  EXPECT_EQ(found.severity, "warning");
  // With the rule's priority of 400 the weight is 600, and this one finding carries all of it as
  // its penalty.
  EXPECT_EQ(found.effective_weight, 600);
  EXPECT_EQ(found.quality_penalty, 600);
}

TEST(GroupPlacementPolicyTest, LessonsAfterTheSourceClasses) {
  // Class k1 ends with l3 (10:35) on Tuesday.
  const auto after = [](int buffer, const char* slot, const QStringList& class_day = {"l1", "l2", "l3"}) {
    return [=](CheckProject& school) {
      school.add_group("g", "Napközi");
      school.add_rule("r", "group_placement_policy", {.groups = {"g"}}, "mandatory", after_sources(buffer));
      class_lessons(school, "d2", class_day);
      group_lesson(school, "lesson", "d2", slot);
    };
  };
  // With the class ending at l3 the first free slot is l4, and a buffer of one moves it to l5. The
  // number in the outline is how many slots too early the lesson starts: l3 without a buffer and
  // l4 with one are both 1 short.
  testing::expect_rule_cases({
      {"the first slot after the sources", after(0, "l4"), {}},
      {"a slot earlier", after(0, "l3"), {"group_before_source_classes_finished:1:g"}},
      {"a buffer of one period", after(1, "l4"), {"group_before_source_classes_finished:1:g"}},
      {"a buffer of one period kept", after(1, "l5"), {}},
      // Six slots plus the buffer, less the position of l6.
      {"no slot left for the buffer", after(1, "l6", {"l1", "l2", "l3", "l4", "l5"}),
       {"group_before_source_classes_finished:2:g"}},
      {"an unplaced ordinary lesson of a source class",
       [&after](CheckProject& school) {
         // The lesson at l5 is late enough by itself, so the finding is due only to the unplaced
         // card: the end of the class's day is not certain until all its lessons have a place.
         after(0, "l5")(school);
         school.add_card("unplaced", {});
       },
       {"group_source_schedule_incomplete:1:g"}},
      {"a source class without lessons that day",
       [](CheckProject& school) {
         school.add_group("g", "Napközi");
         school.add_rule("r", "group_placement_policy", {.groups = {"g"}}, "mandatory", after_sources(0));
         // The class has its lesson on d2 and the group on d5. With no source lesson that day
         // there is no end to compare with, and this gets a finding of its own instead of passing.
         class_lessons(school, "d2", {"l1"});
         group_lesson(school, "lesson", "d5", "l5");
       },
       {"group_source_day_empty:1:g"}},
  });
  CheckProject school;
  // The class fills l1 to l5 and the buffer takes l6, so no slot of the day is left. Counting l6
  // as position 5 from zero, 6 + 1 - 5 gives the 2 in the outline above.
  after(1, "l6", {"l1", "l2", "l3", "l4", "l5"})(school);
  const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].severity, "error");
  // A mandatory rule's finding is an error and carries no weight, unlike the recommended policy's
  // 600 in the test before.
  EXPECT_EQ(found[0].effective_weight, 0);
}

}  // namespace
}  // namespace zorvek
