/*
 * Finds what is attached to a lesson card and builds a project copy from which the card and those
 * attachments are gone. The report is made first and handed to the removal, which looks up the
 * card and the listed rules again, since the project may have changed in between. Refusals are
 * thrown as exceptions while only a local copy is being edited, so a refusal halfway leaves the
 * caller's project as it was.
 */
#include "application/checks/lesson_card_dependencies.h"

#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QJsonArray>

#include <algorithm>

namespace zorvek {
namespace {

const QString FIRST_CARDS = QStringLiteral("first_card_ids");
const QString SECOND_CARDS = QStringLiteral("second_card_ids");

[[noreturn]] void refuse(const QString& message) { throw ValidationError(message); }

// A missing key or a value that is not an array gives an empty list, and items that are not
// strings are skipped, so a rule without these keys names no cards.
QStringList text_list(const QJsonValue& value) {
  QStringList texts;
  for (const QJsonValue& item : value.toArray()) {
    if (item.isString()) texts << item.toString();
  }
  return texts;
}

}  // namespace

LessonCardDependencyReport analyze_lesson_card_dependencies(const ProjectAggregate& project, const QString& card_id) {
  const LessonCard* card = project.lesson_cards.find(card_id);
  if (card == nullptr) refuse(QStringLiteral("Az órakártya nem található."));
  LessonCardDependencyReport report{.card_id = card_id,
                                    .has_placement = project.placements.contains(card_id),
                                    .import_owned = card->is_import_owned()};
  // A structure is added once per occurrence of the card; sorted_distinct then leaves it once.
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (occurrence.lesson_card_id == card_id) report.structure_ids << occurrence.structure_id;
  }
  report.structure_ids = sorted_distinct(report.structure_ids);
  // Rules of every type are searched here; the type is tested only on removal.
  for (const auto& [id, rule] : project.timetable_rules) {
    if (text_list(rule.config.value(FIRST_CARDS)).contains(card_id) ||
        text_list(rule.config.value(SECOND_CARDS)).contains(card_id)) {
      report.rule_ids << id;
    }
  }
  report.rule_ids = sorted_distinct(report.rule_ids);
  return report;
}

ProjectAggregate remove_card_with_direct_relations(const ProjectAggregate& project,
                                                   const LessonCardDependencyReport& report) {
  if (!report.structure_ids.isEmpty()) {
    refuse(QStringLiteral("Órastruktúrához tartozó kártya csak a tanítási feladattal együtt törölhető."));
  }
  if (!project.lesson_cards.contains(report.card_id)) refuse(QStringLiteral("Az órakártya időközben megváltozott."));
  ProjectAggregate candidate = project;
  // Validation waits until the end, because after these two steps the rules may still name the
  // card that is gone.
  candidate.placements.erase(report.card_id);
  candidate.lesson_cards.erase(report.card_id);
  const QString now = utc_now();
  for (const QString& rule_id : report.rule_ids) {
    const TimetableRule* rule = candidate.timetable_rules.find(rule_id);
    if (rule == nullptr) refuse(QStringLiteral("A kapcsolódó szabály időközben megváltozott."));
    if (rule->rule_type != u"lesson_relation") {
      refuse(QStringLiteral("A kapcsolódó szabály nem választható le biztonságosan."));
    }
    QStringList first = text_list(rule->config.value(FIRST_CARDS));
    QStringList second = text_list(rule->config.value(SECOND_CARDS));
    first.removeAll(report.card_id);
    second.removeAll(report.card_id);
    // A relation needs a card on both sides: with first [A] and second [B, C], removing A deletes
    // the rule, while removing B keeps it with second [C].
    if (first.isEmpty() || second.isEmpty()) {
      candidate.timetable_rules.erase(rule_id);
      continue;
    }
    TimetableRule& changed = candidate.timetable_rules.mutable_at(rule_id);
    changed.config.insert(FIRST_CARDS, QJsonArray::fromStringList(sorted_distinct(first)));
    changed.config.insert(SECOND_CARDS, QJsonArray::fromStringList(sorted_distinct(second)));
    changed.updated_at = now;
  }
  candidate.validate();
  return candidate;
}

}  // namespace zorvek
