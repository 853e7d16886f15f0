/*
 * Checks a room rule that demands a minimum number of weekly lessons in a room, counted separately
 * for each class and week. The helpers build a school with two classes and one such rule, then add
 * physics cards that are placed or left unplaced; the first test evaluates the rule on these
 * variations and compares the findings. The second test calls the functions that interpret the
 * rule directly: which cards it covers, for which classes, and which configured minimums are
 * usable.
 */
#include "application/checks/room_minimums.h"
#include "tests/application/checks/rule_test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;

// Physics of 9.A (k1) and 9.B (k2): at least two lessons a week in the laboratory, the rest
// in the laboratory or in r1.
void physics_school(CheckProject& school, const char* week_mode = "every") {
  school.add_class("k2");
  school.project.classes.mutable_at("k1").name = "9.A";
  school.project.classes.mutable_at("k2").name = "9.B";
  testing::put(school.project.subjects, NamedEntity{.id = "phys", .name = "Fizika", .code = "FIZ"});
  testing::put(school.project.rooms, Room{.id = "lab", .name = "Labor", .code = "lab"});
  // Two demands sit in one rule: lessons belong in the laboratory or r1, and at least two a week
  // in the laboratory. A case can therefore yield findings of either type.
  school.add_rule("r", "room_preference_policy", {.classes = {"k1", "k2"}, .subjects = {"phys"}, .rooms = {"lab", "r1"}},
                  "mandatory", {{"minimums_by_room", QJsonObject{{"lab", 2}}}, {"week_mode", week_mode}});
}

void physics(CheckProject& school, const QString& id, const QString& class_id, const QString& room,
             const QString& day, const QString& slot, const QString& week_mode = "every", int duration = 1) {
  school.add_card(id, {.class_id = class_id, .room = room, .subject = "phys", .week_mode = week_mode,
                       .duration = duration});
  // An empty day leaves the card unplaced, which several cases need.
  if (!day.isEmpty()) school.place(id, day, slot);
}

// Laboratory totals are one for 9.A, from a1 alone, and two for 9.B, because b1 lasts two lessons.
void standard_week(CheckProject& school) {
  physics(school, "a1", "k1", "lab", "d1", "l1");
  physics(school, "a2", "k1", "r1", "d2", "l1");
  physics(school, "a3", "k1", "r1", "d3", "l1");
  physics(school, "b1", "k2", "lab", "d1", "l3", "every", 2);
}

