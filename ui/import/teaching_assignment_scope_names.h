#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/teaching_assignment_inspection.h"

#include <QString>

#include <optional>

namespace zorvek {

// The branch, site and profile names of a teaching-assignment scope in the open project, as
// the live summary and the result step both name where an import goes; "—" for a part that
// is missing.
struct TeachingAssignmentScopeNames {
  QString branch;
  QString site;
  QString profile;
};

TeachingAssignmentScopeNames teaching_assignment_scope_names(
    const ProjectAggregate& project, const std::optional<TeachingAssignmentImportScope>& scope);

}  // namespace zorvek
