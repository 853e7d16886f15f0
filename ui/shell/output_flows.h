#pragma once

#include "domain/export_contracts.h"
#include "exporting/contracts.h"
#include "ui/background_task_worker.h"
#include "ui/shell/output_services.h"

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
class ExportWizardFlow;
class OutputCenterPage;
class OutputPages;
class OutputWorkflow;
class PrintCenterOutput;
class ProjectService;
class SystemOpener;
class WindowFeedback;
struct ExportPreflightResult;
struct ExportSnapshot;
struct NativePrintFactories;
struct WindowDialogs;

// The window's output flows: the KRÉTA export, the opening of produced files and the recent
// outputs, and through them the export wizard and the printing center's requests. Each takes one snapshot of the open project when it
// starts, describes its output with one plan and never writes the project. Failures are
// reported in the status line (or on the wizard's result step); only a produced file or
// folder that the user asked to open and that cannot be opened shows a box.
class OutputFlows : public QObject, public OutputServices {
  Q_OBJECT

 public:
  // Without an opener the system's default programs open the outputs; without factories the
  // platform's printer and dialogs print them.
  OutputFlows(WindowFeedback& feedback, BackgroundWork& background_work, const WindowDialogs& dialogs,
              std::function<QDate()> today, OutputFlowsParts parts, SystemOpener* opener = nullptr,
              std::shared_ptr<const NativePrintFactories> print_factories = {});
  ~OutputFlows() override;

  ExportCoordinator& export_coordinator() const override { return *export_coordinator_; }
  // The KRÉTA readiness of a validity period and profile (empty: the snapshot's).
  ExportPreflightResult output_center_preflight(const QDate& validity_start, const QDate& validity_end,
                                                const QString& profile_id = QString()) const;
  void start_kreta_export(const QDate& validity_start, const QDate& validity_end, bool allow_critical_errors = false,
                          const QString& profile_id = QString());
  // The export wizard and the printing center's outputs, which produce through these flows.
  ExportWizardFlow& export_wizard() const { return *export_wizard_; }
  PrintCenterOutput& print_center() const { return *print_center_; }
  std::any run_output_worker(const QString& title, BackgroundTask task) override;
  bool open_export_result(const QString& path) override;
  bool open_export_result_folder(const QString& path) override;
  bool open_finished_output(const QString& path) override;
  // The output center, once built, shows the snapshot with its readiness.
  void refresh_output_center(const ExportSnapshot& snapshot);
  void record_output(const ExportResult& result, ExportKind kind, std::optional<QDate> validity_start = std::nullopt,
                     std::optional<QDate> validity_end = std::nullopt) override;
  QString report_output_failure(const char* log_text, std::exception_ptr error) override;

 private:
  // Opens a file or folder that the person asked for; a failure is shown under `failure_title`.
  bool open_requested(void (*open)(const QString&, SystemOpener&), const QString& path, const QString& failure_title);

  WindowFeedback& feedback_;
  BackgroundWork& background_work_;
  const WindowDialogs& dialogs_;
  std::function<QDate()> today_;
  OutputFlowsParts parts_;
  SystemOpener* opener_;
  std::shared_ptr<const NativePrintFactories> print_factories_;
  std::unique_ptr<ExportCoordinator> export_coordinator_;
  std::unique_ptr<ExportWizardFlow> export_wizard_;
  std::unique_ptr<PrintCenterOutput> print_center_;
};

}  // namespace zorvek
