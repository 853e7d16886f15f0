// One file-producing task of an output flow on the worker thread, behind the window-modal
// progress dialog "ZORVEK kiadás" whose cancel button asks the task to stop.
#include "exporting/errors.h"
#include "ui/shell/main_window.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box_layout.h"

#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>

namespace zorvek {

std::any MainWindow::run_output_worker(const QString& title, BackgroundTask task) {
  if (background_work_running()) {
    throw ExportError(QStringLiteral("Egy import vagy kimenet még fut. Várd meg a végét, vagy szakítsd meg."));
  }
  hold_autosave();
  BackgroundTaskRun run(std::move(task), this);
  background_task_ = &run;
  // Over an open dialog of the window (the export wizard) the progress dialog blocks that
  // dialog too.
  QWidget* parent = active_dialog_ && active_dialog_->isVisible() ? static_cast<QWidget*>(active_dialog_.data())
                                                                 : static_cast<QWidget*>(this);
  const QPointer<QProgressDialog> progress = new QProgressDialog(parent);
  const auto finished = qScopeGuard([this, progress] {
    background_task_ = nullptr;
    if (progress) {
      progress->hide();
      progress->deleteLater();
    }
    release_autosave();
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

}  // namespace zorvek
