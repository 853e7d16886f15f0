#pragma once

#include "application/announcements/announcement_runtime.h"
#include "application/updates/update_runtime.h"
#include "ui/shell/shutdown_participants.h"
#include "ui/updates/update_dialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

namespace zorvek {

class SettingsStore;
class WindowFeedback;

// The window's update flow: the one update runtime, the manual check, the offer held back
// behind other modal dialogs, the one update dialog fed by the runtime, the hand-over to the
// installer, and the signed announcement feed. It reaches the user only through the
// feedback; what only the window can do (its shutdown gate, closing, the notice with a link)
// it asks for through `prepare_shutdown` and its signals. It stops with the window's shutdown.
class UpdateFlow : public QObject, public ShutdownParticipant {
  Q_OBJECT

 public:
  // `prepare_shutdown` is the window's gate before the installer starts; false keeps the
  // program running.
  UpdateFlow(SettingsStore& settings, WindowFeedback& feedback, std::function<bool()> prepare_shutdown,
             UpdateRuntimeOptions options = {});
  ~UpdateFlow() override;

  UpdateRuntime* runtime() const { return runtime_; }
  AnnouncementRuntime* announcement_runtime() const { return announcement_runtime_; }
  UpdateDialog* dialog() const { return dialog_; }
  QTimer* pending_timer() const { return pending_timer_; }
  const UpdateManifestPtr& pending_manifest() const { return pending_manifest_; }

  // After the window's first show: the automatic check on the next turn of the event loop,
  // the announcement feed once the window has settled, so that a due announcement opens over
  // it. Only the first call starts them; the window asks at every show.
  void start();
  // True when the runtime started a manual check (or repeated a standing offer).
  bool check_for_updates();
  // While the window holds offers back (its one-time notice is open), an offer waits; the
  // release shows a waiting offer right after.
  void hold_offers();
  void release_offers();
  // The final stop: no offer retries and no request runs on.
  void stop();
  bool agree_to_shut_down() override { return true; }
  void shut_down() override { stop(); }

 signals:
  // The installer has started: the window closes without asking.
  void launchSucceeded();
  // The installer could not start: the window's prepared shutdown no longer holds. Emitted
  // before the failure is shown.
  void launchFailed();
  // A due announcement, marked as shown, for the window's notice with its details link.
  void announcementNotice(const QString& title, const QString& text, const QString& link_url);

 private:
  void connect_runtime();
  void connect_announcements();
  void show_update_message(const QString& title, const QString& message);
  void offer_update(UpdateManifestPtr manifest);
  void show_pending_update();
  void dialog_finished();
  void download_failed(const QString& message);
  void launch_verified_update();
  void launch_failed(const QString& message);
  void show_announcement(const Announcement& announcement);

  SettingsStore& settings_;
  WindowFeedback& feedback_;
  std::function<bool()> prepare_shutdown_;
  UpdateRuntime* runtime_ = nullptr;
  AnnouncementRuntime* announcement_runtime_ = nullptr;
  QPointer<UpdateDialog> dialog_;
  UpdateManifestPtr pending_manifest_;
  QTimer* pending_timer_ = nullptr;
  bool offers_held_ = false;
  bool started_ = false;
};

}  // namespace zorvek
