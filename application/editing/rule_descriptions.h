#pragma once

#include "domain/project_aggregate.h"

#include <utility>

namespace zorvek {

class ProjectService;

// One Hungarian sentence that says what the rule asks for, naming its targets as the project
// names them (ids that name nothing are left out). A rule type outside the catalogue has no
// description.
QString human_description(const ProjectAggregate& project, const TimetableRule& rule);

// What a draft rule would do now: how many lesson cards its teacher, class, group and subject
// targets match (rooms and profiles do not filter), and how many findings it would have in a
// full check of a copy of the open project holding it. The open project is not touched.
std::pair<int, int> rule_impact(const ProjectService& projects, const TimetableRule& draft);

}  // namespace zorvek
