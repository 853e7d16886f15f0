#pragma once

#include "application/checks/export_readiness.h"
#include "domain/project_aggregate.h"

#include <vector>

namespace zorvek {

// The export preflight of a KRÉTA workbook of the project's current view: a fresh snapshot
// of the project's selected profile, both weeks, the school year's validity period (none
// for a school year that is not two consecutive years), and a target in the temporary
// folder that is only looked at. Nothing is written and the project is not changed. This is
// the probe that the check service's full run takes its export-readiness findings from.
std::vector<ExportReadinessFinding> kreta_readiness_findings(const ProjectAggregate& project, bool dirty);

}  // namespace zorvek
