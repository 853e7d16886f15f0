// The one background task of the import and output flows, and the requests that must wait
// for it.
#include "ui/shell/background_work.h"

#include "domain/errors.h"
#include "exporting/errors.h"
#include "importing/import_errors.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box_layout.h"
#include "ui_system/window_feedback.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>

namespace zorvek {

namespace {

const QString WORK_RUNNING = QStringLiteral("Egy import vagy kimenet még fut. Várd meg a végét, vagy szakítsd meg.");
const QString IMPORT_WORKER_BUSY = QStringLiteral("Már folyamatban van egy importellenőrzés.");
const QString IMPORT_WORKER_DETAIL = QStringLiteral("A ZORVEK a háttérben ellenőrzi és előkészíti a munkafüzetet.");
const QString IMPORT_CANCEL_DETAIL =
    QStringLiteral("A folyamat biztonságos leállítása folyamatban van; a projekt nem változik.");

}  // namespace

BackgroundWork::BackgroundWork(WindowFeedback& feedback, BackgroundWorkSurfaces surfaces)
    : feedback_(feedback), surfaces_(std::move(surfaces)) {}

bool BackgroundWork::running() const {
  return task_run_ != nullptr || import_worker_ != nullptr || embedded_wizard_ != nullptr;
}

bool BackgroundWork::refuse_while_running() {
  if (!running()) return false;
  feedback_.show_status(WORK_RUNNING, 6000);
  return true;
}

std::optional<WorkerOutcome> BackgroundWork::run_task(const QString& title, BackgroundTask task) {
  if (refuse_while_running()) return std::nullopt;
  BackgroundTaskRun run(std::move(task), this);
  // The page may go while the task runs (a lazy page built meanwhile): the overlay goes with it.
  const QPointer<ZorvekBusyOverlay> overlay = new ZorvekBusyOverlay(surfaces_.current_page());
  task_run_ = &run;
  const auto finished = qScopeGuard([this, overlay] {
    task_run_ = nullptr;
    if (overlay) {
      overlay->finish();
      overlay->deleteLater();
    }
  });
  connect(overlay, &ZorvekBusyOverlay::cancelRequested, &run, [this, &run] {
    feedback_.guarded(QStringLiteral("A művelet nem szakítható meg"), [&run] { run.request_cancel(); });
  });
  overlay->start(title);
  return run.exec();
}

std::any BackgroundWork::run_import_step(const QString& title, BackgroundTask task) {
  // One background task at a time, imports and outputs alike: the running one goes on.
  if (import_worker_ || task_run_) throw ZorvekError(IMPORT_WORKER_BUSY);
  // The worker has no parent: the window may only go after it has been joined (see
  // join_import_step), and the thread object then goes by deleteLater on the GUI thread.
  const QPointer<ImportWorker> worker = new ImportWorker(std::move(task));
  const QPointer<ZorvekBusyOverlay> overlay = new ZorvekBusyOverlay(surfaces_.window_area);
  overlay->setAccessibleName(title);
  import_worker_ = worker;
  // The window, and this with it, may be destroyed while this call waits (the window stops
  // and joins the worker first); from then on nothing here may touch this.
  const QPointer<BackgroundWork> self = this;
  const auto finished = qScopeGuard([this, self, worker, overlay] {
    if (overlay) {
      overlay->finish();
      overlay->deleteLater();
    }
    if (worker) worker->deleteLater();
    if (!self) return;
    import_worker_ = nullptr;
  });
  // On this call's stack, not owned by a widget: it must outlive the window's destruction.
  QEventLoop loop;
  // Queued, so that a task that ends before the loop starts still ends it.
  connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  connect(overlay, &ZorvekBusyOverlay::cancelRequested, worker, [worker, overlay] {
    run_guarded("MainWindow::import_worker_cancel", [&] {
      if (!worker || worker->cancel_requested()) return;
      worker->request_cancel();
      if (overlay) overlay->set_detail(IMPORT_CANCEL_DETAIL);
    });
  });
  worker->start();
  overlay->start(title, IMPORT_WORKER_DETAIL);
  overlay->setFocus();
  loop.exec();
  worker->wait();
  // The window went meanwhile: it asked the task to stop, so the step ends as cancelled
  // whatever the task left.
  if (!self) throw ImportCancelledError();
  const WorkerOutcome outcome{.result_value = worker->result_value(), .error = worker->error(),
                              .cancelled = worker->cancelled()};
  return take_worker_result<ImportCancelledError>(outcome);
}

std::any BackgroundWork::run_output_task(const QString& title, BackgroundTask task) {
  if (running()) throw ExportError(WORK_RUNNING);
  BackgroundTaskRun run(std::move(task), this);
  task_run_ = &run;
  const QPointer<QProgressDialog> progress = new QProgressDialog(surfaces_.progress_parent());
  const auto finished = qScopeGuard([this, progress] {
    task_run_ = nullptr;
    if (progress) {
      progress->hide();
      progress->deleteLater();
    }
  });
  auto* cancel = new QPushButton(QStringLiteral("Megszakítás"), progress);
  progress->setObjectName(QStringLiteral("OutputProgressDialog"));
  progress->setWindowTitle(QStringLiteral("ZORVEK kiadás"));
  progress->setMinimumWidth(title_bar_width(*progress));
  progress->setLabelText(title);
  progress->setAccessibleName(title);
  progress->setRange(0, 0);
  progress->setWindowModality(Qt::WindowModal);
  progress->setCancelButton(cancel);
  progress->setMinimumDuration(0);
  // The dialog stays until the worker has finished, also after a cancel request.
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  connect(progress, &QProgressDialog::canceled, &run, [&run, progress, cancel] {
    run_guarded("output worker cancel", [&] {
      if (!run.request_cancel()) return;
      progress->setLabelText(QStringLiteral("Megszakítás folyamatban…"));
      cancel->setEnabled(false);
      progress->show();
    });
  });
  progress->show();
  const WorkerOutcome outcome = run.exec();
  if (outcome.error) std::rethrow_exception(outcome.error);
  // A task that returned counts as finished, even when a cancel request came after its last
  // check: its file is already in place.
  if (outcome.result_value.has_value()) return outcome.result_value;
  if (outcome.cancelled) throw ExportCancelledError();
  return outcome.result_value;
}

void BackgroundWork::join_import_step() noexcept {
  if (!import_worker_) return;
  import_worker_->request_cancel();
  import_worker_->wait();
}

}  // namespace zorvek
