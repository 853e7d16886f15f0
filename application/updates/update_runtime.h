#pragma once

#include "application/updates/authenticode.h"
#include "application/updates/install_channel.h"
#include "application/updates/update_manifest.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace zorvek {

class SettingsStore;
class Sha256Stream;

enum class UpdateState { Idle, Checking, Available, NoNewVersion, Downloading, Verified, Launching, Failed, Cancelled };

QString update_state_text(UpdateState state);

inline constexpr char AUTOMATIC_ATTEMPT_KEY[] = "update/lastAutomaticAttemptUtc";
inline constexpr int REQUEST_TIMEOUT_MS = 20000;
inline constexpr int DOWNLOAD_TIMEOUT_MS = 120000;
inline constexpr int MAX_REDIRECTS = 3;
inline constexpr std::chrono::hours STALE_DOWNLOAD_AGE{24 * 7};

using ManifestParser = std::function<UpdateManifestPtr(const QByteArray& raw, const QString& product_id,
                                                       const QString& channel, const QString& key_id,
                                                       const QString& public_key_b64, const QStringList& allowed_hosts)>;

// Everything a caller may replace; each empty member takes the production default.
struct UpdateRuntimeOptions {
  QNetworkAccessManager* network_manager = nullptr;            // default: one owned by the runtime
  std::function<InstallChannel()> channel_detector;            // default: detect_install_channel
  ManifestParser manifest_parser;                              // default: parse_update_manifest
  std::function<AuthenticodeResult(const QString&)> authenticode_verifier;  // default: verify_authenticode
  std::function<bool(const QString&)> process_launcher;        // default: detached QProcess start
  std::function<QDateTime()> now_provider;                     // default: current UTC time
  std::optional<QString> temp_root;                            // default: default_update_temp_root
  std::optional<QString> current_version;                      // default: the program version
  std::optional<bool> require_authenticode;                    // default: UPDATE_REQUIRE_AUTHENTICODE
  // The release settings; tests point them at a host and key of their own.
  std::optional<QString> manifest_url;
  std::optional<QStringList> allowed_origins;
  std::optional<QString> public_key_b64;
};

// Checks the signed manifest, offers a newer version, downloads its installer into a private
// folder with the digest computed on the fly, verifies it and starts it through the window's
// shutdown gate. Everything runs on the GUI thread with asynchronous replies; a generation
// counter makes every late event of an abandoned request harmless.
class UpdateRuntime : public QObject {
  Q_OBJECT

 public:
  UpdateRuntime(SettingsStore& settings, QObject* parent, UpdateRuntimeOptions options = {});
  ~UpdateRuntime() override;

  UpdateState state() const { return state_; }
  bool busy() const;
  const UpdateManifestPtr& current_manifest() const { return current_manifest_; }
  const std::optional<QString>& verified_installer_path() const { return verified_installer_path_; }

  bool start_automatic_check();
  bool check_for_updates(bool manual = true);
  bool download_update(const UpdateManifestPtr& manifest = nullptr);
  bool cancel_download();
  void stop();
  bool launch_verified_installer(const std::function<bool()>& prepare_shutdown);
  int cleanup_stale_downloads(std::chrono::seconds max_age = STALE_DOWNLOAD_AGE);

 signals:
  void updateAvailable(zorvek::UpdateManifestPtr manifest);
  void manualMessage(const QString& title, const QString& text);
  void stateChanged(const QString& state);
  void busyChanged(bool busy);
  void downloadStarted();
  void downloadProgress(qint64 received, qint64 total);
  void installerReady(const QString& path);
  void downloadFailed(const QString& message);
  void securityWarning(const QString& message);
  void launchSucceeded();
  void launchFailed(const QString& message);

 private:
  struct PendingOperation;

  InstallChannel channel() const;
  QStringList allowed_hosts() const;
  bool is_trusted_address(const QUrl& url) const;
  QDateTime now_utc() const;
  void set_state(UpdateState state);
  void run_automatic_check();
  void issue_request(const QUrl& url);
  void on_ready_read(QNetworkReply* reply, quint64 generation);
  void on_finished(QNetworkReply* reply, quint64 generation);
  bool is_current(QNetworkReply* reply, quint64 generation) const;
  void complete_check(std::unique_ptr<PendingOperation> operation);
  void complete_download();
  void fail_operation(const QString& message);
  void fail_download_start(const QString& message);
  void discard_download(PendingOperation& operation);
  void detach_and_abort(PendingOperation& operation);
  std::optional<QString> reverify_installer() const;
  std::optional<AuthenticodeStatus> run_verifier(const QString& path) const;

  SettingsStore& settings_;
  UpdateRuntimeOptions options_;
  QNetworkAccessManager* network_;
  QString temp_root_;
  bool temp_root_given_;
  QString current_version_;
  bool require_authenticode_;
  QString manifest_url_;
  QStringList allowed_origins_;
  QString public_key_b64_;

  UpdateState state_ = UpdateState::Idle;
  quint64 generation_ = 0;
  std::unique_ptr<PendingOperation> pending_;
  UpdateManifestPtr current_manifest_;
  std::optional<QString> verified_installer_path_;
  bool automatic_scheduled_ = false;
  bool stopped_ = false;
};

}  // namespace zorvek

Q_DECLARE_METATYPE(zorvek::UpdateManifestPtr)
