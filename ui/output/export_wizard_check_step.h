#pragma once

#include "exporting/preflight_result.h"

class QLabel;
class QListWidget;
class QVBoxLayout;
class QWidget;

namespace zorvek {

class InfoBanner;
class SecondaryButton;
class StatusBadge;

// The export wizard's third step: the readiness check of the chosen output, its counts and
// issues, and a line that sums up the choices.
class ExportWizardCheckStep {
 public:
  ExportWizardCheckStep(QWidget* content, QVBoxLayout* layout);

  // No check can run here: the owner runs the final one before the output is made.
  void show_check_left_to_owner();
  void show_check(const ExportPreflightResult& result);

  InfoBanner* preflight_banner = nullptr;
  StatusBadge* blocker_badge = nullptr;
  StatusBadge* warning_badge = nullptr;
  StatusBadge* row_badge = nullptr;
  SecondaryButton* rerun_button = nullptr;
  QListWidget* issue_list = nullptr;
  QLabel* plan_summary = nullptr;
};

}  // namespace zorvek
