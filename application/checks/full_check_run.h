#pragma once

// The full check of a project, as the checks page asks for it.

#include "application/checks/check_families.h"
#include "application/checks/export_readiness.h"
#include "domain/project_aggregate.h"

#include <vector>

namespace zorvek {

// The built-in, travel, structure and conflict group findings, then every effective rule and,
// with a probe, the KRÉTA export readiness of the project (unsaved when dirty); suppressions
// marked, sorted by severity, check type and fingerprint.
std::vector<CheckIssue> full_check_issues(const ProjectAggregate& project, const CheckFamilies& checks,
                                          const ExportReadinessProbe& export_readiness, bool dirty);

// The summary of a full run's findings, stamped now, with the signature of their fingerprints.
ProjectCheckState full_check_state(const std::vector<CheckIssue>& issues);

}  // namespace zorvek
