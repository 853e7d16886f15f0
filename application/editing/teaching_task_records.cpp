/*
 * Derives answers from the edit request and from a plan's two states, without reading or changing
 * the project. The request lists settle the choice between a list field and its single fallback.
 * The removal lists compare before with after by card id.
 */
#include "application/editing/teaching_task_records.h"

#include "domain/ids.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

}  // namespace

// An empty list falls back to teacher_id unchecked, so the result has at least one entry, possibly
// an empty string.
QStringList TeachingTaskEditRequest::all_teacher_ids() const {
  return teacher_ids.isEmpty() ? QStringList{teacher_id} : without_repeats(teacher_ids);
}

QStringList TeachingTaskEditRequest::all_class_ids() const {
  return class_ids.isEmpty() ? QStringList{class_id} : without_repeats(class_ids);
}

// Unlike teachers and classes, rooms may end up empty, because room_id is optional.
QStringList TeachingTaskEditRequest::all_room_ids() const {
  if (!room_ids.isEmpty()) return without_repeats(room_ids);
  return room_id ? QStringList{*room_id} : QStringList{};
}

// Matching by card id means a card moved to another slot does not count: before {A, B} and after
// {A moved} give only B.
QList<Placement> TeachingTaskEditPlan::removed_placements() const {
  QList<Placement> removed;
  for (const Placement& placement : before.placements) {
    const bool kept = std::any_of(after.placements.begin(), after.placements.end(), [&](const Placement& other) {
      return other.lesson_card_id == placement.lesson_card_id;
    });
    if (!kept) removed.push_back(placement);
  }
  return removed;
}

QList<LessonCard> TeachingTaskEditPlan::removed_cards() const {
  QList<LessonCard> removed;
  for (const LessonCard& card : before.cards) {
    const bool kept =
        std::any_of(after.cards.begin(), after.cards.end(), [&](const LessonCard& other) { return other.id == card.id; });
    if (!kept) removed.push_back(card);
  }
  return removed;
}

QString occurrence_label(int duration_units) {
  switch (duration_units) {
    case 1:
      return u"Egyszeres"_s;
    case 2:
      return u"Dupla"_s;
    case 3:
      return u"Tripla"_s;
    // Zero, negative values and 4 or more land here.
    default:
      return u"Egyéni"_s;
  }
}

}  // namespace zorvek
