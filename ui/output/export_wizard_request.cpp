/*
 * Copies the wizard's choices by name into ExportPlanFields and hands them to the ExportPlan
 * constructor, testing none of them itself.
 */
#include "ui/output/export_wizard_request.h"

namespace zorvek {

ExportPlan ExportWizardRequest::to_plan(const QString& expected_project_revision, const QString& snapshot_fingerprint,
                                        const std::optional<QString>& current_week_override) const {
  // An override that is present wins even when its text is empty: with current_week "A" and an
  // override of "B" the plan gets "B". A field left out of this list would silently take its
  // default.
  return ExportPlan(ExportPlanFields{
      .kind = kind,
      .scope = scope,
      .selected_entity_ids = selected_entity_ids,
      .branch_ids = branch_ids,
      .site_ids = site_ids,
      .profile_ids = profile_ids,
      .validity_start = validity_start,
      .validity_end = validity_end,
      .week_selection = week_selection,
      .current_week = current_week_override ? current_week_override : current_week,
      .page = page,
      .layout = layout,
      .output_path = output_path,
      .overwrite_policy = overwrite_policy,
      .expected_project_revision = expected_project_revision,
      .snapshot_fingerprint = snapshot_fingerprint,
      .draft = draft,
      .allow_critical_errors = false,
      .contract_version = contract_version,
  });
}

}  // namespace zorvek
