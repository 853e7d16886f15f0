/*
 * Checks three read-only calculations on timetable rules: the sentence that describes a rule, the
 * counts a draft rule would produce, and the impact of a rule change on lessons already placed.
 * The rules and check issues are built by small helpers and passed in by value, with
 * testing::rich_project() supplying the names and cards they refer to. The impact tests pass
 * issues in by hand, so they cover the filtering and grouping and not the checker that finds the
 * issues. The draft test also proves that counting leaves the open project and its revision alone.
 */
#include "application/editing/rule_change_impact.h"
#include "application/editing/rule_descriptions.h"
#include "tests/application/editing/editing_test_support.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::LiveProject;

// The rule is never stored by the helper; its callers pass it on as a draft. Without a level it is
// mandatory, which the wording of the room preference sentences depends on.
TimetableRule rule(const QString& type, const RuleTargets& targets, const QJsonObject& config = {},
                   const QString& level = "mandatory") {
  return {.id = "draft", .name = "Vázlat", .rule_type = type, .requirement_level = level, .config = config,
          .targets = targets};
}

TEST(RuleDescriptionsTest, TargetsAreNamedAsTheProjectNamesThem) {
  const ProjectAggregate project = testing::rich_project();
  struct Case {
    TimetableRule rule;
    const char* description;
  };
  // An unknown teacher is left out of the sentence, as "gone" is, but an unknown room with a
  // minimum appears under its id, as "nowhere" does. A minimum of 0 is dropped, so r1 is not
  // listed. The minimums follow the displayed names, while the usable rooms keep the order of the
  // targets: r3, then r2. A recommended room rule says "kedvelt", a mandatory one "kötelező". With
  // no targets a general phrase stands in, and with no margin configured the text says 0.
  const std::vector<Case> cases{
      {rule("teacher_daily_max", {.teachers = {"t1", "gone", "t2"}}, {{"max_lessons_per_day", 6}}),
       "Kiss Anna, Nagy Béla egy tanítási napon legfeljebb 6 órát tarthat."},
      {rule("class_daily_gaps_max", {}, {{"max_gaps_per_day", 1}}),
       "a kiválasztott körben tanórai napjában legfeljebb 1 lyukasóra lehet."},
      {rule("late_start_days_max", {.groups = {"g1"}}, {{"earliest_period_id", "l2"}, {"max_days_per_week", 2}}),
       "9.A angol 1 hetente legfeljebb 2 napon kezdjen későn."},
      {rule("teacher_unavailable_time", {.teachers = {"t3"}, .schedule_profiles = {"pr1"}},
            {{"weekday", 2}, {"start_time", "08:00"}, {"end_time", "10:00"}}),
       "Szabó Csilla a 2. tanítási napon 08:00 és 10:00 között nem taníthat."},
      {rule("teacher_unavailable_time", {.classes = {"k2"}, .schedule_profiles = {"pr1"}},
            {{"weekday", 5}, {"start_time", "12:00"}, {"end_time", "14:00"}, {"applies_to", "ordinary_lessons"}}),
       "9.B az 5. tanítási napon 12:00 és 14:00 között nem elérhető."},
      {rule("room_preference_policy", {.teachers = {"t2"}, .rooms = {"r1", "r2"}}, {}, "recommended"),
       "Nagy Béla számára 101-es terem, Fizika előadó kedvelt teremkészlet."},
      {rule("room_preference_policy", {.subjects = {"sub2"}, .rooms = {"r2"}}),
       "Fizika számára Fizika előadó kötelező teremkészlet."},
      {rule("room_preference_policy", {.classes = {"k1"}, .subjects = {"sub4"}, .rooms = {"r3", "r2"}},
            {{"minimums_by_room", QJsonObject{{"r3", 2}, {"r2", 1}, {"nowhere", 1}, {"r1", 0}}}, {"week_mode", "every"}}),
       "A Testnevelés óráinál 9.A minden kijelölt elemére külön teljesüljön a heti teremelosztás: Fizika előadó: "
       "legalább 1 óra, nowhere: legalább 1 óra, Tornaterem: legalább 2 óra. A további alkalmak a következő "
       "használható termekből választhatnak: Tornaterem, Fizika előadó."},
      {rule("group_placement_policy", {.groups = {"g2"}}, {{"mode", "after_source_classes"}}),
       "9.AB fizika a forrásosztályok utolsó rendes órája után, 0 periódus ráhagyással helyezhető el."},
      {rule("group_placement_policy", {.groups = {"g2"}}, {{"mode", "allowed_periods"}}),
       "9.AB fizika kizárólag a kijelölt órarendi periódusokban helyezhető el."},
  };
  for (const Case& test : cases) EXPECT_EQ(human_description(project, test.rule), test.description);
}