TEST(RoomMinimumsTest, WeeklyCountPerAudienceAndWeek) {
  testing::expect_rule_cases({
      {"9.A has one laboratory lesson in each week; 9.B's double counts two",
       [](CheckProject& school) {
         physics_school(school);
         // 9.A is one short of two. Its cards run every week, so the shortfall appears once for
         // week A and once for week B.
         standard_week(school);
       },
       {"room_weekly_minimum:1:k1,lab", "room_weekly_minimum:1:k1,lab"}},
      {"an unplaced card in scope holds the count back; room preference still judges",
       [](CheckProject& school) {
         physics_school(school);
         standard_week(school);
         // Although b2 belongs to 9.B, it silences 9.A's shortfall as well. Only b3 is judged for
         // its room, since b2 has no place yet.
         physics(school, "b2", "k2", "r2", "", "");
         physics(school, "b3", "k2", "r2", "d4", "l1");
       },
       {"room_preference_policy:1:lab,phys,r1"}},
      {"a placed card without a room holds it back too",
       [](CheckProject& school) {
         physics_school(school);
         standard_week(school);
         // The room could still turn out to be the laboratory, so the count is not final; the room
         // preference has nothing to judge either.
         physics(school, "b2", "k2", "", "d4", "l1");
       },
       {}},
      {"a week-A rule counts every-week lessons and not week-B ones",
       [](CheckProject& school) {
         physics_school(school, "A");
         // In week A, 9.A has a1 only, as a2 runs in week B: one of two. The rule looks at one
         // week, so there is one finding instead of two.
         physics(school, "a1", "k1", "lab", "d1", "l1");
         physics(school, "a2", "k1", "lab", "d2", "l1", "B");
         physics(school, "b1", "k2", "lab", "d1", "l3", "A", 2);
       },
       {"room_weekly_minimum:1:k1,lab"}},
      {"a group of both classes counts for both; a pending card counts in no week",
       [](CheckProject& school) {
         physics_school(school);
         school.add_group("both", "Fizika fakt", {"k1", "k2"});
         // One double lesson of the shared group brings both classes to two, so the pending card
         // is not needed to meet the minimum.
         school.add_card("g1", {.room = "lab", .subject = "phys", .group = "both", .duration = 2});
         school.place("g1", "d1", "l1");
         physics(school, "p1", "k1", "lab", "d2", "l1", "pending", 2);
       },
       {}},
      {"a card with planning disabled is outside the scope",
       [](CheckProject& school) {
         physics_school(school);
         standard_week(school);
         physics(school, "off", "k2", "", "", "");
         // Were planning enabled, this unplaced card would hold the count back; disabled, it
         // leaves 9.A's two findings in place.
         school.project.lesson_cards.mutable_at("off").planning_enabled = false;
       },
       {"room_weekly_minimum:1:k1,lab", "room_weekly_minimum:1:k1,lab"}},
  });
  CheckProject school;
  physics_school(school);
  standard_week(school);
  const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
  ASSERT_EQ(found.size(), 2U);
  EXPECT_EQ(found[0].description,
            "9.A A heti órái közül a Labor teremben legalább 2 óra szükséges, jelenleg 1 van.");
  // The finding names the class's lessons in the rule's scope, including those held in r1, not
  // just the one in the laboratory.
  EXPECT_EQ(found[0].lesson_card_ids, (QStringList{"a1", "a2", "a3"}));
  EXPECT_EQ(found[0].severity, "error");
}

TEST(RoomMinimumsTest, SharedMeaningOfTheRule) {
  CheckProject school;
  physics_school(school);
  school.add_group("both", "Fizika fakt", {"k1", "k2"});
  school.add_card("g1", {.subject = "phys", .group = "both"});
  school.add_card("math", {.class_id = "k2"});
  school.add_card("a1", {.subject = "phys"});
  const TimetableRule& rule = school.project.timetable_rules.at("r");
  const LessonCard& group_card = school.project.lesson_cards.at("g1");

  EXPECT_TRUE(is_weekly_room_minimum_rule(rule));
  // A card counts once for each targeted class in its audience; the card of another subject has no
  // partition at all.
  EXPECT_EQ(rule_card_partitions(school.project, rule, group_card), (QStringList{"k1", "k2"}));
  EXPECT_TRUE(rule_card_partitions(school.project, rule, school.project.lesson_cards.at("math")).isEmpty());
  // The result is not in insertion order: a1 was added last. The optional set narrows the search,
  // and "math" stays out even when the set names it.
  EXPECT_EQ(matching_card_ids(school.project, rule), (QStringList{"a1", "g1"}));
  EXPECT_EQ(matching_card_ids(school.project, rule, QSet<QString>{"g1", "math"}), QStringList{"g1"});
  EXPECT_TRUE(card_counts_in_week(group_card, "B"));
  EXPECT_EQ(room_minimum_weeks("pending"), QStringList{"pending"});

  // The rule is copied because the reference points into the project. Rooms alone describe no
  // audience, so such a rule covers no card.
  TimetableRule untargeted = rule;
  untargeted.targets = {.rooms = {"lab"}};
  EXPECT_FALSE(rule_applies_to_card(school.project, untargeted, group_card));

  TimetableRule odd = rule;
  // Only the positive whole number survives: a boolean, zero, a numeric string and a fraction are
  // dropped instead of being converted.
  odd.config = {{"minimums_by_room", QJsonObject{{"lab", 2}, {"r1", true}, {"r2", 0}, {"x", "3"}, {"y", 1.5}}}};
  EXPECT_EQ(room_minimums(odd), (QMap<QString, int>{{"lab", 2}}));
  odd.config = {};
  EXPECT_FALSE(is_weekly_room_minimum_rule(odd));
}

}  // namespace
}  // namespace zorvek
