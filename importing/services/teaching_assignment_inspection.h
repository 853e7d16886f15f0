#pragma once

#include "domain/project_aggregate.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/detection.h"
#include "importing/import_contracts.h"
#include "importing/import_limits.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/sources/kreta_teaching_assignments/structure_discovery.h"

#include <QString>

#include <vector>

namespace zorvek {

// Where a teaching-assignment import puts its classes and groups: an education branch, a site
// that teaches it and the branch's own schedule profile.
struct TeachingAssignmentImportScope {
  QString education_branch_id{};
  QString site_id{};
  QString schedule_profile_id{};
  friend bool operator==(const TeachingAssignmentImportScope&, const TeachingAssignmentImportScope&) = default;
};

// One inspection of a workbook against every supported contract.
struct TeachingAssignmentsInspection {
  XlsxFileEvidence evidence{};
  WorkbookDescriptor descriptor{};
  DetectionResult detection{};
  TeachingAssignmentsStructureDiscovery structure_discovery{};
};

// Preflight, description, detection against the five master-data sheets and the
// teaching-assignment workbook, and the teaching-assignment structure discovery, whatever
// the detection said (a master-data workbook simply has no structure). `cancelled` is
// polled between the phases (ImportCancelledError).
TeachingAssignmentsInspection inspect_wave_c_file(const QString& path, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                                  const CancelPredicate& cancelled = {});

// The same against the teaching-assignment contract alone; a workbook without any
// teaching-assignment structure is refused with AssignmentStructureInvalidError.
TeachingAssignmentsInspection inspect_teaching_assignments_file(const QString& path,
                                                                const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                                                const CancelPredicate& cancelled = {});

// Every active branch with an active schedule profile, paired with every active site that
// teaches it, by the branch's and the site's sort order, then their ids.
std::vector<TeachingAssignmentImportScope> available_teaching_assignment_scopes(const ProjectAggregate& project);

}  // namespace zorvek
