/*
 * Small building blocks for planning a task change: refusing, making ids, selecting cards,
 * grouping them by import assignment or target, and building structure occurrences. They read the
 * project they are given and return copies, so a planner can alter the results freely without
 * touching stored records. Bad selections end in ValidationError.
 */
#include "application/editing/teaching_task_support.h"

#include "application/editing/teaching_task_records.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek::teaching_tasks {

void refuse(const QString& message) { throw ValidationError(message); }

// Removing the four hyphens of the UUID leaves its 32 digits, so the prefix's own hyphen is the
// one separator left.
QString prefixed_id(const QString& prefix) {
  QString digits = new_id();
  digits.remove(u'-');
  return prefix + digits;
}

QStringList sorted_ids(const QStringList& ids, const QString& empty_message) {
  // The emptiness test works on the sorted result, whose order no longer reflects the order of
  // selection.
  const QStringList sorted = sorted_distinct(ids);
  if (sorted.isEmpty()) throw ValidationError(empty_message);
  return sorted;
}

// Compares the import fields alone, so two cards that both lack import data also match. That is
// why assignment_cards tests is_import_owned as well.
bool same_assignment(const LessonCard& first, const LessonCard& second) {
  return first.import_contract_kind == second.import_contract_kind &&
         first.import_contract_version == second.import_contract_version &&
         first.import_assignment_hmac == second.import_assignment_hmac;
}

QList<LessonCard> assignment_cards(const ProjectAggregate& project, const LessonCard& source) {
  QList<LessonCard> cards;
  for (const auto& entry : project.lesson_cards) {
    if (entry.second.is_import_owned() && same_assignment(entry.second, source)) cards.push_back(entry.second);
  }
  // A missing unit index ties with 0, and the id then decides, which keeps the order the same from
  // call to call.
  std::stable_sort(cards.begin(), cards.end(), [](const LessonCard& a, const LessonCard& b) {
    const int left = a.import_unit_index.value_or(0);
    const int right = b.import_unit_index.value_or(0);
    if (left != right) return left < right;
    return code_point_less(a.id, b.id);
  });
  return cards;
}

bool same_target(const LessonCard& first, const LessonCard& second) {
  return first.all_teacher_ids() == second.all_teacher_ids() && first.subject_id == second.subject_id &&
         first.all_class_ids() == second.all_class_ids() && first.group_id == second.group_id;
}

QList<Placement> placements_of(const ProjectAggregate& project, const QList<LessonCard>& cards) {
  QList<Placement> placements;
  for (const LessonCard& card : cards) {
    // Unplaced cards are skipped, so the result can be shorter than cards and positions in the two
    // lists need not correspond.
    if (const Placement* placement = project.placements.find(card.id)) placements.push_back(*placement);
  }
  return placements;
}

bool any_imported(const QList<LessonCard>& cards) {
  return std::any_of(cards.begin(), cards.end(), [](const LessonCard& card) { return card.is_import_owned(); });
}

// Stops at the first unknown id. A repeated id yields its card twice, so callers needing distinct
// cards must remove repeats beforehand.
QList<LessonCard> selected_task_cards(const ProjectAggregate& project, const QStringList& ids) {
  QList<LessonCard> selected;
  for (const QString& id : ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (!card) throw ValidationError(QStringLiteral("A tanítási feladat egyik órakártyája nem található."));
    selected.push_back(*card);
  }
  return selected;
}

// The position in cards becomes the zero-based sort_order: durations 2, 1, 1 give orders 0, 1, 2
// labelled Dupla, Egyszeres, Egyszeres. A card without a weekly weight is recorded with 0. Ids are
// new on each call, so a second call gives different records for the same cards.
QList<LessonStructureOccurrence> structure_occurrences(const QString& structure_id, const QList<LessonCard>& cards,
                                                       const QString& stamp) {
  QList<LessonStructureOccurrence> occurrences;
  for (qsizetype index = 0; index < cards.size(); ++index) {
    const LessonCard& card = cards.at(index);
    occurrences.push_back({.id = prefixed_id(QStringLiteral("occurrence-")),
                           .structure_id = structure_id,
                           .lesson_card_id = card.id,
                           .sort_order = static_cast<int>(index),
                           .duration_units = card.duration_units,
                           .weekly_weight_half_units = card.weekly_weight_half_units.value_or(0),
                           .label = occurrence_label(card.duration_units),
                           .active = true,
                           .created_at = stamp,
                           .updated_at = stamp});
  }
  return occurrences;
}

}  // namespace zorvek::teaching_tasks
