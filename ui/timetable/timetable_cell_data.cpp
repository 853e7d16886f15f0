/*
 * Reads the model's roles for one cell and turns missing values into empty lists, false or
 * nullopt. Callers can thus test for a plain "nothing" without looking at the QVariant.
 */
#include "ui/timetable/timetable_cell_data.h"

#include "editing_session/timetable_model.h"

#include <QVariant>

namespace zorvek {

// An invalid index gives an empty list, and so does a role value that holds no lesson list.
QList<LessonDisplay> cell_lessons(const QModelIndex& index) {
  if (!index.isValid()) return {};
  return index.data(TimetableModel::LessonsRole).value<LessonDisplayList>();
}

QStringList cell_lesson_ids(const QModelIndex& index) {
  QStringList ids;
  for (const LessonDisplay& lesson : cell_lessons(index)) ids.append(lesson.id);
  return ids;
}

bool cell_is_break(const QModelIndex& index) {
  return index.isValid() && index.data(TimetableModel::BreakRole).toBool();
}

std::optional<QString> cell_active_lesson_id(const QModelIndex& index) {
  const QVariant value = index.data(TimetableModel::ActiveLessonIdRole);
  // An absent, null or empty id all mean that no lesson is active, so a returned id is not empty.
  if (!value.isValid() || value.isNull() || value.toString().isEmpty()) return std::nullopt;
  return value.toString();
}

std::optional<QString> cell_status(const QModelIndex& index, bool live) {
  const QVariant value = index.data(live ? TimetableModel::AvailabilityRole : TimetableModel::CachedAvailabilityRole);
  // The conversion is checked first because a cell may have no status value at all; an empty
  // status string is treated the same way.
  if (!value.canConvert<PreviewCellStatus>()) return std::nullopt;
  const QString status = value.value<PreviewCellStatus>().status;
  if (status.isEmpty()) return std::nullopt;
  return status;
}

QStringList cell_id_list(const QModelIndex& index, int role) { return index.data(role).toStringList(); }

}  // namespace zorvek
