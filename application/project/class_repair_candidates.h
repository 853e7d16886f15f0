#pragma once

#include "application/project/project_integrity_audit.h"

#include <QStringList>

#include <vector>

namespace zorvek {

// The number of distinct classes that the report's errors name.
int classes_to_repair(const ProjectIntegrityReport& report);

// The targets one common class repair may use. Every affected class is moved to the one
// chosen target, so a target is kept only when it is offered for every class (by any of that
// class's repair issues): a target outside a class's own offers would move that class to
// another branch or profile. Each (branch, site, profile) appears once, with the names it was
// last offered under, in Hungarian order of branch name and then site name.
std::vector<ProjectRepairCandidate> common_repair_candidates(const ProjectIntegrityReport& report);

// The titles of the report's errors that a class repair does not mend, each once, in report
// order: they are left to the data center.
QStringList unrepaired_problem_titles(const ProjectIntegrityReport& report);

}  // namespace zorvek
