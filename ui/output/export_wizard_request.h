#pragma once

#include "domain/export_contracts.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The export wizard's choices for one output, exactly as the controls hold them when the
// output is asked for. Turned into a checked plan by to_plan.
struct ExportWizardRequest {
  ExportKind kind = ExportKind::HumanXlsx;
  TimetableScope scope = TimetableScope::CurrentView;
  QStringList selected_entity_ids{};  // sorted by id text
  QStringList branch_ids{};           // one branch, or empty for every branch
  QStringList site_ids{};
  QStringList profile_ids{};
  std::optional<QDate> validity_start{};
  std::optional<QDate> validity_end{};
  WeekSelection week_selection = WeekSelection::Both;
  std::optional<QString> current_week{};  // "A" or "B" with WeekSelection::Current
  PageSettings page{};
  LayoutSettings layout{};
  std::optional<QString> output_path{};
  OverwritePolicy overwrite_policy = OverwritePolicy::Fail;
  QString contract_version = QStringLiteral("1");
  bool draft = false;

  // The plan of these choices: every field copied, the snapshot's revision and fingerprint as
  // given, the current week from the argument when one is given, and never an override of
  // blockers. Raises the plan's own ValidationError for choices a plan cannot take.
  ExportPlan to_plan(const QString& expected_project_revision = {}, const QString& snapshot_fingerprint = {},
                     const std::optional<QString>& current_week_override = std::nullopt) const;

  bool operator==(const ExportWizardRequest& other) const = default;
};

}  // namespace zorvek
