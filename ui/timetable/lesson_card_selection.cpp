/*
 * Moves the list's current row to a lesson's card and keeps the id of the last one, so that it can
 * be selected again by id when row numbers have changed. A stacked row can stand for several
 * lessons, so the remembered id and the id read back from the current row may differ.
 */
#include "ui/timetable/lesson_card_selection.h"

#include "editing_session/lesson_card_model.h"
#include "editing_session/session_commands.h"
#include "ui/timetable/lesson_card_list_view.h"

#include <QScopedValueRollback>

namespace zorvek {

LessonCardSelection::LessonCardSelection(LessonCardListView& list, LessonCardModel& model,
                                         const SessionCommands& commands)
    : list_(list), model_(model), commands_(commands) {}

std::optional<QString> LessonCardSelection::current_lesson_id() const {
  const QVariant lesson = list_.currentIndex().data(LessonCardModel::LessonRole);
  // With no current row the data is an invalid variant, which does not convert, so the answer is
  // empty.
  if (!lesson.canConvert<LessonDisplay>()) return std::nullopt;
  return lesson.value<LessonDisplay>().id;
}

bool LessonCardSelection::select(const std::optional<QString>& lesson_id) {
  if (!lesson_id) return false;
  const LessonCard* card = commands_.project().lesson_cards.find(*lesson_id);
  // This comes before the row lookup, because the rows depend on which cards the model shows.
  if (card && !card->planning_enabled && !model_.show_planning_excluded()) model_.set_show_planning_excluded(true);
  const int row = model_.row_for_lesson(*lesson_id);
  if (row < 0) return false;
  const QModelIndex index = model_.index(row, 0);
  {
    // The preview goes out once afterwards, with the given id, which may be a later member
    // of the stack than the one the row stands for.
    const QScopedValueRollback<bool> moving(moving_, true);
    list_.setCurrentIndex(index);
  }
  list_.scrollTo(index);
  last_selected_ = lesson_id;
  return true;
}

void LessonCardSelection::clear() {
  last_selected_.reset();
  const QScopedValueRollback<bool> moving(moving_, true);
  list_.setCurrentIndex(QModelIndex());
  list_.clearSelection();
}

void LessonCardSelection::forget() {
  last_selected_.reset();
  // Clearing the selection leaves the current index as it is, so moving_ is not needed.
  list_.clearSelection();
}

std::optional<QString> LessonCardSelection::remember_current() {
  const std::optional<QString> lesson_id = current_lesson_id();
  if (lesson_id) last_selected_ = lesson_id;
  return lesson_id;
}

}  // namespace zorvek
