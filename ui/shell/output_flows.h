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
class DialogSlot;
class ExportCoordinator;
class ExportPlan;
class ExportWizardDialog;
class OutputCenterPage;
class OutputPages;
class OutputWorkflow;
class ProjectService;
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

// What the output flows are built over beyond their feedback: whether a project is open, the
// project workflow's side of an output, the pages they read and lead to, and the window's one
// secondary dialog.
struct OutputFlowsParts {
  const ProjectService& project_service;
  OutputWorkflow& workflow;
  OutputPages& pages;
  DialogSlot& dialog_slot;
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
              std::function<QDate()> today, OutputFlowsParts parts, SystemOpener* opener = nullptr,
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
  OutputFlowsParts parts_;
  SystemOpener* opener_;
  std::shared_ptr<const NativePrintFactories> print_factories_;
  std::unique_ptr<ExportCoordinator> export_coordinator_;
};

}  // namespace zorvek
