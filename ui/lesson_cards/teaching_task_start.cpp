// Reading what the teaching-task form opens on.
#include "ui/lesson_cards/teaching_task_start.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

// The structure whose active occurrences are exactly the selected cards, with them in order.
void read_structure(const ProjectAggregate& project, const QStringList& card_ids, TeachingTaskStart& start) {
  // As a set, the selection ignores order and repeated ids when it is compared with the
  // structure's cards below.
  const QSet<QString> selected(card_ids.begin(), card_ids.end());
  const QList<LessonStructureOccurrence> active = active_occurrences_of(project, selected);
  // all_of is true for an empty list, so emptiness is tested first; otherwise first() below would
  // read from an empty list.
  const bool one_structure =
      !active.isEmpty() && std::all_of(active.begin(), active.end(), [&active](const auto& occurrence) {
        return occurrence.structure_id == active.first().structure_id;
      });
  if (!one_structure) return;
  const QString structure_id = active.first().structure_id;
  // The list above holds only occurrences of selected cards, so the whole structure is gathered
  // again. With a and b selected from a structure of a, b and c, the sets differ and start stays
  // without a structure.
  QSet<QString> structure_cards;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (occurrence.active && occurrence.structure_id == structure_id) structure_cards.insert(occurrence.lesson_card_id);
  }
  const LessonStructure* structure = project.lesson_structures.find(structure_id);
  if (structure != nullptr && structure_cards == selected) {
    start.structure = *structure;
    start.occurrences = active;
  }
}

}  // namespace

QList<LessonStructureOccurrence> active_occurrences_of(const ProjectAggregate& project, const QSet<QString>& card_ids) {
  QList<LessonStructureOccurrence> active;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (occurrence.active && card_ids.contains(occurrence.lesson_card_id)) active << occurrence;
  }
  // The tie-break by id keeps the order the same from one call to the next, as std::sort does not
  // preserve the order of equal elements.
  std::sort(active.begin(), active.end(), [](const auto& left, const auto& right) {
    return left.sort_order != right.sort_order ? left.sort_order < right.sort_order : left.id < right.id;
  });
  return active;
}

TeachingTaskStart read_teaching_task_start(const ProjectAggregate& project, const QStringList& card_ids,
                                           bool create_mode, const std::optional<TeachingTaskEditRequest>& prefill) {
  TeachingTaskStart start;
  if (!card_ids.isEmpty()) start.source = project.lesson_cards.at(card_ids.first());
  // A new task, copies included, is never tied to the structure of the cards it came from.
  if (!create_mode) read_structure(project, card_ids, start);
  // A selected card outranks the prefilled request; with neither, the defaults stay.
  if (start.source) {
    start.group_id = start.source->group_id;
    start.room_id = start.source->room_id;
    // The first teacher and class are the primary ones, so mid(1) keeps the rest. A list with a
    // single entry gives an empty one.
    start.additional_teacher_ids = start.source->all_teacher_ids().mid(1);
    start.additional_class_ids = start.source->all_class_ids().mid(1);
  } else if (prefill) {
    start.group_id = prefill->group_id;
    start.room_id = prefill->room_id;
    start.additional_teacher_ids = prefill->teacher_ids.mid(1);
    start.additional_class_ids = prefill->all_class_ids().mid(1);
  }
  // With no cards all_of is true, so a blank new task counts as supported.
  start.supported = start.structure.has_value() ||
                    std::all_of(card_ids.begin(), card_ids.end(),
                                [&project](const QString& id) { return project.lesson_cards.at(id).duration_units == 1; });
  if (create_mode) {
    // Two half units are one lesson a week, the default for a blank task.
    start.weekly_total_half_units = prefill ? prefill->weekly_weight_half_units : 2;
  } else if (start.structure) {
    start.weekly_total_half_units = start.structure->required_weekly_weight_half_units;
  } else {
    // Cards without a weight add nothing: weights of 2, 1 and none give 3, or one and a half
    // lessons. A sum of 0 is possible, and TeachingTaskWeeks then lists it as an invalid total.
    start.weekly_total_half_units = 0;
    for (const QString& id : card_ids) {
      start.weekly_total_half_units += project.lesson_cards.at(id).weekly_weight_half_units.value_or(0);
    }
  }
  start.placed_count = static_cast<int>(std::count_if(
      card_ids.begin(), card_ids.end(), [&project](const QString& id) { return project.placements.contains(id); }));
  return start;
}

}  // namespace zorvek
