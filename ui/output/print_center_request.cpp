/*
 * Derives an export plan, or a copy with another output path, from a print request, which itself
 * stays unchanged.
 */
#include "ui/output/print_center_request.h"

namespace zorvek {

// Without a policy the copy keeps the overwrite policy of this request.
PrintCenterRequest PrintCenterRequest::with_output_path(const QString& path,
                                                        std::optional<OverwritePolicy> policy) const {
  PrintCenterRequest copy = *this;
  copy.output_path = path;
  if (policy) copy.overwrite_policy = *policy;
  return copy;
}

// The kind, revision and fingerprint come from the caller and the other choices from the request's
// fields. The draft flag follows from the kind alone: it is true for PrintPreview and false for
// any other kind.
ExportPlan PrintCenterRequest::to_plan(ExportKind kind, const QString& expected_project_revision,
                                       const QString& snapshot_fingerprint) const {
  return ExportPlan({.kind = kind,
                     .scope = scope,
                     .selected_entity_ids = selected_entity_ids,
                     .branch_ids = branch_ids,
                     .site_ids = site_ids,
                     .profile_ids = profile_ids,
                     .week_selection = week_selection,
                     .current_week = current_week,
                     .page = page,
                     .layout = layout,
                     .output_path = output_path,
                     .overwrite_policy = overwrite_policy,
                     .expected_project_revision = expected_project_revision,
                     .snapshot_fingerprint = snapshot_fingerprint,
                     .draft = kind == ExportKind::PrintPreview});
}

}  // namespace zorvek