TEST(RuleDescriptionsTest, ADraftIsCountedOnACopyAndTheOpenProjectStaysAsItWas) {
  LiveProject live;
  // This has to be a copy: a reference to the open project would be compared with itself at the
  // end.
  const ProjectAggregate before = live.service.project();
  // c1 sits on Monday 08:00 in room r1.
  TimetableRule draft = rule("room_unavailable_time", {.rooms = {"r1"}, .schedule_profiles = {"pr1"}},
                             {{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "09:00"}});
  // The second number is 1 because c1 breaks the draft. Once the draft is inactive, it drops to 0.
  EXPECT_EQ(rule_impact(live.service, draft), std::make_pair(7, 1));
  draft.active = false;
  EXPECT_EQ(rule_impact(live.service, draft).second, 0);
  // The first number depends on the targets: 4 for sub1, against 7 for the room rule above.
  const TimetableRule subject_rule = rule("consecutive_lessons_avoid", {.subjects = {"sub1"}}, {{"block_size", 2}});
  EXPECT_EQ(rule_impact(live.service, subject_rule).first, 4);
  EXPECT_EQ(live.service.project(), before);
  EXPECT_EQ(live.service.domain_revision(), 0);
}

// Takes the cards before the description, unlike the order of the fields; whatever is not given
// keeps its default.
CheckIssue issue(const QString& severity, const QStringList& cards, const QString& description) {
  return {.severity = severity, .description = description, .lesson_card_ids = cards};
}

TEST(RuleChangeImpactTest, OnlyNewErrorsOnPlacedCardsMakeAnImpact) {
  ProjectAggregate project = testing::rich_project();
  // Either condition alone is too little: c1 is placed but has only a warning, and c3 has an error
  // but is not placed.
  EXPECT_FALSE(analyze_rule_change_impact(project, {issue("warning", {"c1"}, "Figyelmeztetés")}));
  EXPECT_FALSE(analyze_rule_change_impact(project, {issue("error", {"c3"}, "Nincs elhelyezve")}));

  // Of c2, c1 and c3 the unplaced c3 is dropped and the rest sorted, giving c1, c2. The two
  // "Ütközés" texts become one after trimming. "Más" concerns c3 alone, so its text is dropped as
  // well, and the warning on c4 adds nothing.
  const auto impact = analyze_rule_change_impact(
      project, {issue("error", {"c2", "c1", "c3"}, " Ütközés "), issue("error", {"c1"}, "Ütközés"),
                issue("error", {"c3"}, "Más"), issue("warning", {"c4"}, "Figyelmeztetés")});
  ASSERT_TRUE(impact);
  EXPECT_EQ(impact->affected_card_ids, (QStringList{"c1", "c2"}));
  EXPECT_EQ(impact->issue_descriptions, QStringList{"Ütközés"});
  EXPECT_EQ(impact->linked_unit_count, 0);
  // With no linked unit the message has two lines, that is, one line break.
  EXPECT_EQ(impact->message_hu(), "A módosítás 2 már elhelyezett órát érint.\nSzeretnéd megtekinteni az érintett órákat?");
}

TEST(RuleChangeImpactTest, ALinkedUnitCountsOnceHoweverManyOfItsCardsAreHit) {
  ProjectAggregate project = testing::rich_project();
  for (const char* id : {"ga", "gb"}) {
    testing::put(project.groups, Group{.id = id, .class_id = "k1", .name = id, .code = id});
  }
  testing::put(project.lesson_cards, make_lesson_card({.id = "ca", .subject_id = "sub3", .teacher_id = "t3",
                                                       .class_id = "k1", .group_id = QString("ga")}));
  testing::put(project.lesson_cards, make_lesson_card({.id = "cb", .subject_id = "sub3", .teacher_id = "t4",
                                                       .class_id = "k1", .group_id = QString("gb")}));
  // This rule is what ties ca and cb into one unit; the two cards have different teachers and
  // groups.
  testing::put(project.timetable_rules, TimetableRule{.id = "par", .name = "Párhuzam", .rule_type = "parallel_groups_same_time",
                                                      .requirement_level = "mandatory", .targets = {.groups = {"ga", "gb"}}});
  for (const char* id : {"ca", "cb"}) {
    // Both cards need a placement, since unplaced ones are ignored. They share d4 and l3, as the
    // parallel rule demands.
    project.placements.insert_or_assign(id, Placement{.id = QString("p-") + id, .lesson_card_id = id,
                                                      .teaching_day_id = "d4", .bell_period_id = "l3"});
  }
  const auto impact = analyze_rule_change_impact(project, {issue("error", {"ca", "cb"}, "Ütközés")});
  ASSERT_TRUE(impact);
  EXPECT_EQ(impact->linked_unit_count, 1);
  EXPECT_EQ(impact->linked_card_ids, (QStringList{"ca", "cb"}));
  // The linked unit adds a third line to the message, hence two line breaks where the test above
  // has one.
  EXPECT_EQ(impact->message_hu().count(u'\n'), 2);
}

}  // namespace
}  // namespace zorvek
