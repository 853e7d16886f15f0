#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <optional>

namespace zorvek {

// The "Teremigény" line of a record's details: "—" without a room pool, else whether the pool
// is mandatory or preferred and the names of its rooms.
QString room_pool_text(const std::optional<TimetableRule>& rule, const ProjectAggregate& project);

}  // namespace zorvek
