/*
 * Drives UpdateRuntime from the check through the download to the launch, with a fake network,
 * settings kept in memory and a scratch folder in place of the real ones. The runtime reaches the
 * test's clock, channel, signature result and launcher through callbacks that read the fixture's
 * members when called, so a test may change those members midway. The temp root and the signature
 * policy are handed over by make_runtime and must be settled before it. A download needs an offer
 * from a check, and a launch needs a verified download; two helpers take a test to those points.
 * Outcomes arrive as signals, so a spy is set up before the step that triggers them.
 */
#include "application/updates/download_tree.h"
#include "application/updates/update_runtime.h"
#include "tests/application/updates/fake_network.h"
#include "tests/application/updates/manifest_fixture.h"
#include "tests/application/updates/test_signing_key.h"
#include "tests/support/memory_settings_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace zorvek {
namespace {

using testing::FakeAnswer;
using testing::FakeNetwork;
using testing::MemorySettingsStore;

const QUrl MANIFEST_URL(QStringLiteral("https://updates.zorvek.test/releases/update-manifest-v1.json"));
const QUrl INSTALLER_URL(QStringLiteral("https://updates.zorvek.test/releases/setup.exe"));
// An upper bound: a wait ends as soon as its signal arrives, so a passing run does not spend this
// time.
constexpr int WAIT_MS = 10000;

class UpdateRuntimeTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body. The folder at `root` is only named,
  // not created, so a download also has to cope with a root that does not exist yet.
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    root = QDir(temp.path()).filePath(QStringLiteral("updates"));
    // 3000 + 16 = 3016 bytes, enough to be split into uneven chunks.
    installer = QByteArray(3000, 'x') + QByteArray("end of installer");
  }

  // Hash and size are both taken from `body`, so the manifest is true for exactly these bytes.
  // Tests for bad downloads build it from the good installer and then serve something else.
  QByteArray manifest_for(const QByteArray& body, const QString& version = QStringLiteral("2.3.0")) const {
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
    return testing::signed_manifest(key, testing::signed_payload_text(version, INSTALLER_URL.toString(), sha, body.size()));
  }

  // The callbacks capture the fixture by `this`, and the runtime refers to its network and
  // settings, so the runtime must be gone before the fixture is. Holding it in a local of the test
  // body ensures that.
  std::unique_ptr<UpdateRuntime> make_runtime(bool require_authenticode = false) {
    UpdateRuntimeOptions options;
    options.network_manager = &network;
    options.channel_detector = [this] { return channel; };
    options.authenticode_verifier = [this](const QString&) { return AuthenticodeResult{.status = signature, .detail = {}}; };
    options.process_launcher = [this](const QString& path) {
      // Noted before the result is given, so `launched` also holds attempts that the launcher
      // reports as failed.
      launched << path;
      return launcher_succeeds;
    };
    options.now_provider = [this] { return now; };
    // Taken over at this point; changing `root` afterwards does not reach a runtime that already
    // exists.
    options.temp_root = root;
    // Below the 2.3.0 that manifest_for declares by default, so that manifest counts as an update.
    options.current_version = QStringLiteral("2.2.10");
    options.require_authenticode = require_authenticode;
    options.manifest_url = MANIFEST_URL.toString();
    options.allowed_origins = QStringList{QStringLiteral("https://updates.zorvek.test")};
    options.public_key_b64 = key.public_key_b64();
    return std::make_unique<UpdateRuntime>(settings, nullptr, std::move(options));
  }

  // Runs a manual check that finds the offer and downloads the installer; returns the path.
  QString download_verified(UpdateRuntime& runtime) {
    network.answer(MANIFEST_URL, FakeAnswer{.status = 200, .chunks = {manifest_for(installer)}, .redirect = {}});
    network.answer(INSTALLER_URL, FakeAnswer{.status = 200, .chunks = {installer.left(1000), installer.mid(1000)}, .redirect = {}});
    // The spy must exist before the check starts, or an early signal would be missed.
    QSignalSpy offered(&runtime, &UpdateRuntime::updateAvailable);
    // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void. After a
    // failure the helper runs on and may return an empty path.
    EXPECT_TRUE(runtime.check_for_updates(true));
    EXPECT_TRUE(offered.wait(WAIT_MS));
    QSignalSpy ready(&runtime, &UpdateRuntime::installerReady);
    // Passes the very object that was offered; the runtime refuses a copy, even an equal one.
    EXPECT_TRUE(runtime.download_update(runtime.current_manifest()));
    EXPECT_TRUE(ready.wait(WAIT_MS));
    return runtime.verified_installer_path().value_or(QString());
  }

  // Offers the installer's manifest and answers the download with `chunks`; runs a manual check
  // that finds the offer and starts the download.
  void start_download(UpdateRuntime& runtime, QList<QByteArray> chunks) {
    network.answer(MANIFEST_URL, FakeAnswer{.status = 200, .chunks = {manifest_for(installer)}, .redirect = {}});
    network.answer(INSTALLER_URL, FakeAnswer{.status = 200, .chunks = std::move(chunks), .redirect = {}});
    QSignalSpy offered(&runtime, &UpdateRuntime::updateAvailable);
    // ASSERT leaves just this helper, not the test that called it. The callers wrap it in
    // ASSERT_NO_FATAL_FAILURE for that reason.
    ASSERT_TRUE(runtime.check_for_updates(true));
    ASSERT_TRUE(offered.wait(WAIT_MS));
    ASSERT_TRUE(runtime.download_update());
  }

  // Matches files as well as folders, so a leftover of either kind is seen. A root that was never
  // created gives an empty list.
  QStringList download_folders() const {
    return QDir(root).entryList({QStringLiteral("update-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
  }

  // Declared first and therefore destroyed last, after the members below it.
  QTemporaryDir temp;
  QString root;
  QByteArray installer;
  testing::TestSigningKey key;
  FakeNetwork network;
  MemorySettingsStore settings;
  InstallChannel channel = InstallChannel::DirectExe;
  // Unsigned by default, so a download gets through with the policy off and is refused with it on.
  AuthenticodeStatus signature = AuthenticodeStatus::NoSignature;
  bool launcher_succeeds = true;
  QStringList launched;
  QDateTime now = QDateTime::currentDateTimeUtc();
};

TEST_F(UpdateRuntimeTest, AutomaticCheckOffersNewerVersionAndRecordsItsAttemptOnce) {
  // Fixed, so that the recorded time can be compared as a literal string. It must be set before
  // the check, which reads the clock.
  now = QDateTime(QDate(2026, 1, 5), QTime(8, 30, 0), Qt::UTC);
  network.answer(MANIFEST_URL, FakeAnswer{.status = 200, .chunks = {manifest_for(installer)}, .redirect = {}});
  auto runtime = make_runtime();
  QSignalSpy offered(runtime.get(), &UpdateRuntime::updateAvailable);
  QSignalSpy messages(runtime.get(), &UpdateRuntime::manualMessage);
  EXPECT_TRUE(runtime->start_automatic_check());
  // The second start is refused while the first is under way, which is why a single sync and a
  // single request are expected below.
  EXPECT_FALSE(runtime->start_automatic_check());
  ASSERT_TRUE(offered.wait(WAIT_MS));
  EXPECT_EQ(runtime->state(), UpdateState::Available);
  EXPECT_EQ(settings.values.value(QString::fromLatin1(AUTOMATIC_ATTEMPT_KEY)).toString(), QStringLiteral("2026-01-05T08:30:00Z"));
  EXPECT_EQ(settings.syncs, 1);
  // manualMessage belongs to checks the user asked for; an automatic one stays silent.
  EXPECT_TRUE(messages.isEmpty());
  ASSERT_EQ(network.requests().size(), 1);
  const QNetworkRequest& request = network.requests().front();
  EXPECT_EQ(request.rawHeader("User-Agent"), QByteArray("ZORVEK/2.2.10"));
  EXPECT_EQ(request.rawHeader("Accept"), QByteArray("application/json"));
  // Qt must not follow redirects by itself, because the runtime judges every hop against the
  // allowed origins and the hop limit.
  EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(), QNetworkRequest::ManualRedirectPolicy);
  EXPECT_EQ(request.transferTimeout(), REQUEST_TIMEOUT_MS);

  // A manual check repeats the standing offer with the very same record and sends nothing.
  const UpdateManifestPtr offer = runtime->current_manifest();
  EXPECT_TRUE(runtime->check_for_updates(true));
  // Counted without a wait: the offer is repeated inside the call itself, not from the event loop.
  ASSERT_EQ(offered.size(), 2);
  // Compares pointers, so this is the same object and not one with equal contents.
  EXPECT_EQ(offered.at(1).at(0).value<UpdateManifestPtr>(), offer);
  EXPECT_EQ(network.requests().size(), 1);
  // Unlike a manual check, an automatic one does not repeat an offer that already stands.
  EXPECT_FALSE(runtime->check_for_updates(false));
  // An equal copy of the offer is not the offer.
  EXPECT_FALSE(runtime->download_update(std::make_shared<UpdateManifest>(*offer)));
}

TEST_F(UpdateRuntimeTest, ChannelOtherThanDirectSendsNothing) {
  channel = InstallChannel::Packaged;
  auto runtime = make_runtime();
  QSignalSpy messages(runtime.get(), &UpdateRuntime::manualMessage);
  EXPECT_FALSE(runtime->check_for_updates(true));
  ASSERT_EQ(messages.size(), 1);
  // Argument 1 of manualMessage carries the text shown to the user.
  EXPECT_EQ(messages.at(0).at(1).toString(),
            QStringLiteral("Ezt a telepítést a Microsoft Store és a Windows frissíti. A ZORVEK nem indít külön telepítőt."));
  // Works on the existing runtime because the channel is asked for again at the next check.
  channel = InstallChannel::Development;
  EXPECT_FALSE(runtime->check_for_updates(false));
  EXPECT_TRUE(network.requests().isEmpty());
  // No attempt time is stored either, so a channel that never asks the network leaves no trace in
  // the settings.
  EXPECT_TRUE(settings.values.isEmpty());
}

TEST_F(UpdateRuntimeTest, BuildWithoutHostSaysUpdatesAreNotConfigured) {
  // Filled in by hand, since make_runtime would set an address. The channel is DirectExe, so the
  // refusal comes from the empty address and not from the channel.
  UpdateRuntimeOptions options;
  options.network_manager = &network;
  options.channel_detector = [] { return InstallChannel::DirectExe; };
  options.temp_root = root;
  options.manifest_url = QString();
  UpdateRuntime runtime(settings, nullptr, std::move(options));
  QSignalSpy messages(&runtime, &UpdateRuntime::manualMessage);
  EXPECT_FALSE(runtime.check_for_updates(true));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("Ebben a kiadásban a frissítések nincsenek beállítva."));
  EXPECT_TRUE(network.requests().isEmpty());
}

