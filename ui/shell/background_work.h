#pragma once

#include "ui/background_task_worker.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
#include <functional>
#include <optional>

class QWidget;

namespace zorvek {

class WindowFeedback;

// Where the waiting surfaces of the background work stand in the window.
struct BackgroundWorkSurfaces {
  // What the busy overlay of an import step covers: the window's whole area.
  QWidget* window_area = nullptr;
  // What the busy overlay of any other task covers: the page shown now.
  std::function<QWidget*()> current_page;
  // The parent of the output progress dialog, which blocks it while the output runs.
  std::function<QWidget*()> progress_parent;
};

// The window's background work: one task at a time on the worker thread, imports and outputs
// alike, while the window keeps serving events behind a busy overlay or the output progress
// dialog whose cancel button asks the task to stop; and the refusal of requests that would
// pull the ground from under a running task. An import wizard that runs as a page of the
// window counts as work under way as well.
class BackgroundWork : public QObject {
  Q_OBJECT

 public:
  BackgroundWork(WindowFeedback& feedback, BackgroundWorkSurfaces surfaces);

  // A task behind the busy overlay over the current page. Nothing when work already runs (the
  // second is refused with a message).
  std::optional<WorkerOutcome> run_task(const QString& title, BackgroundTask task);
  // One step of an import (inspection, review session, timetable preview or build) behind the
  // busy overlay over the whole window. Refused (ZorvekError) while another task runs. Raises
  // ImportCancelledError when the user cancelled, also when the task finished meanwhile, and
  // the task's own failure unchanged.
  std::any run_import_step(const QString& title, BackgroundTask task);
  // A file-producing task behind the window-modal progress dialog "ZORVEK kiadás". Refused
  // (ExportError) while other work runs. Returns the task's result; raises
  // ExportCancelledError when it was cancelled before it finished, or the task's error.
  std::any run_output_task(const QString& title, BackgroundTask task);

  // Whether an import step, an output or an embedded import wizard is under way.
  bool running() const;
  bool import_step_running() const { return import_worker_ != nullptr; }
  // While work runs, closing the window or putting another project in place is refused with
  // a message (true).
  bool refuse_while_running();
  // The import wizard while it runs as a page of the window, else none.
  QWidget* embedded_wizard() const { return embedded_wizard_; }
  void set_embedded_wizard(QWidget* wizard) { embedded_wizard_ = wizard; }
  // Asks a running import step to stop and waits for its thread: the window never goes while
  // the thread still runs.
  void join_import_step() noexcept;

 private:
  WindowFeedback& feedback_;
  BackgroundWorkSurfaces surfaces_;
  QPointer<BackgroundTaskRun> task_run_;
  // The worker of the one import step that runs now.
  QPointer<ImportWorker> import_worker_;
  QPointer<QWidget> embedded_wizard_;
};

}  // namespace zorvek
