#include "ui/timetable/timetable_cell_data.h"

#include <QVariant>

namespace zorvek {

QList<LessonDisplay> cell_lessons(const QModelIndex& index) {
  if (!index.isValid()) return {};
  return index.data(timetable_roles::LESSONS).value<QList<LessonDisplay>>();
}

QStringList cell_lesson_ids(const QModelIndex& index) {
  QStringList ids;
  for (const LessonDisplay& lesson : cell_lessons(index)) ids.append(lesson.id);
  return ids;
}

bool cell_is_break(const QModelIndex& index) {
  return index.isValid() && index.data(timetable_roles::BREAK).toBool();
}

std::optional<QString> cell_active_lesson_id(const QModelIndex& index) {
  const QVariant value = index.data(timetable_roles::ACTIVE_LESSON_ID);
  if (!value.isValid() || value.isNull() || value.toString().isEmpty()) return std::nullopt;
  return value.toString();
}

std::optional<QString> cell_status(const QModelIndex& index, bool live) {
  const QVariant value =
      index.data(live ? timetable_roles::AVAILABILITY : timetable_roles::CACHED_AVAILABILITY);
  const QStringList pair = value.toStringList();
  if (pair.isEmpty() || pair.front().isEmpty()) return std::nullopt;
  return pair.front();
}

QStringList cell_id_list(const QModelIndex& index, int role) { return index.data(role).toStringList(); }

}  // namespace zorvek
