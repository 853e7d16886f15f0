/*
 * Checks the removal of a lesson card in its two steps: analyze_lesson_card_dependencies reports
 * what refers to the card, then remove_card_with_direct_relations works from that report and
 * returns a changed copy of the project. The report can be out of date by then, so the tests also
 * alter the project in between and expect a refusal. Projects start from rich_project, with one
 * lesson_relation rule added where a test needs it.
 */
#include "application/checks/lesson_card_dependencies.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/validation_message.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::put;

// Adds one relation rule to a newly built rich project. The callers pick their cards from a
// separate rich_project call, so that fixture has to repeat its ids from call to call. The old,
// fixed updated_at lets a test tell whether the removal stamped the rule.
ProjectAggregate with_relation(const QStringList& first, const QStringList& second, const QString& rule_id = "rel") {
  ProjectAggregate project = testing::rich_project();
  TimetableRule rule{.id = rule_id, .name = "Kapcsolat", .rule_type = "lesson_relation",
                     .requirement_level = "recommended",
                     .config = {{"relation", "not_adjacent"}, {"first_card_ids", QJsonArray::fromStringList(first)},
                                {"second_card_ids", QJsonArray::fromStringList(second)}, {"minimum_periods", 0},
                                {"minimum_minutes", 0}, {"directed", false}, {"same_day", false},
                                {"allowed_break_ids", QJsonArray{}}, {"week_mode", "every"}},
                     .updated_at = "2020-01-01T00:00:00.000000Z"};
  put(project.timetable_rules, rule);
  return project;
}

// Two standalone cards of the rich project besides the one under test.
QStringList standalone_cards(const ProjectAggregate& project) {
  QStringList ids;
  for (const auto& [id, card] : project.lesson_cards) {
    // Inactive occurrences count too, since removal is refused for their cards as well.
    const bool in_structure =
        std::any_of(project.lesson_structure_occurrences.begin(), project.lesson_structure_occurrences.end(),
                    [&](const auto& entry) { return entry.second.lesson_card_id == id; });
    if (!in_structure) ids << id;
  }
  return ids;
}

TEST(LessonCardDependenciesTest, RemovalTakesTheCardOutOfItsRelations) {
  const ProjectAggregate base = testing::rich_project();
  const QStringList cards = standalone_cards(base);
  ASSERT_GE(cards.size(), 3) << "the rich test project has standalone cards";
  const QString card = cards[0];
  struct Case {
    const char* name;
    QStringList first;
    QStringList second;
    std::optional<QStringList> first_after;  // null: the rule goes
    QStringList second_after;
  };
  // When the card stood alone in the first list, the rule goes with it; otherwise the card is just
  // taken out of the lists. In the third case {card, cards[1]} and {card, cards[2]} become
  // {cards[1]} and {cards[2]}.
  for (const Case& c : std::vector<Case>{
           {"the only first card", {card}, {cards[1]}, std::nullopt, {}},
           {"one of two second cards", {cards[1]}, {cards[2], card}, QStringList{cards[1]}, {cards[2]}},
           {"in both lists", {card, cards[1]}, {card, cards[2]}, QStringList{cards[1]}, {cards[2]}},
       }) {
    SCOPED_TRACE(c.name);
    const ProjectAggregate project = with_relation(c.first, c.second);
    const LessonCardDependencyReport report = analyze_lesson_card_dependencies(project, card);
    // The rule is reported once, even when the card stands in both of its lists.
    EXPECT_EQ(report.rule_ids, QStringList{"rel"});
    EXPECT_TRUE(report.has_dependencies());
    const ProjectAggregate removed = remove_card_with_direct_relations(project, report);
    EXPECT_FALSE(removed.lesson_cards.contains(card));
    EXPECT_FALSE(removed.placements.contains(card));
    EXPECT_TRUE(project.lesson_cards.contains(card)) << "the given project stays as it was";
    const TimetableRule* rule = removed.timetable_rules.find("rel");
    // Past this line the rule and first_after are either both present or both absent, so the skip
    // below also keeps an empty optional from being read.
    ASSERT_EQ(rule != nullptr, c.first_after.has_value());
    if (rule == nullptr) continue;
    EXPECT_EQ(rule->config.value("first_card_ids").toArray(), QJsonArray::fromStringList(*c.first_after));
    EXPECT_EQ(rule->config.value("second_card_ids").toArray(), QJsonArray::fromStringList(c.second_after));
    EXPECT_EQ(rule->config.value("relation").toString(), "not_adjacent");
    EXPECT_NE(rule->updated_at, "2020-01-01T00:00:00.000000Z");
  }
}

