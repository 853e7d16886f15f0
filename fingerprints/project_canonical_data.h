/*
 * Declares the overload set that turns domain records into CanonicalData, so the argument's type
 * alone picks the form. semantic_project_fingerprint calls it on a project's normal form, passes
 * the result through semantic_project_data and hashes what is left. Member names therefore matter
 * as much as values: a renamed member changes the hashed text, and with it fingerprints already
 * stored in project files.
 */
#pragma once

#include "domain/project_aggregate.h"
#include "fingerprints/canonical_data.h"

namespace zorvek {

// The canonical form of the project's records: one member per declared field, named like
// the field. The import secret enters only as the SHA-256 of its bytes.
CanonicalData canonical_data(const ProjectMetadata& record);
CanonicalData canonical_data(const Institution& record);
CanonicalData canonical_data(const Site& record);
CanonicalData canonical_data(const SiteTravelTime& record);
CanonicalData canonical_data(const EducationBranch& record);
CanonicalData canonical_data(const EducationBranchSite& record);
CanonicalData canonical_data(const ScheduleProfile& record);
CanonicalData canonical_data(const TeachingPeriod& record);
CanonicalData canonical_data(const TeachingDay& record);
CanonicalData canonical_data(const BellPeriod& record);
CanonicalData canonical_data(const Teacher& record);
CanonicalData canonical_data(const NamedEntity& record);
CanonicalData canonical_data(const Group& record);
CanonicalData canonical_data(const Room& record);
CanonicalData canonical_data(const LessonCard& record);
CanonicalData canonical_data(const Placement& record);
CanonicalData canonical_data(const LessonStructure& record);
CanonicalData canonical_data(const LessonStructureOccurrence& record);
CanonicalData canonical_data(const RuleTargets& record);
CanonicalData canonical_data(const TimetableRule& record);
CanonicalData canonical_data(const IssueSuppression& record);
CanonicalData canonical_data(const ProjectCheckState& record);
CanonicalData canonical_data(const ImportMappingState& record);
CanonicalData canonical_data(const ImportMappingEntry& record);
// The result must be a record at its top level with the check state under `check_state`, because
// semantic_project_data matches that member by name and only there.
CanonicalData canonical_data(const ProjectAggregate& project);

}  // namespace zorvek
