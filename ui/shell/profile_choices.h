#pragma once

#include "domain/project_aggregate.h"
#include "ui_system/components/app_header.h"

#include <vector>

namespace zorvek {

// The header's schedule profile choices in the order every Hungarian list uses: by the
// profile's sort order, then by name in Hungarian alphabetical order, then by id.
std::vector<ProfileChoice> ordered_profile_choices(const ProjectAggregate& project);

}  // namespace zorvek
