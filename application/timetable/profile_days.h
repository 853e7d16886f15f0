#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <vector>

namespace zorvek {

// The active teaching days of a schedule profile in grid column order: by weekday key, then
// sort order, then id by code point. Every grid of the profile numbers its columns this way,
// so a column means the same day in the editor, the checks and the planner.
std::vector<const TeachingDay*> profile_active_days(const ProjectAggregate& project, const QString& profile_id);

}  // namespace zorvek
