#pragma once

#include "editing_session/model_values.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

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
