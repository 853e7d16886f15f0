// One step of an import on the worker thread, behind the busy overlay over the whole window.
#include "importing/import_errors.h"
#include "ui/shell/main_window.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/event_guard.h"

#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>

namespace zorvek {

namespace {

const QString IMPORT_WORKER_BUSY = QStringLiteral("Már folyamatban van egy importellenőrzés.");
const QString IMPORT_WORKER_DETAIL = QStringLiteral("A ZORVEK a háttérben ellenőrzi és előkészíti a munkafüzetet.");
const QString IMPORT_CANCEL_DETAIL =
    QStringLiteral("A folyamat biztonságos leállítása folyamatban van; a projekt nem változik.");

}  // namespace

std::any MainWindow::run_import_worker(const QString& title, BackgroundTask task) {
  // One background task at a time, imports and outputs alike: the running one goes on.
  if (active_import_worker_ || background_task_) throw ZorvekError(IMPORT_WORKER_BUSY);
  // The worker has no parent: the window may only go after it has been joined (see the
  // destructor), and the thread object then goes by deleteLater on the GUI thread.
  const QPointer<ImportWorker> worker = new ImportWorker(std::move(task));
  const QPointer<ZorvekBusyOverlay> overlay = new ZorvekBusyOverlay(centralWidget());
  overlay->setAccessibleName(title);
  active_import_worker_ = worker;
  active_import_progress_ = overlay;
  // The window may be destroyed while this call waits (its destructor stops and joins the
  // worker); from then on nothing here may touch it.
  const QPointer<MainWindow> window = this;
  const auto finished = qScopeGuard([this, window, worker, overlay] {
    if (overlay) {
      overlay->finish();
      overlay->deleteLater();
    }
    if (worker) worker->deleteLater();
    if (!window) return;
    active_import_worker_ = nullptr;
    active_import_progress_ = nullptr;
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
  // The window went meanwhile: its destructor asked the task to stop, so the step ends as
  // cancelled whatever the task left.
  if (!window) throw ImportCancelledError();
  const WorkerOutcome outcome{.result_value = worker->result_value(), .error = worker->error(),
                              .cancelled = worker->cancelled()};
  return take_worker_result<ImportCancelledError>(outcome);
}

void MainWindow::join_import_worker() noexcept {
  if (!active_import_worker_) return;
  active_import_worker_->request_cancel();
  active_import_worker_->wait();
}

}  // namespace zorvek