TEST_F(UpdateRuntimeTest, ThreeRedirectsAreFollowedAndTheFourthFails) {
  auto hop = [](int n) { return QUrl(QStringLiteral("https://updates.zorvek.test/hop%1").arg(n)); };
  // A relative target, to be resolved against the manifest's address. The body sent with the
  // redirect must not be taken for a manifest.
  network.answer(MANIFEST_URL, FakeAnswer{.status = 302, .chunks = {"moved"}, .redirect = QUrl(QStringLiteral("/hop1"))});
  network.answer(hop(1), FakeAnswer{.status = 301, .chunks = {}, .redirect = hop(2)});
  network.answer(hop(2), FakeAnswer{.status = 307, .chunks = {}, .redirect = hop(3)});
  network.answer(hop(3), FakeAnswer{.status = 200, .chunks = {manifest_for(installer)}, .redirect = {}});
  auto runtime = make_runtime();
  QSignalSpy offered(runtime.get(), &UpdateRuntime::updateAvailable);
  ASSERT_TRUE(runtime->check_for_updates(true));
  ASSERT_TRUE(offered.wait(WAIT_MS));
  // The manifest address and three hops: 1 + 3 = 4.
  EXPECT_EQ(network.requests().size(), 4);

  // A new runtime, because the first one holds an offer and would repeat it without sending
  // anything. The network is shared, so its request count runs on from 4.
  auto second = make_runtime();
  // Replaces the earlier answer of hop 3 and turns it into the fourth redirect in the chain.
  network.answer(hop(3), FakeAnswer{.status = 302, .chunks = {}, .redirect = hop(4)});
  network.answer(hop(4), FakeAnswer{.status = 200, .chunks = {manifest_for(installer)}, .redirect = {}});
  QSignalSpy messages(second.get(), &UpdateRuntime::manualMessage);
  ASSERT_TRUE(second->check_for_updates(true));
  ASSERT_TRUE(messages.wait(WAIT_MS));
  EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("A frissítési átirányítás nem engedélyezett."));
  EXPECT_EQ(second->state(), UpdateState::Failed);
  EXPECT_EQ(network.requests().size(), 8);  // hop4 is never asked for
}

