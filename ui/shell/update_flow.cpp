/*
 * Turns the signals of the update and announcement runtimes into status texts, prompts and one
 * dialog. A new offer is parked in `pending_manifest_`, and show_pending_update() decides whether
 * it opens now, is tried again by the timer or stays parked. Once the dialog is open, its buttons
 * drive the runtime, and the runtime's progress and failures come back to the dialog through
 * `dialog_`, which is null whenever none is open.
 */
#include "ui/shell/update_flow.h"

#include "application/project/settings_store.h"
#include "program_version.h"
#include "ui_system/window_feedback.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace zorvek {

namespace {

// No signal tells this flow that a foreign modal dialog has closed, so a blocked offer looks again
// four times a second.
constexpr int PENDING_UPDATE_RETRY_MS = 250;
// The feed waits this long after the first show, so that the window has settled.
constexpr int ANNOUNCEMENT_DELAY_MS = 1500;

}  // namespace

// Only builds and connects; nothing is checked or fetched until start(). The settings and the
// feedback are held by reference and must outlive the flow.
UpdateFlow::UpdateFlow(SettingsStore& settings, WindowFeedback& feedback, std::function<bool()> prepare_shutdown,
                       UpdateRuntimeOptions options)
    : settings_(settings), feedback_(feedback), prepare_shutdown_(std::move(prepare_shutdown)) {
  runtime_ = new UpdateRuntime(settings_, this, std::move(options));
  pending_timer_ = new QTimer(this);
  // Each blocked attempt starts the timer anew, so the polling ends by itself once an offer is
  // shown or none is left.
  pending_timer_->setSingleShot(true);
  connect(pending_timer_, &QTimer::timeout, this,
          [this] { run_guarded("show_pending_update", [this] { show_pending_update(); }); });
  connect_runtime();
  connect_announcements();
}

UpdateFlow::~UpdateFlow() = default;

void UpdateFlow::connect_runtime() {
  connect(runtime_, &UpdateRuntime::updateAvailable, this, [this](UpdateManifestPtr manifest) {
    run_guarded("offer_update", [this, &manifest] { offer_update(std::move(manifest)); });
  });
  connect(runtime_, &UpdateRuntime::manualMessage, this, [this](const QString& title, const QString& text) {
    run_guarded("show_update_message", [&] { show_update_message(title, text); });
  });
  connect(runtime_, &UpdateRuntime::downloadStarted, this, [this] {
    // A report may come after the dialog has closed; `dialog_` is null then and the report is
    // dropped.
    if (dialog_) dialog_->set_downloading();
  });
  connect(runtime_, &UpdateRuntime::downloadProgress, this, [this](qint64 received, qint64 total) {
    if (dialog_) dialog_->set_progress(received, total);
  });
  connect(runtime_, &UpdateRuntime::installerReady, this, [this](const QString&) {
    if (dialog_) dialog_->set_verified();
  });
  connect(runtime_, &UpdateRuntime::downloadFailed, this,
          [this](const QString& message) { run_guarded("update_download_failed", [&] { download_failed(message); }); });
  connect(runtime_, &UpdateRuntime::launchSucceeded, this,
          [this] { run_guarded("update_launch_succeeded", [this] { emit launchSucceeded(); }); });
  connect(runtime_, &UpdateRuntime::launchFailed, this,
          [this](const QString& message) { run_guarded("update_launch_failed", [&] { launch_failed(message); }); });
}

void UpdateFlow::connect_announcements() {
  announcement_runtime_ = new AnnouncementRuntime(settings_, this);
  connect(announcement_runtime_, &AnnouncementRuntime::announcementDue, this,
          [this](const Announcement& announcement) {
            run_guarded("show_announcement", [&] { show_announcement(announcement); });
          });
}

void UpdateFlow::start() {
  if (started_) return;
  started_ = true;
  // The runtime is the context object of the delayed call: if it is destroyed first, the call is
  // dropped rather than run on a dead pointer.
  QTimer::singleShot(0, runtime_, [runtime = runtime_] { runtime->start_automatic_check(); });
  QTimer::singleShot(ANNOUNCEMENT_DELAY_MS, announcement_runtime_,
                     [runtime = announcement_runtime_] { runtime->start(); });
}

bool UpdateFlow::check_for_updates() {
  feedback_.record_notice(QStringLiteral("Frissítések keresése"));
  const bool started = runtime_->check_for_updates(true);
  if (started) feedback_.show_status(QStringLiteral("Frissítések keresése…"), 5000);
  return started;
}

