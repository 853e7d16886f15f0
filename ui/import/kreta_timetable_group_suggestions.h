#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// The classes that a group's name mentions: in the order of `class_names`, every name that
// occurs in the group name as a whole token, letter case ignored. "9.a-9.b német" mentions
// 9.A and 9.B, "19.A" only 19.A, "9.AB" neither. A group's name proves nothing about its
// members, so this only proposes; nothing applies it without the user's click.
QStringList suggested_group_classes(const QString& group, const QStringList& class_names);

}  // namespace zorvek