TEST_F(UpdateRuntimeTest, RedirectToAnotherHostAndBadStatusesFail) {
  // One runtime serves all the cases, so this also shows that a failed check does not block the
  // next one.
  auto runtime = make_runtime();
  QSignalSpy messages(runtime.get(), &UpdateRuntime::manualMessage);
  network.answer(MANIFEST_URL, FakeAnswer{.status = 302, .chunks = {}, .redirect = QUrl(QStringLiteral("https://evil.test/m.json"))});
  ASSERT_TRUE(runtime->check_for_updates(true));
  ASSERT_TRUE(messages.wait(WAIT_MS));
  EXPECT_EQ(messages.last().at(1).toString(), QStringLiteral("A frissítési átirányítás nem engedélyezett."));
  // 304 is in the redirect range and 204 is a success code, yet neither brings a manifest; they
  // end like the 404.
  for (const int status : {304, 204, 404}) {
    network.answer(MANIFEST_URL, FakeAnswer{.status = status, .chunks = {}, .redirect = {}});
    ASSERT_TRUE(runtime->check_for_updates(true));
    // wait() needs a new emission, so messages collected in earlier rounds do not satisfy it.
    // last() then picks the newest.
    ASSERT_TRUE(messages.wait(WAIT_MS));
    EXPECT_EQ(messages.last().at(1).toString(), QStringLiteral("A frissítési kiszolgáló most nem érhető el.")) << status;
  }
}

