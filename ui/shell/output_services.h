#pragma once

#include "domain/export_contracts.h"
#include "exporting/contracts.h"
#include "ui/background_task_worker.h"

#include <QDate>
#include <QString>

#include <any>
#include <exception>
#include <optional>

namespace zorvek {

class DialogSlot;
class ExportCoordinator;
class OutputPages;
class OutputWorkflow;
class ProjectService;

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

// What the export wizard and the printing center produce through: the output flows' worker
// with its autosave hold, the export coordinator, the opening of finished outputs, the recent
// outputs and the one report of a failed output.
class OutputServices {
 public:
  virtual ~OutputServices() = default;
  virtual ExportCoordinator& export_coordinator() const = 0;
  // A file-producing task of the background work while a due autosave waits. Returns the
  // task's result; raises ExportCancelledError when it was cancelled before it finished, or
  // the task's error.
  virtual std::any run_output_worker(const QString& title, BackgroundTask task) = 0;
  virtual bool open_export_result(const QString& path) = 0;
  virtual bool open_export_result_folder(const QString& path) = 0;
  // Opens a file that an output has just written. The output has already succeeded: a system
  // with no program for the file gets the status-line notice naming the file's folder (and
  // kept as the last notice), never a box; false then.
  virtual bool open_finished_output(const QString& path) = 0;
  // A produced file joins the output center's recent outputs.
  virtual void record_output(const ExportResult& result, ExportKind kind,
                             std::optional<QDate> validity_start = std::nullopt,
                             std::optional<QDate> validity_end = std::nullopt) = 0;
  // Reports a failed output: logged under `log_text`, its message kept as the last notice and
  // returned for the status line.
  virtual QString report_output_failure(const char* log_text, std::exception_ptr error) = 0;
};

}  // namespace zorvek
