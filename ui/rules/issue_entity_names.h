#pragma once

#include "domain/project_aggregate.h"

#include <QString>

namespace zorvek {

// The name under which the checks page lists one affected id: "class:"/"group:" prefixes
// dropped, a lesson card as "{subject} · {classes joined by ' + '}", the first master-data
// collection that holds the id by its name, and otherwise the id itself.
QString issue_entity_name(const ProjectAggregate& project, const QString& identifier);

}  // namespace zorvek