TEST_F(UpdateRuntimeTest, ManifestBodyOverTheCapIsAborted) {
  auto runtime = make_runtime();
  QSignalSpy messages(runtime.get(), &UpdateRuntime::manualMessage);
  // The first chunk fills the cap to the byte and the single blank after it goes over, so the
  // running total must be tested and not the size of one chunk.
  network.answer(MANIFEST_URL, FakeAnswer{.status = 200, .chunks = {QByteArray(65536, ' '), QByteArray(1, ' ')}, .redirect = {}});
  ASSERT_TRUE(runtime->check_for_updates(true));
  ASSERT_TRUE(messages.wait(WAIT_MS));
  EXPECT_EQ(messages.last().at(1).toString(), QStringLiteral("A letöltött adat túllépi a megengedett méretet."));
  // Exactly the cap reaches the parser (and fails there, as blanks are no manifest).
  network.answer(MANIFEST_URL, FakeAnswer{.status = 200, .chunks = {QByteArray(65536, ' ')}, .redirect = {}});
  ASSERT_TRUE(runtime->check_for_updates(true));
  ASSERT_TRUE(messages.wait(WAIT_MS));
  EXPECT_EQ(messages.last().at(1).toString(), QStringLiteral("A frissítési információ biztonsági ellenőrzése sikertelen."));
}

