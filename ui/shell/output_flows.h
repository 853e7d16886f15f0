#pragma once

#include "domain/export_contracts.h"
#include "exporting/contracts.h"
#include "ui/background_task_worker.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace zorvek {

class BackgroundWork;
class ExportCoordinator;
class ExportPlan;
class ExportWizardDialog;
class OutputCenterPage;
class SystemOpener;
class WindowFeedback;
struct ExportPreflightResult;
struct ExportSnapshot;
struct ExportWizardRequest;
struct NativePrintFactories;
struct PrintCenterRequest;
struct WindowDialogs;

// How long the status line says where a finished output lies that the system did not open.
inline constexpr int UNOPENED_OUTPUT_NOTICE_MS = 15000;

// The notice of a finished output that the system did not open: the folder it lies in.
QString unopened_output_notice(const QString& path);

// What the output flows ask of the window beyond its feedback.
struct OutputFlowsWindow {
  // The open project as the window shows it, and whether there is one.
  std::function<ExportSnapshot()> snapshot;
  std::function<bool()> has_project;
  // Where a produced file is proposed: the project file's folder, else the project folder.
  std::function<QString()> output_directory;
  // The start center, for a request that needs a project.
  std::function<void()> show_start_center;
  // The window's one secondary dialog: the open one raised, else none; and the opening of a
  // new one (MainWindow::open_dialog).
  std::function<QDialog*()> raise_active_dialog;
  std::function<QDialog*(const std::function<QDialog*(QWidget*)>&)> open_dialog;
  // The output center: once built (else none), and built when needed.
  std::function<OutputCenterPage*()> built_output_center;
  std::function<OutputCenterPage*()> output_center;
  // The printing center takes the focus back after its request.
  std::function<void()> focus_printing_center;
  // While an output or the wizard runs, a due autosave waits.
  std::function<void()> hold_autosave;
  std::function<void()> release_autosave;
};

// The window's output flows: the export wizard, the KRÉTA export, the printing center's
// requests and the recent outputs. Each takes one snapshot of the open project when it
// starts, describes its output with one plan and never writes the project. Failures are
// reported in the status line (or on the wizard's result step); only a produced file or
// folder that the user asked to open and that cannot be opened shows a box.
class OutputFlows : public QObject {
  Q_OBJECT

 public:
  // Without an opener the system's default programs open the outputs; without factories the
  // platform's printer and dialogs print them.
  OutputFlows(WindowFeedback& feedback, BackgroundWork& background_work, const WindowDialogs& dialogs,
              std::function<QDate()> today, OutputFlowsWindow window, SystemOpener* opener = nullptr,
              std::shared_ptr<const NativePrintFactories> print_factories = {});
  ~OutputFlows() override;

  ExportCoordinator& export_coordinator() const { return *export_coordinator_; }
  // The KRÉTA readiness of a validity period and profile (empty: the snapshot's).
  ExportPreflightResult output_center_preflight(const QDate& validity_start, const QDate& validity_end,
                                                const QString& profile_id = QString()) const;
  void start_kreta_export(const QDate& validity_start, const QDate& validity_end, bool allow_critical_errors = false,
                          const QString& profile_id = QString());
  // A preview, print or PDF of the printing center; the PDF is written on the worker thread.
  void execute_print_center_request(ExportKind kind, const PrintCenterRequest& request);
  // A file-producing task of the background work while a due autosave waits. Returns the
  // task's result; raises ExportCancelledError when it was cancelled before it finished, or
  // the task's error.
  std::any run_output_worker(const QString& title, BackgroundTask task);
  bool open_export_result(const QString& path);
  bool open_export_result_folder(const QString& path);
  // Opens a file that an output has just written. The output has already succeeded: a system
  // with no program for the file gets the status-line notice naming the file's folder (and
  // kept as the last notice), never a box; false then.
  bool open_finished_output(const QString& path);
  // The export wizard over one snapshot, opened window-modally without waiting; an open dialog
  // of the window is raised and returned instead. None without a project.
  QDialog* open_export_wizard(ExportKind kind = ExportKind::HumanXlsx,
                              TimetableScope initial_scope = TimetableScope::CurrentView);
  void choose_export_output_path(ExportWizardDialog& wizard, ExportKind kind, const ExportSnapshot& snapshot);
  void execute_export_request(ExportWizardDialog& wizard, const ExportSnapshot& snapshot,
                              const ExportWizardRequest& request);
  static ExportPlan export_plan_from_request(const ExportSnapshot& snapshot, const ExportWizardRequest& request);
  // The output center, once built, shows the snapshot with its readiness.
  void refresh_output_center(const ExportSnapshot& snapshot);

 private:
  // Opens a file or folder that the person asked for; a failure is shown under `failure_title`.
  bool open_requested(void (*open)(const QString&, SystemOpener&), const QString& path, const QString& failure_title);
  // A produced file joins the output center's recent outputs.
  void record_output(const ExportResult& result, ExportKind kind, std::optional<QDate> validity_start = std::nullopt,
                     std::optional<QDate> validity_end = std::nullopt);
  // Reports a failed output: logged under `log_text`, its message kept as the last notice and
  // returned for the status line.
  QString report_output_failure(const char* log_text, std::exception_ptr error);

  WindowFeedback& feedback_;
  BackgroundWork& background_work_;
  const WindowDialogs& dialogs_;
  std::function<QDate()> today_;
  OutputFlowsWindow window_;
  SystemOpener* opener_;
  std::shared_ptr<const NativePrintFactories> print_factories_;
  std::unique_ptr<ExportCoordinator> export_coordinator_;
};

}  // namespace zorvek
