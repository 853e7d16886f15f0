/*
 * Takes an update from the manifest request to a started installer, one operation at a time.
 * `pending_` owns the running operation: issue_request attaches a reply to it, on_ready_read fills
 * it, and on_finished follows a redirect or passes on to complete_check or complete_download. The
 * generation number and the reply pointer identify callbacks of a request that has been replaced
 * or cancelled, so they are dropped. `current_manifest_` and `verified_installer_path_` carry the
 * results between the steps: a download needs the first, a launch needs both. Outcomes reach the
 * user interface through signals.
 */
#include "application/updates/update_runtime.h"

#include "application/project/settings_store.h"
#include "application/updates/download_tree.h"
#include "application/updates/manifest_validation_error.h"
#include "application/updates/sha256_stream.h"
#include "application/updates/update_release_settings.h"
#include "local_logging/library_log.h"
#include "program_version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace zorvek {

namespace {

const QString TITLE = QStringLiteral("Frissítések");
// The installer is read back in 1 MiB pieces, so checking it again does not load the whole file
// into memory.
constexpr qint64 REVERIFY_CHUNK = 1048576;

// Gives 0 when the reply carries no HTTP status, for example after a failed connection. Zero is
// neither a redirect nor 200, so on_finished treats it as a failure.
int http_status(QNetworkReply* reply) {
  bool ok = false;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(&ok);
  return ok ? status : 0;
}

// The range also covers codes such as 304 that name no target; on_finished asks for a target as
// well before it follows one.
bool is_redirect(int status) { return status >= 300 && status <= 399; }

bool default_launcher(const QString& path) { return QProcess::startDetached(path, {}); }

}  // namespace

// State of one check or one download. `body` serves the check alone; the manifest, directory,
// writer, digest and `received` serve the download. `manual` decides whether a check may show
// messages, and `redirects` counts across all hops of the operation.
struct UpdateRuntime::PendingOperation {
  quint64 generation = 0;
  bool download = false;
  bool manual = false;
  int redirects = 0;
  QByteArray body;
  bool oversized = false;
  // QPointer turns null when the reply is deleted, so detach_and_abort cannot reach a dead object.
  QPointer<QNetworkReply> reply;
  UpdateManifestPtr manifest;
  QString directory;
  QString part_path;
  std::unique_ptr<QSaveFile> save_file;
  std::unique_ptr<Sha256Stream> digest;
  qint64 received = 0;
};

// These texts are what stateChanged sends, so changing one changes what its receivers see.
QString update_state_text(UpdateState state) {
  switch (state) {
    case UpdateState::Idle: return QStringLiteral("idle");
    case UpdateState::Checking: return QStringLiteral("checking");
    case UpdateState::Available: return QStringLiteral("available");
    case UpdateState::NoNewVersion: return QStringLiteral("no_update");
    case UpdateState::Downloading: return QStringLiteral("downloading");
    case UpdateState::Verified: return QStringLiteral("verified");
    case UpdateState::Launching: return QStringLiteral("launching");
    case UpdateState::Failed: return QStringLiteral("failed");
    case UpdateState::Cancelled: return QStringLiteral("cancelled");
  }
  return QStringLiteral("idle");
}

// The later initialisers read `options_`, not the moved-from parameter. Members are initialised in
// the order of their declaration, so `options_` has to be declared before the members that use it.
UpdateRuntime::UpdateRuntime(SettingsStore& settings, QObject* parent, UpdateRuntimeOptions options)
    : QObject(parent),
      settings_(settings),
      options_(std::move(options)),
      network_(options_.network_manager != nullptr ? options_.network_manager : new QNetworkAccessManager(this)),
      temp_root_(options_.temp_root.value_or(default_update_temp_root())),
      temp_root_given_(options_.temp_root.has_value()),
      current_version_(options_.current_version.value_or(QString::fromLatin1(PROGRAM_VERSION))),
      require_authenticode_(options_.require_authenticode.value_or(UPDATE_REQUIRE_AUTHENTICODE)),
      manifest_url_(options_.manifest_url.value_or(update_manifest_url())),
      allowed_origins_(options_.allowed_origins.value_or(update_allowed_origins())),
      public_key_b64_(options_.public_key_b64.value_or(update_public_key_b64())) {
  // Lets the manifest pointer travel through queued signal connections.
  qRegisterMetaType<UpdateManifestPtr>();
  // The four callables filled in here are later called without a null test. `channel_detector` may
  // stay empty, since channel() tests it.
  if (!options_.manifest_parser) options_.manifest_parser = &parse_update_manifest;
  if (!options_.authenticode_verifier) options_.authenticode_verifier = &verify_authenticode;
  if (!options_.process_launcher) options_.process_launcher = &default_launcher;
  if (!options_.now_provider) options_.now_provider = [] { return QDateTime::currentDateTimeUtc(); };
}