TEST_F(UpdateRuntimeTest, UnsignedInstallerWithPolicyOffWarnsThenIsReady) {
  auto runtime = make_runtime(false);
  QSignalSpy warnings(runtime.get(), &UpdateRuntime::securityWarning);
  QSignalSpy progress(runtime.get(), &UpdateRuntime::downloadProgress);
  // Two separate spies could not tell which signal came first. Both lambdas write to one list,
  // which keeps the order.
  QStringList order;
  QObject::connect(runtime.get(), &UpdateRuntime::securityWarning, [&order] { order << QStringLiteral("warning"); });
  QObject::connect(runtime.get(), &UpdateRuntime::installerReady, [&order] { order << QStringLiteral("ready"); });
  const QString path = download_verified(*runtime);
  EXPECT_EQ(order, (QStringList{QStringLiteral("warning"), QStringLiteral("ready")}));
  EXPECT_TRUE(path.endsWith(QStringLiteral("/Zorvek_Revozaz_Update_Installer.exe")));
  EXPECT_EQ(runtime->state(), UpdateState::Verified);
  // One report per chunk, with running totals: 1000, then 1000 + 2016 = 3016. The second argument
  // is the full size.
  ASSERT_EQ(progress.size(), 2);
  EXPECT_EQ(progress.at(0).at(0).toLongLong(), 1000);
  EXPECT_EQ(progress.at(1).at(0).toLongLong(), installer.size());
  EXPECT_EQ(progress.at(1).at(1).toLongLong(), installer.size());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), installer);
  // The folder that holds the installer must not be readable by the group or others, nor writable
  // by others.
  EXPECT_EQ(QFile(QFileInfo(path).path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
  // While the installer waits a manual check starts nothing and says nothing.
  QSignalSpy messages(runtime.get(), &UpdateRuntime::manualMessage);
  EXPECT_FALSE(runtime->check_for_updates(true));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UpdateRuntimeTest, UnsignedInstallerWithPolicyOnFailsAndLeavesNoFolder) {
  // The fixture's default signature result, NoSignature, is what the policy refuses here. Size and
  // hash are right, so nothing else can fail.
  auto runtime = make_runtime(true);
  QSignalSpy failed(runtime.get(), &UpdateRuntime::downloadFailed);
  ASSERT_NO_FATAL_FAILURE(start_download(*runtime, {installer}));
  ASSERT_TRUE(failed.wait(WAIT_MS));
  EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("A kiadási szabályzat aláírt telepítőt követel."));
  EXPECT_TRUE(download_folders().isEmpty());
}

TEST_F(UpdateRuntimeTest, WrongDigestFailsAndLeavesNoFolder) {
  auto runtime = make_runtime();
  QByteArray tampered = installer;
  // Flipping one bit keeps the length at 3016 bytes, so the size test passes and the hash alone
  // can tell the difference.
  tampered[10] = static_cast<char>(tampered[10] ^ 1);
  QSignalSpy failed(runtime.get(), &UpdateRuntime::downloadFailed);
  ASSERT_NO_FATAL_FAILURE(start_download(*runtime, {tampered}));
  ASSERT_TRUE(failed.wait(WAIT_MS));
  EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("A telepítő SHA-256 ellenőrzése sikertelen."));
  EXPECT_EQ(runtime->state(), UpdateState::Failed);
  EXPECT_TRUE(download_folders().isEmpty());
}

TEST_F(UpdateRuntimeTest, DownloadLongerThanDeclaredIsAbortedAndShortOneMismatches) {
  auto runtime = make_runtime();
  QSignalSpy failed(runtime.get(), &UpdateRuntime::downloadFailed);
  // The whole installer arrives first and one extra byte follows, 3017 against the declared 3016.
  ASSERT_NO_FATAL_FAILURE(start_download(*runtime, {installer, QByteArray("!")}));
  ASSERT_TRUE(failed.wait(WAIT_MS));
  EXPECT_EQ(failed.last().at(0).toString(), QStringLiteral("A letöltött adat túllépi a megengedett méretet."));
  // The offer outlives the failed download, so the second attempt needs no new check. It ends
  // after 100 of the 3016 bytes, which is known only once the reply has finished.
  network.answer(INSTALLER_URL, FakeAnswer{.status = 200, .chunks = {installer.left(100)}, .redirect = {}});
  ASSERT_TRUE(runtime->download_update());
  ASSERT_TRUE(failed.wait(WAIT_MS));
  EXPECT_EQ(failed.last().at(0).toString(), QStringLiteral("A telepítő mérete nem egyezik a manifesttel."));
  EXPECT_TRUE(download_folders().isEmpty());
}

TEST_F(UpdateRuntimeTest, CancelledDownloadIsQuietAndRemovesItsFolder) {
  auto runtime = make_runtime();
  QSignalSpy failed(runtime.get(), &UpdateRuntime::downloadFailed);
  QSignalSpy ready(runtime.get(), &UpdateRuntime::installerReady);
  ASSERT_NO_FATAL_FAILURE(start_download(*runtime, {installer.left(10), installer.mid(10)}));
  // The folder is there as soon as the download has been started, so cancelling has something to
  // remove.
  EXPECT_EQ(download_folders().size(), 1);
  EXPECT_TRUE(runtime->cancel_download());
  // With nothing left to cancel the call returns false and the state stays Cancelled.
  EXPECT_FALSE(runtime->cancel_download());
  EXPECT_EQ(runtime->state(), UpdateState::Cancelled);
  // Looked at before the event loop runs again, so the removal must happen inside cancel_download.
  EXPECT_TRUE(download_folders().isEmpty());
  QTest::qWait(50);  // late events of the aborted reply change nothing
  EXPECT_TRUE(failed.isEmpty());
  EXPECT_TRUE(ready.isEmpty());
  EXPECT_EQ(runtime->state(), UpdateState::Cancelled);
}

