#pragma once

#include "domain/project_aggregate.h"

#include <vector>

namespace zorvek {

// The integrity of lesson structures and their occurrences, reported for any project it is
// given, so that a damaged or older project shows what is wrong.
std::vector<CheckIssue> structure_issues(const ProjectAggregate& project);

}  // namespace zorvek
