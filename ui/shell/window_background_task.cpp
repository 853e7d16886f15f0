// The one background task of the import and output flows, and the requests that must wait
// for it.
#include "ui/shell/main_window.h"
#include "ui_system/components/busy_overlay.h"

#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>

namespace zorvek {

bool MainWindow::background_work_running() const {
  return background_task_ != nullptr || active_import_worker_ != nullptr || embedded_import_wizard_ != nullptr;
}

bool MainWindow::refuse_during_background_task() {
  if (!background_work_running()) return false;
  show_status(QStringLiteral("Egy import vagy kimenet még fut. Várd meg a végét, vagy szakítsd meg."), 6000);
  return true;
}

std::optional<WorkerOutcome> MainWindow::run_background_task(const QString& title, BackgroundTask task) {
  if (refuse_during_background_task()) return std::nullopt;
  BackgroundTaskRun run(std::move(task), this);
  // The page may go while the task runs (a lazy page built meanwhile): the overlay goes with it.
  const QPointer<ZorvekBusyOverlay> overlay = new ZorvekBusyOverlay(pages_->currentWidget());
  background_task_ = &run;
  const auto finished = qScopeGuard([this, overlay] {
    background_task_ = nullptr;
    if (overlay) {
      overlay->finish();
      overlay->deleteLater();
    }
  });
  connect(overlay, &ZorvekBusyOverlay::cancelRequested, &run, [this, &run] {
    guarded(QStringLiteral("A művelet nem szakítható meg"), [&run] { run.request_cancel(); });
  });
  overlay->start(title);
  return run.exec();
}

}  // namespace zorvek