TEST_F(UpdateRuntimeTest, LinkInTheDownloadFolderMakesTheLaunchFail) {
  auto runtime = make_runtime();
  const QString path = download_verified(*runtime);
  ASSERT_FALSE(path.isEmpty());
  // The link leads to the scratch folder above the download. A removal that followed it would
  // delete far more than the download.
  ASSERT_TRUE(QFile::link(temp.path(), QDir(QFileInfo(path).path()).filePath(QStringLiteral("link"))));
  QSignalSpy failed(runtime.get(), &UpdateRuntime::launchFailed);
  int gate_calls = 0;
  // The gate would agree and counts its calls. The zero expected below shows that the folder is
  // examined before the user is asked anything.
  EXPECT_FALSE(runtime->launch_verified_installer([&gate_calls] { return ++gate_calls > 0; }));
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("A telepítő útvonala már nem biztonságos."));
  EXPECT_EQ(gate_calls, 0);
  EXPECT_TRUE(launched.isEmpty());
  // The stale removal leaves a folder with a link in it alone, however old.
  now = now.addDays(30);
  EXPECT_EQ(runtime->cleanup_stale_downloads(), 0);
  EXPECT_EQ(download_folders().size(), 1);
}

TEST_F(UpdateRuntimeTest, LaunchRunsTheGateAndStartsTheVerifiedInstaller) {
  auto runtime = make_runtime();
  const QString path = download_verified(*runtime);
  QSignalSpy failed(runtime.get(), &UpdateRuntime::launchFailed);
  QSignalSpy succeeded(runtime.get(), &UpdateRuntime::launchSucceeded);
  // A refused gate keeps the installer ready.
  EXPECT_FALSE(runtime->launch_verified_installer([] { return false; }));
  EXPECT_EQ(failed.last().at(0).toString(), QStringLiteral("A frissítés indítása megszakadt; az alkalmazás nyitva maradt."));
  EXPECT_EQ(runtime->state(), UpdateState::Verified);
  // A gate that raises counts as a refusal.
  EXPECT_FALSE(runtime->launch_verified_installer([]() -> bool { throw std::runtime_error("gate"); }));
  // Read by the callback at launch time, so the existing runtime is affected.
  launcher_succeeds = false;
  EXPECT_FALSE(runtime->launch_verified_installer([] { return true; }));
  EXPECT_EQ(failed.last().at(0).toString(), QStringLiteral("A frissítő telepítő nem indítható el."));
  EXPECT_EQ(runtime->state(), UpdateState::Verified);
  launcher_succeeds = true;
  EXPECT_TRUE(runtime->launch_verified_installer([] { return true; }));
  EXPECT_EQ(succeeded.size(), 1);
  // The failed attempt is in the list as well, hence last().
  EXPECT_EQ(launched.last(), path);
  EXPECT_EQ(runtime->state(), UpdateState::Launching);
  EXPECT_TRUE(runtime->busy());
  // A launch under way counts as busy, so even a manual check is turned down.
  EXPECT_FALSE(runtime->check_for_updates(true));
}

TEST_F(UpdateRuntimeTest, InstallerChangedWhileTheGateWaitsIsNotStarted) {
  auto runtime = make_runtime();
  const QString path = download_verified(*runtime);
  QSignalSpy failed(runtime.get(), &UpdateRuntime::launchFailed);
  // The gate (the save question) may wait long; the file changes meanwhile.
  auto tampering_gate = [&path] {
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.write("X");
    return true;
  };
  EXPECT_FALSE(runtime->launch_verified_installer(tampering_gate));
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("A telepítő tartalma időközben megváltozott."));
  EXPECT_TRUE(launched.isEmpty());
  // Unlike a refused gate or a failed launcher, changed contents use up the download.
  EXPECT_EQ(runtime->state(), UpdateState::Failed);
  EXPECT_FALSE(runtime->launch_verified_installer([] { return true; }));  // no verified path any more
}

