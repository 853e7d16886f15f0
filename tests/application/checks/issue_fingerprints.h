#pragma once

#include "application/checks/check_service.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace zorvek::testing {

// The kinds and fingerprints of `issues` in sorted order, so that two ways of finding the
// same issues compare equal whatever order each found them in.
inline std::string sorted_issue_fingerprints(const std::vector<CheckIssue>& issues) {
  QStringList found;
  for (const CheckIssue& issue : issues) found << issue.check_type + u':' + issue.fingerprint;
  std::sort(found.begin(), found.end());
  return found.join(u' ').toStdString();
}

}  // namespace zorvek::testing