// Stops while the members still exist, so aborting the reply and removing a partial download can
// use them.
UpdateRuntime::~UpdateRuntime() { stop(); }

// Launching counts as busy although no operation is pending, which blocks further checks,
// downloads and launches once the installer has been started.
bool UpdateRuntime::busy() const { return pending_ != nullptr || state_ == UpdateState::Launching; }

InstallChannel UpdateRuntime::channel() const {
  try {
    if (options_.channel_detector) return options_.channel_detector();
    return detect_install_channel(InstallChannelInputs{.package_identity_probe = {},
                                                       .platform = std::nullopt,
                                                       .frozen = std::nullopt,
                                                       .direct_release_marker = UPDATE_DIRECT_RELEASE_MARKER});
  } catch (...) {
    // A detector that throws counts as Unknown, and check_for_updates refuses that like any other
    // channel except DirectExe.
    return InstallChannel::Unknown;
  }
}

QStringList UpdateRuntime::allowed_hosts() const {
  QStringList hosts;
  for (const QString& origin : allowed_origins_) {
    const QString host = QUrl(origin).host();
    // An origin written without a scheme parses as a path and has no host, so it adds nothing to
    // the list.
    if (!host.isEmpty()) hosts << host.toLower();
  }
  return hosts;
}

// Applied to the manifest address, the installer address and each redirect target. The host must
// equal a listed one, so a subdomain of it does not match, and an empty list refuses every
// address. Port -1 means that the address names no port.
bool UpdateRuntime::is_trusted_address(const QUrl& url) const {
  return url.isValid() && url.scheme().toLower() == QStringLiteral("https") && url.userName().isEmpty() &&
         url.password().isEmpty() && url.fragment().isEmpty() && allowed_hosts().contains(url.host().toLower()) &&
         (url.port() == -1 || url.port() == 443);
}

QDateTime UpdateRuntime::now_utc() const {
  const QDateTime now = options_.now_provider();
  // A local time from the provider keeps its digits and is relabelled as UTC: 10:00 local becomes
  // 10:00 UTC. Other values are converted.
  if (now.timeSpec() == Qt::LocalTime) {
    return QDateTime(now.date(), now.time(), Qt::UTC);
  }
  return now.toUTC();
}

void UpdateRuntime::set_state(UpdateState state) {
  // Setting the same state again emits nothing. The new state is stored before the signal, so a
  // slot that asks for it sees the new value.
  if (state == state_) return;
  state_ = state;
  emit stateChanged(update_state_text(state));
}

bool UpdateRuntime::start_automatic_check() {
  if (stopped_ || automatic_scheduled_) return false;
  automatic_scheduled_ = true;
  // The zero timer defers the check until control is back in the event loop. With `this` as
  // context the call is dropped if the runtime is destroyed first.
  QTimer::singleShot(0, this, [this] { run_automatic_check(); });
  return true;
}

void UpdateRuntime::run_automatic_check() {
  // stop() may have run between scheduling and this call.
  if (stopped_) return;
  if (channel() == InstallChannel::DirectExe) cleanup_stale_downloads();
  check_for_updates(false);
}

