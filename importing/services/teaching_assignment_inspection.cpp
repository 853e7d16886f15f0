/*
 * Reads one workbook in fixed phases and gathers what they found in a single inspection. The
 * preflight evidence comes first because the description, the structure discovery and the search
 * past the column limit all work from it. Both entry points share the same phases and differ in
 * the registry they detect against and in whether an unknown structure is refused. The scope
 * listing stands apart: it looks at the project alone.
 */
#include "importing/services/teaching_assignment_inspection.h"

#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/cells_beyond_limit.h"
#include "importing/import_errors.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_recognizer.h"

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

TeachingAssignmentsInspection inspect(const QString& path, const ImportLimits& limits, const CancelPredicate& cancelled,
                                      const DetectionRegistry& registry) {
  const auto poll = [&] { poll_cancellation(cancelled); };
  TeachingAssignmentsInspection inspection;
  inspection.evidence = preflight_xlsx(path, limits, XlsxSecurityPolicy{}, cancelled);
  poll();
  try {
    inspection.descriptor = describe_xlsx_workbook(inspection.evidence, limits, DEFAULT_MAX_HEADER_ROWS, cancelled);
  } catch (const XlsxSecurityError& failure) {
    // A sheet declared wider than the limit: the refusal names the first filled cell past it
    // where there is one, so that the planner knows which part of the table to export apart.
    if (failure.diagnostic_code() != DiagnosticCode::ColumnLimitExceeded) throw;
    // Throws a more precise refusal if it finds a filled cell past the limit. If it returns, the
    // rethrow below reports the original failure, so the workbook is refused either way.
    refuse_first_cell_beyond_limit(inspection.evidence, limits, cancelled);
    throw;
  }
  poll();
  inspection.detection = registry.detect(inspection.descriptor);
  inspection.structure_discovery = discover_teaching_assignment_structures(inspection.evidence, limits, cancelled);
  poll();
  return inspection;
}

}  // namespace

TeachingAssignmentsInspection inspect_wave_c_file(const QString& path, const ImportLimits& limits, const CancelPredicate& cancelled) {
  return inspect(path, limits, cancelled, build_wave_c_source_registry());
}

TeachingAssignmentsInspection inspect_teaching_assignments_file(const QString& path, const ImportLimits& limits,
                                                                const CancelPredicate& cancelled) {
  TeachingAssignmentsInspection inspection = inspect(path, limits, cancelled, build_teaching_assignments_registry());
  // Only Unknown is refused here. An ambiguous discovery passes through with its candidates, so
  // that the caller can still choose a structure.
  if (inspection.structure_discovery.status == StructureDiscoveryStatus::Unknown) throw AssignmentStructureInvalidError();
  return inspection;
}

std::vector<TeachingAssignmentImportScope> available_teaching_assignment_scopes(const ProjectAggregate& project) {
  struct Ranked {
    int branch_order;
    int site_order;
    QString branch_id;
    QString site_id;
    TeachingAssignmentImportScope scope;
  };
  std::vector<Ranked> ranked;
  for (const auto& [branch_id, branch] : project.education_branches) {
    if (!branch.active) continue;
    // A branch whose profile is missing or inactive offers no scope at all, however many active
    // sites it is linked to.
    const ScheduleProfile* profile = project.schedule_profiles.find(branch.schedule_profile_id);
    if (profile == nullptr || !profile->active) continue;
    for (const EducationBranchSite& link : project.education_branch_sites) {
      if (link.education_branch_id != branch_id) continue;
      const Site* site = project.sites.find(link.site_id);
      if (site == nullptr || !site->active) continue;
      ranked.push_back({branch.sort_order, site->sort_order, branch_id, site->id,
                        {.education_branch_id = branch_id, .site_id = site->id, .schedule_profile_id = branch.schedule_profile_id}});
    }
  }
  // The sort orders decide first and the ids break ties: branch order 1 with site order 2 comes
  // before branch order 2 with site order 1.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& left, const Ranked& right) {
    return std::tie(left.branch_order, left.site_order, left.branch_id, left.site_id) <
           std::tie(right.branch_order, right.site_order, right.branch_id, right.site_id);
  });
  std::vector<TeachingAssignmentImportScope> scopes;
  for (Ranked& entry : ranked) {
    // Two links between the same branch and site give equal scopes, and the first is kept. The
    // entry may be moved from because it is not read again.
    if (std::find(scopes.begin(), scopes.end(), entry.scope) == scopes.end()) scopes.push_back(std::move(entry.scope));
  }
  return scopes;
}

}  // namespace zorvek
