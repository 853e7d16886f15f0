#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// The view types in their fixed order: the four individual ones, then the four full views.
extern const QStringList TIMETABLE_VIEW_TYPES;
// The entity kind of a view type ("summary" is the classes' full view).
QString view_type_kind(const QString& view_type);
bool is_full_view_type(const QString& view_type);
// The full-view type of an entity kind.
QString full_view_type_of(const QString& kind);

}  // namespace zorvek
