#pragma once

#include "models/lesson_display.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The week grid model's roles, user role + n.
namespace timetable_roles {
inline constexpr int LESSONS = Qt::UserRole + 1;
inline constexpr int BREAK = Qt::UserRole + 2;
inline constexpr int HIGHLIGHTED_LESSON_IDS = Qt::UserRole + 3;
inline constexpr int CONTINUATION_LESSON_IDS = Qt::UserRole + 4;
inline constexpr int AVAILABILITY = Qt::UserRole + 6;
inline constexpr int ACTIVE_LESSON_ID = Qt::UserRole + 7;
inline constexpr int SUGGESTED_TARGET = Qt::UserRole + 8;
inline constexpr int CACHED_AVAILABILITY = Qt::UserRole + 11;
inline constexpr int SWAP_CANDIDATE_LESSON_IDS = Qt::UserRole + 12;
}  // namespace timetable_roles

// What the week grid reads of one cell, in one place so that the painter, the hit test and
// the row fitting agree on it.
QList<LessonDisplay> cell_lessons(const QModelIndex& index);
QStringList cell_lesson_ids(const QModelIndex& index);
bool cell_is_break(const QModelIndex& index);
std::optional<QString> cell_active_lesson_id(const QModelIndex& index);
// The preview status of the cell: the live role when asked, the cached one otherwise.
std::optional<QString> cell_status(const QModelIndex& index, bool live);
QStringList cell_id_list(const QModelIndex& index, int role);

}  // namespace zorvek
