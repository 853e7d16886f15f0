// The window's update flow: the manual check, the offer held back behind other modal dialogs,
// the one update dialog fed by the runtime, and the hand-over to the installer.
#include "application/project/settings_store.h"
#include "program_version.h"
#include "ui/main_window/main_window.h"
#include "ui/updates/update_dialog.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QStatusBar>
#include <QTimer>

namespace zorvek {

namespace {

// The wait between two tries to show a held-back offer. If the blocking dialog closes 100 ms after
// a try, the offer follows about 150 ms later.
constexpr int PENDING_UPDATE_RETRY_MS = 250;

}  // namespace

// Creates the runtime and the retry timer and connects the runtime's signals to the window. It
// must come before check_for_updates() and the other methods here that use these two pointers.
void MainWindow::install_update_flow(std::optional<UpdateRuntimeOptions> options) {
  update_runtime_ = new UpdateRuntime(*settings_, this, options ? std::move(*options) : UpdateRuntimeOptions{});
  pending_update_timer_ = new QTimer(this);
  // Single shot, because show_pending_update() starts it again each time it finds the way blocked;
  // starting a running timer restarts it, so tries never pile up.
  pending_update_timer_->setSingleShot(true);
  connect(pending_update_timer_, &QTimer::timeout, this,
          [this] { run_guarded("show_pending_update", [this] { show_pending_update(); }); });
  connect(update_runtime_, &UpdateRuntime::updateAvailable, this, [this](UpdateManifestPtr manifest) {
    run_guarded("offer_update", [this, &manifest] { offer_update(std::move(manifest)); });
  });
  connect(update_runtime_, &UpdateRuntime::manualMessage, this, [this](const QString& title, const QString& text) {
    run_guarded("show_update_message", [&] { show_update_message(title, text); });
  });
  connect(update_runtime_, &UpdateRuntime::downloadStarted, this, [this] {
    // Download signals can arrive after the user has closed the dialog, when update_dialog_ is
    // null. The same test stands before the other uses of the dialog in these handlers.
    if (update_dialog_) update_dialog_->set_downloading();
  });
  connect(update_runtime_, &UpdateRuntime::downloadProgress, this, [this](qint64 received, qint64 total) {
    if (update_dialog_) update_dialog_->set_progress(received, total);
  });
  connect(update_runtime_, &UpdateRuntime::installerReady, this, [this](const QString&) {
    if (update_dialog_) update_dialog_->set_verified();
  });
  connect(update_runtime_, &UpdateRuntime::downloadFailed, this,
          [this](const QString& message) { run_guarded("update_download_failed", [&] { update_download_failed(message); }); });
  connect(update_runtime_, &UpdateRuntime::launchSucceeded, this,
          [this] { run_guarded("update_launch_succeeded", [this] { update_launch_succeeded(); }); });
  connect(update_runtime_, &UpdateRuntime::launchFailed, this,
          [this](const QString& message) { run_guarded("update_launch_failed", [&] { update_launch_failed(message); }); });
}

bool MainWindow::check_for_updates() {
  last_notice_ = QStringLiteral("Frissítések keresése");
  // The argument is fixed to true here, since this is the manual check. The status text appears
  // only if the runtime reports that a check has started, and the caller gets that same answer.
  const bool started = update_runtime_->check_for_updates(true);
  if (started) show_status(QStringLiteral("Frissítések keresése…"), 5000);
  return started;
}

// The text is recorded and put in the status bar in any case; the box is added only when prompts
// are allowed.
void MainWindow::show_update_message(const QString& title, const QString& message) {
  last_notice_ = message;
  show_status(message, 10000);
  if (interactive_prompts_) dialogs_.notify(this, QMessageBox::Information, title, message);
}

void MainWindow::offer_update(UpdateManifestPtr manifest) {
  // A newer manifest replaces one still waiting, so at most one offer is pending.
  pending_update_manifest_ = std::move(manifest);
  show_pending_update();
}

// Reached from a new offer and from the retry timer. The manifest stays pending until a dialog has
// taken it over or one is already open; a timer that fires with nothing pending does nothing.
void MainWindow::show_pending_update() {
  if (!pending_update_manifest_) return;
  // A modal dialog or box waits in its own event loop: a second modal dialog on top of it
  // would hide it, so the offer waits until it has closed.
  QWidget* modal = QApplication::activeModalWidget();
  // The update dialog does not count as an obstacle, because an offer that arrives while it is
  // open should reach the branch that raises it.
  if (startup_support_contact_notice_open_ || (modal != nullptr && modal != update_dialog_)) {
    pending_update_timer_->start(PENDING_UPDATE_RETRY_MS);
    return;
  }
  // The manifest stays pending here but the timer is not started, so the status message is not
  // repeated every 250 ms.
  if (!interactive_prompts_) {
    show_status(QStringLiteral("Új ZORVEK-verzió érhető el."), 10000);
    return;
  }
  // There is one update dialog at a time. The open one comes to the front and keeps the manifest
  // it was built with.
  if (update_dialog_) {
    update_dialog_->raise();
    update_dialog_->activateWindow();
    pending_update_manifest_.reset();
    return;
  }
  // A dialog that cannot be built (its logo missing) leaves the offer pending.
  auto* dialog = new UpdateDialog(QString::fromLatin1(PROGRAM_VERSION), pending_update_manifest_, this);
  update_dialog_ = dialog;
  // The download button may be pressed long after the member is cleared, so the connection carries
  // its own copy of the pointer.
  const UpdateManifestPtr offered = pending_update_manifest_;
  pending_update_manifest_.reset();
  connect(dialog, &UpdateDialog::downloadRequested, this, [this, offered] { update_runtime_->download_update(offered); });
  connect(dialog, &UpdateDialog::installRequested, this,
          [this] { run_guarded("launch_verified_update", [this] { launch_verified_update(); }); });
  connect(dialog, &UpdateDialog::cancelDownloadRequested, this, [this] { update_runtime_->cancel_download(); });
  connect(dialog, &UpdateDialog::laterRequested, dialog, &UpdateDialog::reject);
  connect(dialog, &QDialog::finished, this, [this] { update_dialog_finished(); });
  // open() returns at once, unlike exec(), so the runtime's progress signals are handled by the
  // window while the dialog is up. That is why the dialog lives on the heap and is released in
  // update_dialog_finished().
  dialog->open();
}

void MainWindow::update_dialog_finished() {
  // Called from the dialog's own finished signal, so deletion waits for the event loop; deleting
  // it directly would destroy an object still at work. Clearing the pointer makes later runtime
  // signals skip it.
  if (update_dialog_) update_dialog_->deleteLater();
  update_dialog_ = nullptr;
}

void MainWindow::update_download_failed(const QString& message) {
  if (update_dialog_) update_dialog_->set_error(message);
  show_status(message, 12000);
}

void MainWindow::launch_verified_update() {
  // The runtime gets the shutdown preparation as a callback, whose result tells it whether the
  // window is ready to close. The outcome comes back through launchSucceeded or launchFailed.
  update_runtime_->launch_verified_installer([this] { return prepare_shutdown_for_update(); });
}

bool MainWindow::prepare_shutdown_for_update() { return prepare_shutdown(true); }

void MainWindow::update_launch_succeeded() {
  // Must be set before close(), which delivers the close event before it returns.
  suppress_close_prompt_ = true;
  close();
}

void MainWindow::update_launch_failed(const QString& message) {
  // The window stays open after a failed launch, so the marks of the prepared shutdown are taken
  // back before the message appears.
  shutdown_prepared_ = false;
  shutdown_discard_selected_ = false;
  if (update_dialog_) update_dialog_->set_error(message);
  show_update_message(QStringLiteral("A frissítés nem indítható"), message);
}

}  // namespace zorvek