void UpdateFlow::hold_offers() { offers_held_ = true; }

// The offer is tried from the event loop, after the caller has returned. If a modal dialog is
// still open by then, the retry timer takes over.
void UpdateFlow::release_offers() {
  offers_held_ = false;
  QTimer::singleShot(0, this, [this] { run_guarded("show_pending_update", [this] { show_pending_update(); }); });
}

void UpdateFlow::stop() {
  pending_timer_->stop();
  runtime_->stop();
}

// The record and the status line get the message in every mode; the box needs somebody to close
// it, so it depends on interactive prompts.
void UpdateFlow::show_update_message(const QString& title, const QString& message) {
  feedback_.record_notice(message);
  feedback_.show_status(message, 10000);
  if (feedback_.interactive_prompts()) feedback_.notify(QMessageBox::Information, title, message);
}

void UpdateFlow::offer_update(UpdateManifestPtr manifest) {
  // A newer manifest replaces one that is still waiting, so a single offer at most is pending.
  pending_manifest_ = std::move(manifest);
  show_pending_update();
}

void UpdateFlow::show_pending_update() {
  // The timer and release_offers() call without looking whether an offer waits; with none, the
  // call ends here and the timer stays off.
  if (!pending_manifest_) return;
  // A modal dialog or box waits in its own event loop: a second modal dialog on top of it
  // would hide it, so the offer waits until it has closed.
  QWidget* modal = QApplication::activeModalWidget();
  // The flow's own dialog does not count as an obstacle: a repeated offer must get past this check
  // to bring that dialog to the front.
  if (offers_held_ || (modal != nullptr && modal != dialog_)) {
    pending_timer_->start(PENDING_UPDATE_RETRY_MS);
    return;
  }
  if (!feedback_.interactive_prompts()) {
    feedback_.show_status(QStringLiteral("Új ZORVEK-verzió érhető el."), 10000);
    return;
  }
  if (dialog_) {
    dialog_->raise();
    dialog_->activateWindow();
    pending_manifest_.reset();
    return;
  }
  // A dialog that cannot be built (its logo missing) leaves the offer pending.
  auto* dialog = new UpdateDialog(QString::fromLatin1(PROGRAM_VERSION), pending_manifest_, feedback_.dialog_parent());
  dialog_ = dialog;
  // The download button keeps its own copy of the pointer, so it fetches the offer on display even
  // if another one is parked meanwhile.
  const UpdateManifestPtr offered = pending_manifest_;
  pending_manifest_.reset();
  connect(dialog, &UpdateDialog::downloadRequested, this, [this, offered] { runtime_->download_update(offered); });
  connect(dialog, &UpdateDialog::installRequested, this,
          [this] { run_guarded("launch_verified_update", [this] { launch_verified_update(); }); });
  connect(dialog, &UpdateDialog::cancelDownloadRequested, this, [this] { runtime_->cancel_download(); });
  // Later closes through reject(), so it ends in finished and the same cleanup as any other
  // closing.
  connect(dialog, &UpdateDialog::laterRequested, dialog, &UpdateDialog::reject);
  connect(dialog, &QDialog::finished, this, [this] { dialog_finished(); });
  // open() returns at once instead of waiting for an answer, which is why the cleanup hangs on the
  // finished signal.
  dialog->open();
}

// Runs inside the dialog's own finished signal, so the dialog is deleted later and not under its
// own feet. The pointer is cleared at once, so the next offer builds a new dialog.
void UpdateFlow::dialog_finished() {
  if (dialog_) dialog_->deleteLater();
  dialog_ = nullptr;
}

void UpdateFlow::download_failed(const QString& message) {
  if (dialog_) dialog_->set_error(message);
  feedback_.show_status(message, 12000);
}

void UpdateFlow::launch_verified_update() { runtime_->launch_verified_installer(prepare_shutdown_); }

void UpdateFlow::launch_failed(const QString& message) {
  emit launchFailed();
  if (dialog_) dialog_->set_error(message);
  show_update_message(QStringLiteral("A frissítés nem indítható"), message);
}

void UpdateFlow::show_announcement(const Announcement& announcement) {
  // Without prompts nobody reads the box, so the announcement stays unshown for a later run.
  if (!feedback_.interactive_prompts()) return;
  // Marked before the box opens: a crash or a kill while it is open never shows it twice.
  mark_shown(settings_, announcement.id);
  emit announcementNotice(announcement.title, announcement.body, announcement.link_url);
}

}  // namespace zorvek
