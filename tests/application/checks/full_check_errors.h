#pragma once

#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <map>

namespace zorvek::testing {

// The error findings of a full check of the project, counted by check type.
inline std::map<QString, int> full_check_errors(const ProjectAggregate& project) {
  const DetachedProjectOwner owner(project, 1);
  CheckService checks(owner);
  std::map<QString, int> errors;
  for (const CheckIssue& issue : checks.run()) {
    if (issue.severity == u"error") ++errors[issue.check_type];
  }
  return errors;
}

}  // namespace zorvek::testing