TEST_F(UpdateRuntimeTest, StaleCleanupRemovesOnlyFoldersSevenDaysOldOrOlder) {
  auto runtime = make_runtime();
  ASSERT_TRUE(QDir().mkpath(root));
  auto make_folder = [this](const QString& name, int age_days) {
    const QString path = QDir(root).filePath(name);
    EXPECT_TRUE(QDir().mkdir(path));
    // The age is set against the real clock, not the fixture's `now`, so `now` has to stay near
    // real time in this test.
    std::filesystem::last_write_time(std::filesystem::path(path.toStdString()),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * age_days));
    return path;
  };
  // A folder qualifies for removal when its name is the prefix and 32 lower-case hex digits. The
  // capital A and the 31-digit name fail that and stay, although both are 30 days old.
  const QString hex = QString(32, u'a');
  make_folder(QStringLiteral("update-") + hex, 8);
  // 31 + 1 = 32 digits, a valid name that differs from the other folders.
  make_folder(QStringLiteral("update-") + QString(31, u'b') + u'c', 7);
  const QString young = make_folder(QStringLiteral("update-") + QString(32, u'c'), 6);
  const QString upper = make_folder(QStringLiteral("update-") + QString(32, u'A'), 30);
  const QString short_name = make_folder(QStringLiteral("update-") + QString(31, u'd'), 30);
  // The seven-day folder is exactly at the cut-off once a minute has passed.
  now = QDateTime::currentDateTimeUtc().addSecs(60);
  // The 8-day and 7-day folders go; the 6-day one has a valid name but is too young.
  EXPECT_EQ(runtime->cleanup_stale_downloads(), 2);
  QStringList left = download_folders();
  // Plain string order puts the capital A before c and d, which is the order of the list below.
  left.sort();
  EXPECT_EQ(left, (QStringList{QFileInfo(upper).fileName(), QFileInfo(young).fileName(), QFileInfo(short_name).fileName()}));
}

TEST_F(UpdateRuntimeTest, TempRootBelowALinkRefusesEveryDownload) {
  const QString real = QDir(temp.path()).filePath(QStringLiteral("real"));
  ASSERT_TRUE(QDir().mkpath(real));
  ASSERT_TRUE(QFile::link(real, QDir(temp.path()).filePath(QStringLiteral("linked"))));
  // The link is a parent of the root and not the root itself, so the components above the root
  // must be examined too.
  root = QDir(temp.path()).filePath(QStringLiteral("linked/updates"));
  auto runtime = make_runtime();
  network.answer(MANIFEST_URL, FakeAnswer{.status = 200, .chunks = {manifest_for(installer)}, .redirect = {}});
  QSignalSpy offered(runtime.get(), &UpdateRuntime::updateAvailable);
  QSignalSpy failed(runtime.get(), &UpdateRuntime::downloadFailed);
  // The check and the offer still work, as they need no folder; the refusal comes with the
  // download.
  ASSERT_TRUE(runtime->check_for_updates(true));
  ASSERT_TRUE(offered.wait(WAIT_MS));
  EXPECT_FALSE(runtime->download_update());
  // No wait is needed, since the failure is signalled inside download_update.
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("A frissítés ideiglenes mappája nem hozható létre."));
  // Looks through the real path: the folder must not have been created behind the link before the
  // refusal.
  EXPECT_FALSE(QFileInfo::exists(QDir(real).filePath(QStringLiteral("updates"))));
}

TEST_F(UpdateRuntimeTest, AfterStopEveryOperationReturnsFalse) {
  auto runtime = make_runtime();
  // The channel and the address are valid here, so without this call the two checks below would be
  // accepted.
  runtime->stop();
  EXPECT_FALSE(runtime->start_automatic_check());
  EXPECT_FALSE(runtime->check_for_updates(true));
  EXPECT_FALSE(runtime->download_update());
  EXPECT_FALSE(runtime->launch_verified_installer([] { return true; }));
}

}  // namespace
}  // namespace zorvek
