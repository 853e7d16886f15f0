/*
 * Produces the display records of lesson cards from the project. lesson_display resolves the names
 * of one card; lesson_displays calls it for each card and adds the structure label and number,
 * which need all active occurrences at once. For that it first picks one occurrence per card, then
 * groups the picked ones by structure and label, and numbers each group before the records are
 * built.
 */
#include "editing_session/lesson_display.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <tuple>
#include <vector>

namespace zorvek {
namespace {

template <class Map>
QString display_joined_names(const Map& records, const QStringList& ids) {
  QStringList names;
  for (const QString& id : ids) {
    if (const auto* record = records.find(id)) names.push_back(record->name);
  }
  return names.join(QStringLiteral(" + "));
}

}  // namespace

QString LessonDisplay::week_label() const {
  if (week_mode == u"every") return QStringLiteral("Minden hét");
  if (week_mode == u"A") return QStringLiteral("A hét");
  if (week_mode == u"B") return QStringLiteral("B hét");
  if (week_mode == u"pending") return QStringLiteral("Hét kiválasztása szükséges");
  return week_mode;
}

// Integer division gives the whole lessons and an odd rest adds the half: 5 half units give 2 and
// a rest of 1, so "2,5"; 4 give "2"; 0 gives "0".
QString LessonDisplay::weekly_weight_text() const {
  const int whole = weekly_weight_half_units / 2;
  if (weekly_weight_half_units % 2 == 0) return QString::number(whole);
  return QString::number(whole) + QStringLiteral(",5");
}

LessonDisplay lesson_display(const ProjectAggregate& project, const LessonCard& card) {
  QString subject = card.title_override;
  if (subject.isEmpty()) {
    if (const NamedEntity* record = project.subjects.find(card.subject_id)) subject = record->name;
  }
  QString group;
  // A group card whose group is not found keeps an empty text; it does not fall back to the class
  // names.
  if (card.group_id) {
    if (const Group* record = project.groups.find(*card.group_id)) group = record->name;
  } else {
    group = display_joined_names(project.classes, card.all_class_ids());
  }
  QString room = display_joined_names(project.rooms, card.all_room_ids());
  if (room.isEmpty()) room = QStringLiteral("—");
  return LessonDisplay{.id = card.id,
                       .subject_id = card.subject_id,
                       .class_id = card.class_id,
                       .group_id = card.group_id,
                       .subject = subject,
                       .group = group,
                       .room = room,
                       .teacher = display_joined_names(project.teachers, card.all_teacher_ids()),
                       .duration_units = card.duration_units,
                       .week_mode = card.week_mode,
                       .weekly_weight_half_units = card.weekly_weight_half_units.value_or(0),
                       .is_locked = card.is_locked};
}

OrderedMap<QString, LessonDisplay> lesson_displays(const ProjectAggregate& project) {
  // Where several active occurrences name one card, the last one in the project's order counts.
  QHash<QString, const LessonStructureOccurrence*> occurrence_of_card;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (!occurrence.active) continue;
    // QHash::insert replaces an earlier value, which is what lets the last occurrence count. The
    // pointers aim into the project's own records, so the project must not change while this
    // function runs.
    occurrence_of_card.insert(occurrence.lesson_card_id, &occurrence);
  }
  // A card's number counts the lessons of its structure that carry the same label: a task of
  // two single lessons and a double names its double "Dupla", not "Dupla · 3 / 3", which reads
  // as the third of three doubles.
  QHash<QString, std::vector<const LessonStructureOccurrence*>> alike;
  for (const LessonStructureOccurrence* occurrence : occurrence_of_card) {
    // The separator keeps id and label apart: without it, structure "s1" with label "2x" and
    // structure "s12" with label "x" would land in one group.
    alike[occurrence->structure_id + QChar(u'\x1f') + occurrence->label].push_back(occurrence);
  }
  QHash<const LessonStructureOccurrence*, QString> position_of;
  for (std::vector<const LessonStructureOccurrence*>& occurrences : alike) {
    // The groups were filled in hash order, which is not fixed. Sorting by sort_order, then by id,
    // makes the numbers the same on each run.
    std::ranges::sort(occurrences, [](const LessonStructureOccurrence* a, const LessonStructureOccurrence* b) {
      return std::tie(a->sort_order, a->id) < std::tie(b->sort_order, b->id);
    });
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
      // Three alike occurrences become "1 / 3", "2 / 3" and "3 / 3"; an occurrence alone in its
      // group becomes "1 / 1".
      position_of.insert(occurrences[index],
                         QStringLiteral("%1 / %2").arg(QString::number(index + 1), QString::number(occurrences.size())));
    }
  }
  OrderedMap<QString, LessonDisplay> displays;
  for (const auto& [id, card] : project.lesson_cards) {
    LessonDisplay display = lesson_display(project, card);
    // A card without an active occurrence yields a null pointer here, and both structure fields
    // stay empty.
    if (const LessonStructureOccurrence* occurrence = occurrence_of_card.value(id)) {
      display.structure_label = occurrence->label;
      display.structure_position = position_of.value(occurrence);
    }
    displays.insert_or_assign(id, std::move(display));
  }
  return displays;
}

}  // namespace zorvek
