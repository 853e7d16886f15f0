#pragma once

#include "domain/project_aggregate.h"
#include "tests/application/checks/detached_checks.h"

#include <QString>

#include <map>

namespace zorvek::testing {

// The error findings of a full check of the project, counted by check type.
inline std::map<QString, int> full_check_errors(const ProjectAggregate& project) {
  DetachedChecks checks(project, 1);
  std::map<QString, int> errors;
  for (const CheckIssue& issue : checks.service.run()) {
    if (issue.severity == u"error") ++errors[issue.check_type];
  }
  return errors;
}

}  // namespace zorvek::testing