TEST(LessonCardDependenciesTest, RefusalsLeaveTheProjectAlone) {
  ProjectAggregate project = testing::rich_project();
  const QStringList cards = standalone_cards(project);
  EXPECT_EQ(validation_message([&] { analyze_lesson_card_dependencies(project, "nincs-ilyen"); }),
            "Az órakártya nem található.");

  // A card of a structure, also through an inactive occurrence.
  ASSERT_FALSE(project.lesson_structure_occurrences.empty());
  const LessonStructureOccurrence occurrence = project.lesson_structure_occurrences.begin()->second;
  project.lesson_structure_occurrences.mutable_at(occurrence.id).active = false;
  const LessonCardDependencyReport structured = analyze_lesson_card_dependencies(project, occurrence.lesson_card_id);
  EXPECT_EQ(structured.structure_ids, QStringList{occurrence.structure_id});
  EXPECT_EQ(validation_message([&] { remove_card_with_direct_relations(project, structured); }),
            "Órastruktúrához tartozó kártya csak a tanítási feladattal együtt törölhető.");

  // The report is made once from this project and then used on altered copies, so in the cases
  // below the project has moved on since the analysis.
  const ProjectAggregate related = with_relation({cards[0]}, {cards[1]});
  const LessonCardDependencyReport report = analyze_lesson_card_dependencies(related, cards[0]);
  ProjectAggregate changed = related;
  changed.placements.erase(cards[0]);
  changed.lesson_cards.erase(cards[0]);
  EXPECT_EQ(validation_message([&] { remove_card_with_direct_relations(changed, report); }),
            "Az órakártya időközben megváltozott.");
  // Starts again from the unaltered project, so that a single difference can cause the refusal.
  changed = related;
  changed.timetable_rules.erase("rel");
  EXPECT_EQ(validation_message([&] { remove_card_with_direct_relations(changed, report); }),
            "A kapcsolódó szabály időközben megváltozott.");
  changed = related;
  // The rule is still found under its id, so this refusal rests on its type and not on its
  // absence.
  changed.timetable_rules.mutable_at("rel").rule_type = "teacher_daily_max";
  EXPECT_EQ(validation_message([&] { remove_card_with_direct_relations(changed, report); }),
            "A kapcsolódó szabály nem választható le biztonságosan.");
}

TEST(LessonCardDependenciesTest, ImportOwnershipAloneIsNoDependency) {
  ProjectAggregate project = testing::rich_project();
  const QString card_id = standalone_cards(project).at(0);
  // The placement is taken off first, so that the import marks set below are what the report has
  // to judge.
  project.placements.erase(card_id);
  LessonCard& card = project.lesson_cards.mutable_at(card_id);
  card.import_contract_kind = "assignment";
  card.import_contract_version = 1;
  card.import_assignment_hmac = QString(64, u'a');
  card.import_unit_index = 0;
  const LessonCardDependencyReport report = analyze_lesson_card_dependencies(project, card_id);
  // The import mark is reported in a field of its own and does not stop the removal below.
  EXPECT_TRUE(report.import_owned);
  EXPECT_FALSE(report.has_dependencies());
  EXPECT_FALSE(remove_card_with_direct_relations(project, report).lesson_cards.contains(card_id));
}

}  // namespace
}  // namespace zorvek
