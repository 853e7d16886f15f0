#pragma once

#include "exporting/contracts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// One printing-center choice, shared by its preview, PDF and printer outputs. The page leaves
// the target file to the receiver, which sets it with with_output_path.
struct PrintCenterRequest {
  TimetableScope scope = TimetableScope::Classes;
  QStringList selected_entity_ids{};
  WeekSelection week_selection = WeekSelection::Both;
  std::optional<QString> current_week{};  // never set by the page
  PageSettings page{};
  LayoutSettings layout{};
  QStringList branch_ids{};  // the print context's filters; all empty: the whole project
  QStringList site_ids{};
  QStringList profile_ids{};
  std::optional<QString> output_path{};
  OverwritePolicy overwrite_policy = OverwritePolicy::Fail;

  // A copy with the target file, and the policy when one is given.
  PrintCenterRequest with_output_path(const QString& path, std::optional<OverwritePolicy> policy = {}) const;

  // The plan of one output kind, a draft exactly for the preview. The plan's own checks apply:
  // a PDF needs its target file.
  ExportPlan to_plan(ExportKind kind, const QString& expected_project_revision = {},
                     const QString& snapshot_fingerprint = {}) const;

  bool operator==(const PrintCenterRequest& other) const = default;
};

}  // namespace zorvek