bool UpdateRuntime::check_for_updates(bool manual) {
  if (stopped_ || busy()) return false;
  // A manual check with an offer already open announces the same manifest object again and sends
  // no request.
  if (manual && state_ == UpdateState::Available && current_manifest_) {
    emit updateAvailable(current_manifest_);
    return true;
  }
  // An open offer or a verified installer is kept; a new check could replace or drop the manifest
  // that it depends on.
  if (state_ == UpdateState::Available || state_ == UpdateState::Verified) return false;
  // A build without the maker's host has nothing to ask; no request is made.
  if (manifest_url_.isEmpty()) {
    if (manual) emit manualMessage(TITLE, QStringLiteral("Ebben a kiadásban a frissítések nincsenek beállítva."));
    return false;
  }
  const InstallChannel found = channel();
  if (found != InstallChannel::DirectExe) {
    if (manual) {
      emit manualMessage(TITLE, found == InstallChannel::Packaged
                                    ? QStringLiteral("Ezt a telepítést a Microsoft Store és a Windows frissíti. A "
                                                     "ZORVEK nem indít külön telepítőt.")
                                    : QStringLiteral("Ebben a telepítési módban a beépített EXE-frissítés biztonsági "
                                                     "okból nem érhető el."));
    }
    return false;
  }
  const QUrl url(manifest_url_);
  if (!is_trusted_address(url)) {
    if (manual) emit manualMessage(TITLE, QStringLiteral("A frissítési cím biztonsági ellenőrzése sikertelen."));
    return false;
  }
  // The attempt is recorded before the request goes out, so an automatic check that fails later is
  // recorded too. Manual checks leave the stored time alone.
  if (!manual) {
    settings_.setValue(QString::fromLatin1(AUTOMATIC_ATTEMPT_KEY),
                       now_utc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z');
    settings_.sync();
  }
  ++generation_;
  // `pending_` is set before the signals below, so a slot that calls back finds busy() true and
  // cannot start a second operation.
  pending_ = std::make_unique<PendingOperation>();
  pending_->generation = generation_;
  pending_->manual = manual;
  set_state(UpdateState::Checking);
  emit busyChanged(true);
  issue_request(url);
  return true;
}

// Sends the first request of an operation and each redirect hop. `pending_` must be set, since it
// selects the headers, the timeout and the buffer size and receives the reply.
void UpdateRuntime::issue_request(const QUrl& url) {
  const bool download = pending_->download;
  QNetworkRequest request(url);
  request.setRawHeader("Accept", download ? "application/octet-stream" : "application/json");
  request.setRawHeader("Cache-Control", "no-store");
  request.setRawHeader("Pragma", "no-cache");
  request.setRawHeader("User-Agent", QByteArray("ZORVEK/") + current_version_.toLatin1());
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Qt must not follow redirects by itself: on_finished checks each target with is_trusted_address
  // and counts the hops.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(download ? DOWNLOAD_TIMEOUT_MS : REQUEST_TIMEOUT_MS);
  QNetworkReply* reply = network_->get(request);
  // One byte above the limit leaves room to notice an excess: for a manifest 65537 bytes can be
  // buffered, and on_ready_read refuses the total.
  reply->setReadBufferSize((download ? MAX_INSTALLER_BYTES : MAX_MANIFEST_BYTES) + 1);
  pending_->reply = reply;
  // Captured by value, because `pending_` may belong to another operation when the callback runs.
  const quint64 generation = pending_->generation;
  connect(reply, &QNetworkReply::readyRead, this, [this, reply, generation] { on_ready_read(reply, generation); });
  connect(reply, &QNetworkReply::finished, this, [this, reply, generation] { on_finished(reply, generation); });
}

// Redirect hops share one generation, so the reply pointer tells them apart. The generation
// separates operations even if a new reply is allocated at the address of an old one.
bool UpdateRuntime::is_current(QNetworkReply* reply, quint64 generation) const {
  return pending_ != nullptr && pending_->generation == generation && pending_->reply == reply;
}

void UpdateRuntime::on_ready_read(QNetworkReply* reply, quint64 generation) {
  // Data of an outdated reply or of a redirect response is read and dropped, so the body of a
  // redirect page cannot end up in the manifest buffer or the installer file.
  if (!is_current(reply, generation) || is_redirect(http_status(reply))) {
    reply->readAll();
    return;
  }
  const QByteArray chunk = reply->readAll();
  if (chunk.isEmpty()) return;
  PendingOperation& operation = *pending_;
  if (!operation.download) {
    if (operation.body.size() + chunk.size() > MAX_MANIFEST_BYTES) {
      // The flag has to be set before abort(), which can emit finished at once and run on_finished
      // inside this call. The operation may be gone afterwards, hence the immediate return.
      operation.oversized = true;
      operation.body.clear();
      reply->abort();
      return;
    }
    operation.body.append(chunk);
    return;
  }
  const qint64 declared = operation.manifest->installer().size_bytes;
  const qint64 total = operation.received + chunk.size();
  // Tested before writing, so the file does not grow past the declared size: with 1000 bytes
  // declared and 900 received, a chunk of 101 stops the download.
  if (total > MAX_INSTALLER_BYTES || total > declared) {
    operation.oversized = true;
    reply->abort();
    return;
  }
  if (operation.save_file->write(chunk) != chunk.size()) {
    operation.oversized = true;
    reply->abort();
    return;
  }
  // The digest and the counter advance only after the chunk was written in full, which keeps file,
  // hash and count in step.
  operation.digest->add(chunk);
  operation.received = total;
  emit downloadProgress(total, declared);
}

void UpdateRuntime::on_finished(QNetworkReply* reply, quint64 generation) {
  if (!is_current(reply, generation)) {
    reply->deleteLater();
    return;
  }
  // Collects data that is still buffered when the reply ends. This can abort the reply or run a
  // slot that cancels the download, so the operation is tested again afterwards.
  on_ready_read(reply, generation);
  if (!is_current(reply, generation)) {
    reply->deleteLater();
    return;
  }
  const int status = http_status(reply);
  const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
  if (is_redirect(status) && target.isValid() && !target.toUrl().isEmpty()) {
    // A target may be relative, so it is resolved against the address of the reply that named it.
    const QUrl next = reply->url().resolved(target.toUrl());
    // Detached before the decision, so a later cancel or stop does not touch a reply that has
    // already finished.
    pending_->reply = nullptr;
    reply->deleteLater();
    if (pending_->redirects >= MAX_REDIRECTS || !is_trusted_address(next)) {
      fail_operation(QStringLiteral("A frissítési átirányítás nem engedélyezett."));
      return;
    }
    ++pending_->redirects;
    issue_request(next);
    return;
  }
  pending_->reply = nullptr;
  reply->deleteLater();
  // Tested before the network error, because abort() leaves an error on the reply as well and
  // would otherwise be reported as an unreachable server.
  if (pending_->oversized) {
    fail_operation(QStringLiteral("A letöltött adat túllépi a megengedett méretet."));
    return;
  }
  // Redirect codes without a usable target also end here. `reply` can still be read, since
  // deleteLater waits for the event loop.
  if (reply->error() != QNetworkReply::NoError || status != 200) {
    fail_operation(QStringLiteral("A frissítési kiszolgáló most nem érhető el."));
    return;
  }
  if (pending_->download) {
    // A download stays in `pending_` while it is tested, because fail_operation takes it from
    // there to clean up. A check is moved out instead, so busy() is already false when
    // complete_check emits its signals.
    complete_download();
  } else {
    complete_check(std::move(pending_));
  }
}

void UpdateRuntime::complete_check(std::unique_ptr<PendingOperation> operation) {
  emit busyChanged(false);
  UpdateManifestPtr manifest;
  bool newer = false;
  try {
    manifest = options_.manifest_parser(operation->body, QString::fromLatin1(UPDATE_PRODUCT_ID),
                                        QString::fromLatin1(UPDATE_CHANNEL), QString::fromLatin1(UPDATE_KEY_ID),
                                        public_key_b64_, allowed_hosts());
    newer = is_update_available(current_version_, manifest->version());
  } catch (const ManifestValidationError&) {
    set_state(UpdateState::Failed);
    if (operation->manual) {
      emit manualMessage(TITLE, QStringLiteral("A frissítési információ biztonsági ellenőrzése sikertelen."));
    }
    return;
  }
  if (!newer) {
    // Drops an offer left from an earlier check, so download_update can no longer accept it.
    current_manifest_.reset();
    set_state(UpdateState::NoNewVersion);
    if (operation->manual) emit manualMessage(TITLE, QStringLiteral("A legfrissebb ZORVEK-verziót használod."));
    return;
  }
  current_manifest_ = manifest;
  set_state(UpdateState::Available);
  emit updateAvailable(manifest);
}

void UpdateRuntime::fail_operation(const QString& message) {
  // Taking the operation out first means that it ends once; a second call finds null and returns.
  // Downloads report through downloadFailed and manual checks through manualMessage, while a
  // failed automatic check shows no message.
  std::unique_ptr<PendingOperation> operation = std::move(pending_);
  if (operation == nullptr) return;
  if (operation->download) {
    discard_download(*operation);
    emit downloadFailed(message);
  } else if (operation->manual) {
    emit manualMessage(TITLE, message);
  }
  set_state(UpdateState::Failed);
  emit busyChanged(false);
}

// For refusals before an operation exists: busyChanged(true) was not sent, so there is no matching
// busyChanged(false) here.
void UpdateRuntime::fail_download_start(const QString& message) {
  set_state(UpdateState::Failed);
  emit downloadFailed(message);
}

bool UpdateRuntime::download_update(const UpdateManifestPtr& manifest) {
  if (stopped_ || busy()) return false;
  const UpdateManifestPtr chosen = manifest ? manifest : current_manifest_;
  // Null stands for the current offer. Any other argument must be the very same object, since the
  // pointers are compared; an equal copy is refused.
  if (!chosen || chosen != current_manifest_) return false;
  const QUrl url(chosen->installer().url);
  // The manifest parser can be replaced through the options, so the address and the size are
  // tested here whatever the parser accepted.
  if (!is_trusted_address(url)) {
    fail_download_start(QStringLiteral("A telepítő címe nem engedélyezett."));
    return false;
  }
  const qint64 size = chosen->installer().size_bytes;
  if (size < 1 || size > MAX_INSTALLER_BYTES) {
    fail_download_start(QStringLiteral("A telepítő deklarált mérete nem engedélyezett."));
    return false;
  }
  const std::optional<QString> directory = create_download_directory(temp_root_);
  if (!directory) {
    fail_download_start(QStringLiteral("A frissítés ideiglenes mappája nem hozható létre."));
    return false;
  }
  auto operation = std::make_unique<PendingOperation>();
  operation->download = true;
  operation->manifest = chosen;
  operation->directory = *directory;
  operation->part_path = QDir(*directory).filePath(QString::fromLatin1(DOWNLOAD_PART_NAME));
  operation->save_file = std::make_unique<QSaveFile>(operation->part_path);
  // Without this, QSaveFile could fall back to writing straight into the target when it cannot
  // create its temporary file.
  operation->save_file->setDirectWriteFallback(false);
  if (!operation->save_file->open(QIODevice::WriteOnly)) {
    // The operation is not in `pending_` yet, so fail_operation could not find the new directory;
    // it is removed here.
    remove_download_directory(*directory, temp_root_);
    fail_download_start(QStringLiteral("A telepítő ideiglenes fájlja nem írható."));
    return false;
  }
  operation->digest = std::make_unique<Sha256Stream>();
  ++generation_;
  operation->generation = generation_;
  pending_ = std::move(operation);
  // A launch is impossible from here until this download has passed its own tests.
  verified_installer_path_.reset();
  set_state(UpdateState::Downloading);
  emit busyChanged(true);
  emit downloadStarted();
  issue_request(url);
  return true;
}

std::optional<AuthenticodeStatus> UpdateRuntime::run_verifier(const QString& path) const {
  try {
    return options_.authenticode_verifier(path).status;
  } catch (...) {
    // An empty result means that the verifier threw. Both callers treat it as a refusal, unlike
    // NoSignature, which may pass.
    return std::nullopt;
  }
}

// Tests run in a fixed order: size, hash, commit, Authenticode, rename, path. Each failure goes
// through fail_operation, which removes the files, so `pending_` must stay set until the last test
// has passed.
void UpdateRuntime::complete_download() {
  PendingOperation& operation = *pending_;
  const InstallerInfo& installer = operation.manifest->installer();
  // Too many bytes were already stopped in on_ready_read, so this catches a short file, for
  // example 990 bytes of a declared 1000.
  if (operation.received != installer.size_bytes) {
    fail_operation(QStringLiteral("A telepítő mérete nem egyezik a manifesttel."));
    return;
  }
  if (operation.digest->finish_hex() != installer.sha256) {
    fail_operation(QStringLiteral("A telepítő SHA-256 ellenőrzése sikertelen."));
    return;
  }
  // Until the commit the data sits in QSaveFile's temporary file; the verifier below needs it at
  // `part_path`.
  if (!operation.save_file->commit()) {
    fail_operation(QStringLiteral("A telepítő ideiglenes fájlja nem véglegesíthető."));
    return;
  }
  const std::optional<AuthenticodeStatus> status = run_verifier(operation.part_path);
  if (!status) {
    fail_operation(QStringLiteral("A telepítő Authenticode ellenőrzése sikertelen."));
    return;
  }
  if (*status == AuthenticodeStatus::Invalid) {
    fail_operation(QStringLiteral("A telepítő Authenticode aláírása érvénytelen."));
    return;
  }
  if (*status == AuthenticodeStatus::NoSignature) {
    // A missing signature is refused when the policy demands one; otherwise the download goes on
    // with a warning in the log and a signal.
    if (require_authenticode_) {
      fail_operation(QStringLiteral("A kiadási szabályzat aláírt telepítőt követel."));
      return;
    }
    const QString warning = QStringLiteral(
        "A telepítő nem tartalmaz Authenticode-aláírást; a manifest-aláírás, a HTTPS origin, a fájlméret és az "
        "SHA-256 ellenőrzése sikeres.");
    qCWarning(library_log).noquote() << "Updater security policy warning:" << warning;
    emit securityWarning(warning);
  }
  const QString installer_path = QDir(operation.directory).filePath(QString::fromLatin1(INSTALLER_FILE_NAME));
  // rename() refuses an existing target; the remove and rename keep the step within the folder.
  QFile::remove(installer_path);
  if (!QFile::rename(operation.part_path, installer_path)) {
    fail_operation(QStringLiteral("A validált telepítő nem készíthető elő."));
    return;
  }
  // Tested after the rename, on the very path that will be launched.
  if (!is_owned_regular_file(installer_path, temp_root_)) {
    fail_operation(QStringLiteral("A telepítő lokális útvonala nem biztonságos."));
    return;
  }
  // Ends the operation without discarding its files. `operation` and `installer` refer into it and
  // are invalid from here on; `installer_path` is a separate copy.
  pending_.reset();
  verified_installer_path_ = installer_path;
  set_state(UpdateState::Verified);
  emit busyChanged(false);
  emit installerReady(installer_path);
}

void UpdateRuntime::detach_and_abort(PendingOperation& operation) {
  if (QNetworkReply* reply = operation.reply) {
    // Disconnected first, because abort() emits finished and would otherwise call back into
    // on_finished.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
  }
  operation.reply = nullptr;
}

void UpdateRuntime::discard_download(PendingOperation& operation) {
  // The writer goes first, since Windows does not normally delete a file that is still open.
  // `part_path` can exist on its own when a test failed after the commit.
  if (operation.save_file) {
    operation.save_file->cancelWriting();
    operation.save_file.reset();  // dropping the writer removes its temporary file
  }
  if (!operation.part_path.isEmpty()) QFile::remove(operation.part_path);
  if (!operation.directory.isEmpty()) remove_download_directory(operation.directory, temp_root_);
}

bool UpdateRuntime::cancel_download() {
  // A running check is not cancelled here; the call returns false for it.
  if (pending_ == nullptr || !pending_->download) return false;
  ++generation_;
  std::unique_ptr<PendingOperation> operation = std::move(pending_);
  detach_and_abort(*operation);
  discard_download(*operation);
  set_state(UpdateState::Cancelled);
  emit busyChanged(false);
  return true;
}

// Final: the entry points test `stopped_` and refuse to start work afterwards. A running operation
// is dropped without any signal, and an installer that was already verified stays on disk.
void UpdateRuntime::stop() {
  if (stopped_) return;
  stopped_ = true;
  ++generation_;
  std::unique_ptr<PendingOperation> operation = std::move(pending_);
  if (operation == nullptr) return;
  detach_and_abort(*operation);
  if (operation->download) discard_download(*operation);
}

// Returns nothing when the file still passes, otherwise the message to show. Both the verified
// path and the current manifest must be set, which launch_verified_installer tests first.
std::optional<QString> UpdateRuntime::reverify_installer() const {
  const QString& path = *verified_installer_path_;
  if (!is_owned_regular_file(path, temp_root_)) return QStringLiteral("A telepítő útvonala már nem biztonságos.");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("A telepítő már nem olvasható.");
  Sha256Stream digest;
  qint64 length = 0;
  while (true) {
    const QByteArray chunk = file.read(REVERIFY_CHUNK);
    // An empty read can mean the end of the file or an error, and file.error() tells the two
    // apart.
    if (chunk.isEmpty()) {
      if (file.error() != QFileDevice::NoError) return QStringLiteral("A telepítő már nem olvasható.");
      break;
    }
    length += chunk.size();
    // Stops early on a file that has grown past the limit instead of reading it to its end.
    if (length > MAX_INSTALLER_BYTES) return QStringLiteral("A telepítő mérete időközben megváltozott.");
    digest.add(chunk);
  }
  const InstallerInfo& installer = current_manifest_->installer();
  // Compared with the values in the manifest, not with anything remembered from the download.
  if (length != installer.size_bytes || digest.finish_hex() != installer.sha256) {
    return QStringLiteral("A telepítő tartalma időközben megváltozott.");
  }
  const std::optional<AuthenticodeStatus> status = run_verifier(path);
  if (!status || *status == AuthenticodeStatus::Invalid) {
    return QStringLiteral("A telepítő Authenticode ellenőrzése sikertelen.");
  }
  if (*status == AuthenticodeStatus::NoSignature && require_authenticode_) {
    return QStringLiteral("A kiadási szabályzat aláírt telepítőt követel.");
  }
  return std::nullopt;
}

bool UpdateRuntime::launch_verified_installer(const std::function<bool()>& prepare_shutdown) {
  if (stopped_ || busy() || !verified_installer_path_ || !current_manifest_) return false;
  // Forgets the path, so a changed file cannot be tried again. The manifest is kept, so the same
  // offer can be downloaded anew.
  auto refuse_changed_installer = [this](const QString& error) {
    verified_installer_path_.reset();
    set_state(UpdateState::Failed);
    emit launchFailed(error);
    return false;
  };
  if (const std::optional<QString> error = reverify_installer()) return refuse_changed_installer(*error);
  bool may_close = false;
  try {
    // A refusal or an exception leaves the state and the verified path alone, so the user can
    // start the installer later.
    may_close = prepare_shutdown();
  } catch (...) {
    may_close = false;
  }
  if (!may_close) {
    emit launchFailed(QStringLiteral("A frissítés indítása megszakadt; az alkalmazás nyitva maradt."));
    return false;
  }
  // The gate may have waited long in the save question: the file is checked once more right
  // before it is started, so what runs is what was verified.
  if (const std::optional<QString> error = reverify_installer()) return refuse_changed_installer(*error);
  bool started = false;
  try {
    started = options_.process_launcher(*verified_installer_path_);
  } catch (...) {
    started = false;
  }
  if (!started) {
    // The file passed its tests and just did not start, so its path is kept for another attempt.
    set_state(UpdateState::Verified);
    emit launchFailed(QStringLiteral("A frissítő telepítő nem indítható el."));
    return false;
  }
  // From here busy() stays true, so a second launch is refused.
  set_state(UpdateState::Launching);
  emit launchSucceeded();
  return true;
}

int UpdateRuntime::cleanup_stale_downloads(std::chrono::seconds max_age) {
  // The default folder is cleaned only for a DirectExe installation; a folder given through the
  // options is cleaned on any channel.
  if (!temp_root_given_ && channel() != InstallChannel::DirectExe) return 0;
  const QString root = QDir::cleanPath(QFileInfo(temp_root_).absoluteFilePath());
  if (!QFileInfo(root).isDir() || !is_clean_chain(root, false)) return 0;
  // Folders changed after the cutoff are kept. With a maximum age of one hour at 12:00, one
  // changed at 11:30 stays and one changed at 10:30 may go.
  const QDateTime cutoff = now_utc().addSecs(-max_age.count());
  const QDir listing(root);
  if (!listing.isReadable()) return 0;
  int removed = 0;
  for (const QString& name : listing.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    // Other entries in the temporary root are left alone, whatever their age.
    if (!is_download_directory_name(name)) continue;
    const QString path = listing.filePath(name);
    QFileInfo info(path);
    if (info.isSymLink()) continue;  // never read a time through a link
    const QDateTime modified = info.lastModified().toUTC();
    // A folder without a valid time is kept, since its age cannot be judged.
    if (!modified.isValid() || modified > cutoff || !is_owned_safe_tree(path, root)) continue;
    // A folder that cannot be removed completely is not counted, and the loop goes on with the
    // next one.
    if (!QDir(path).removeRecursively()) continue;
    ++removed;
  }
  return removed;
}

}  // namespace zorvek
