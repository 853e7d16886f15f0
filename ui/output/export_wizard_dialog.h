#pragma once

#include "exporting/contracts.h"
#include "exporting/preflight_result.h"
#include "exporting/snapshots.h"
#include "ui/output/export_wizard_check_step.h"
#include "ui/output/export_wizard_content_step.h"
#include "ui/output/export_wizard_request.h"
#include "ui/output/export_wizard_result_step.h"
#include "ui/output/export_wizard_settings_step.h"
#include "ui/output/output_option_lists.h"

#include <QDialog>
#include <QMap>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace zorvek {

class ErrorBanner;
class SummaryCard;
class WizardFooterBar;
class WizardStepRail;

// The title of an output kind in the wizard's window title, header and summaries.
QString export_kind_title(ExportKind kind);

// What the wizard is opened with; every member may stay empty. Without a preflight provider
// the check step shows placeholders and the owner runs the final check itself.
struct ExportWizardOptions {
  OutputEntityOptions entity_options{};
  OutputFilterOptions filter_options{};
  std::function<ExportPreflightResult(const ExportWizardRequest&)> preflight_provider{};
  std::function<ExportSnapshot()> snapshot_provider{};
  TimetableScope initial_scope = TimetableScope::CurrentView;
};

// The four-step set-up of one output of a fixed kind: content, settings, the readiness check
// and the result. It produces, chooses and opens nothing itself and never touches the project:
// its owner answers the signals and hands the outcome back with set_processing and set_result.
class ExportWizardDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int STEP_COUNT = 4;
  static constexpr int RESULT_STEP = 3;
  static constexpr int CHECK_STEP = 2;

  explicit ExportWizardDialog(ExportKind kind, ExportWizardOptions options = {}, QWidget* parent = nullptr);

  ExportKind kind() const { return kind_; }
  int current_step() const { return current_step_; }
  bool processing() const { return processing_; }
  const std::optional<ExportPreflightResult>& last_preflight() const { return last_preflight_; }
  const std::optional<ExportResult>& result() const { return result_; }

  // The choices of the current controls.
  ExportWizardRequest request() const;
  void set_output_path(const std::optional<QString>& path);
  // Runs the check of the current request and shows it; none without a provider.
  std::optional<ExportPreflightResult> run_preflight();
  // Shows the outcome that the owner produced and moves to the result step.
  void set_result(const ExportResult& result);
  void set_processing(bool processing);
  void apply_width_mode(int width);

  // Navigation as the footer, the keys and the rail reach it.
  void next();
  void back();
  void step_requested(int index);
  void cancel();
  void primary();
  void reject() override;

  WizardStepRail* rail = nullptr;
  QStackedWidget* stack = nullptr;
  SummaryCard* live = nullptr;
  QHBoxLayout* body = nullptr;
  WizardFooterBar* footer = nullptr;
  std::array<ErrorBanner*, STEP_COUNT> validation_banners{};

  // The four steps, in order.
  std::unique_ptr<ExportWizardContentStep> content_step;
  std::unique_ptr<ExportWizardSettingsStep> settings_step;
  std::unique_ptr<ExportWizardCheckStep> check_step;
  std::unique_ptr<ExportWizardResultStep> result_step;

  // The live summary's values by row label ("Formátum" … "Állapot").
  QMap<QString, QLabel*> summary_values;

 signals:
  void outputRequested(const zorvek::ExportWizardRequest& request);
  void outputPathRequested(zorvek::ExportKind kind);
  void openOutputRequested(const QString& path);
  void openOutputFolderRequested(const QString& path);
  void newOutputRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build_header(QVBoxLayout* outer);
  void build_summary_panel();
  QVBoxLayout* page_shell(int index, const QString& title, const QString& description);
  void connect_controls();
  void scope_changed();
  void week_changed();
  void show_step(int index);
  bool validate_step(int index);
  void show_validation(int step, const QString& message, QWidget* focus);
  void update_plan_summary();
  void update_live_summary();
  void set_summary_value(const QString& row, const QString& value);
  bool result_names_file() const;

  ExportKind kind_;
  OutputEntityOptions entity_options_;
  std::function<ExportPreflightResult(const ExportWizardRequest&)> preflight_provider_;
  std::function<ExportSnapshot()> snapshot_provider_;
  std::optional<ExportPreflightResult> last_preflight_;
  std::optional<ExportResult> result_;
  int current_step_ = 0;
  bool processing_ = false;
};

}  // namespace zorvek
