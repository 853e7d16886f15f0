#pragma once

#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zorvek {

// Per card of the list: how many uses of its teachers, rooms, classes and group the list's
// cards make together, so that the most contended cards can go first.
QHash<QString, int> resource_pressure(const ProjectAggregate& project, const QStringList& lesson_ids);

}  // namespace zorvek
