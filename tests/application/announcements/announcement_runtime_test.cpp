/*
 * Runs the announcement runtime against a fake network and settings held in memory. Some tests go
 * through start(), which sends the request and reports due announcements later by signal, so they
 * wait on a signal spy; another hands a feed and a date straight to handle_feed. The ids already
 * shown are read from one settings value, which mark_shown extends. Key, network and settings are
 * members of the fixture, so each test begins with new ones.
 */
#include "application/announcements/announcement_runtime.h"
#include "program_version.h"
#include "tests/application/announcements/feed_fixture.h"
#include "tests/application/updates/fake_network.h"
#include "tests/support/memory_settings_store.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::announcement_text;
using testing::MemorySettingsStore;
using testing::signed_feed;

const QUrl FEED_URL(QStringLiteral("https://news.zorvek.test/releases/announcements-v1.json"));
// The upper limit of a wait that ends as soon as the signal arrives, so a passing run does not use
// it up.
constexpr int WAIT_MS = 10000;

class AnnouncementRuntimeTest : public ::testing::Test {
 protected:
  // The options point to the fixture's network, which outlives the runtimes because these are
  // local to the test bodies.
  AnnouncementRuntimeOptions options(bool release = true) {
    return {.network_manager = &network,
            .public_key_b64 = key.public_key_b64(),
            .feed_url = FEED_URL.toString(),
            .allowed_hosts = QStringList{testing::TEST_FEED_HOST},
            .release_build = release};
  }

  // A feed of two announcements that are due today.
  QByteArray due_feed() const {
    // start() takes no date, so the period is laid around the current day: from yesterday to
    // today, the last day included.
    const QString from = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString until = QDate::currentDate().toString(Qt::ISODate);
    return signed_feed(key, {announcement_text(QStringLiteral("b"), QStringLiteral("Első"), from, until),
                             announcement_text(QStringLiteral("a"), QStringLiteral("Második"), from, until)});
  }

  testing::TestSigningKey key;
  testing::FakeNetwork network;
  MemorySettingsStore settings;
};

TEST_F(AnnouncementRuntimeTest, MarkShownKeepsTheIdsSortedWithoutRepetition) {
  settings.values[QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)] = QStringLiteral("b;c");
  // The id is merged into the stored text: "b;c" and "a" become "a;b;c", with one sync of the
  // store.
  mark_shown(settings, QStringLiteral("a"));
  EXPECT_EQ(settings.values.value(QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)), QVariant(QStringLiteral("a;b;c")));
  EXPECT_EQ(settings.syncs, 1);
  settings.values[QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)] = QStringLiteral("b;c");
  // Marking an id that is already there leaves the value as it was.
  mark_shown(settings, QStringLiteral("b"));
  EXPECT_EQ(settings.values.value(QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)), QVariant(QStringLiteral("b;c")));
  // Splitting at the semicolons gives five pieces, three of them empty; the empty ones must not
  // turn into ids.
  settings.values[QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)] = QStringLiteral(";a;;b;");
  EXPECT_EQ(shown_ids(settings), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));
  // The value may also be held as a string list, and empty entries are dropped there too.
  settings.values[QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)] = QStringList{QStringLiteral("x"), QString()};
  EXPECT_EQ(shown_ids(settings), QSet<QString>{QStringLiteral("x")});
}

TEST_F(AnnouncementRuntimeTest, AFetchedFeedEmitsTheDueAnnouncementsOnceAndASecondStartSendsNothing) {
  network.answer(FEED_URL, {.status = 200, .chunks = {due_feed()}, .redirect = {}});
  AnnouncementRuntime runtime(settings, nullptr, options());
  QSignalSpy due(&runtime, &AnnouncementRuntime::announcementDue);
  EXPECT_TRUE(runtime.start());
  // The first start has taken the one fetch of this runtime; the request count below confirms that
  // the second sent nothing.
  EXPECT_FALSE(runtime.start());
  ASSERT_TRUE(due.wait(WAIT_MS));
  // The wait ends with the first signal, so the event loop runs a little longer to let the second
  // one, or an unwanted third, arrive before they are counted.
  QTest::qWait(50);
  ASSERT_EQ(due.size(), 2);
  // "b" stands before "a" in the feed, so this order shows that the signals follow the feed and
  // not the ids.
  EXPECT_EQ(due[0][0].value<Announcement>().id, QStringLiteral("b"));
  EXPECT_EQ(due[1][0].value<Announcement>().id, QStringLiteral("a"));
  ASSERT_EQ(network.requests().size(), 1);
  const QNetworkRequest& request = network.requests().front();
  EXPECT_EQ(request.rawHeader("Accept"), QByteArray("application/json"));
  EXPECT_EQ(request.rawHeader("Cache-Control"), QByteArray("no-store"));
  EXPECT_EQ(request.rawHeader("User-Agent"), QByteArray("ZORVEK/") + PROGRAM_VERSION);
  // With the manual policy Qt hands a redirect back as the reply and does not follow it.
  EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
            int(QNetworkRequest::ManualRedirectPolicy));
  // Emitting marks nothing: the window marks an id just before its box opens.
  EXPECT_FALSE(settings.values.contains(QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)));
}

TEST_F(AnnouncementRuntimeTest, RedirectsErrorsAndOversizedBodiesShowNothing) {
  const QUrl target(QStringLiteral("https://news.zorvek.test/elsewhere.json"));
  // The redirect target offers a valid feed, so following a redirect would show up as signals and
  // as a request to another address.
  network.answer(target, {.status = 200, .chunks = {due_feed()}, .redirect = {}});
  struct Case {
    const char* name;
    testing::FakeAnswer answer;
  };
  // The body is a valid, due feed in all four cases, so the status or the size is what must stop
  // it. The oversized answer comes in two chunks, the second exactly as long as the cap, and
  // exceeds it only when they are added up.
  const QByteArray feed = due_feed();
  const QList<Case> cases{
      {"301", {.status = 301, .chunks = {feed}, .redirect = target}},
      {"302", {.status = 302, .chunks = {feed}, .redirect = target}},
      {"500", {.status = 500, .chunks = {feed}, .redirect = {}}},
      {"oversized", {.status = 200, .chunks = {feed, QByteArray(MAX_ANNOUNCEMENT_BYTES, ' ')}, .redirect = {}}},
  };
  for (const Case& c : cases) {
    network.answer(FEED_URL, c.answer);
    // A runtime fetches once, so each case needs a new one.
    AnnouncementRuntime runtime(settings, nullptr, options());
    QSignalSpy due(&runtime, &AnnouncementRuntime::announcementDue);
    ASSERT_TRUE(runtime.start()) << c.name;
    // That no signal comes can only be shown by waiting, so each case takes the full half second.
    EXPECT_FALSE(due.wait(500)) << c.name;
    EXPECT_EQ(due.size(), 0) << c.name;
  }
  for (const QNetworkRequest& request : network.requests()) EXPECT_EQ(request.url(), FEED_URL);
}

TEST_F(AnnouncementRuntimeTest, ADevelopmentBuildOrAMissingKeyNeverFetches) {
  // Each of the two runtimes lacks one condition: the first has a key but is no release build, the
  // second is a release build without a key.
  AnnouncementRuntime development(settings, nullptr, options(false));
  EXPECT_FALSE(development.start());
  AnnouncementRuntimeOptions keyless = options();
  keyless.public_key_b64 = QString();
  AnnouncementRuntime without_key(settings, nullptr, keyless);
  EXPECT_FALSE(without_key.start());
  EXPECT_TRUE(network.requests().isEmpty());
}

TEST_F(AnnouncementRuntimeTest, HandleFeedSkipsShownAnnouncementsAndRefusesAnUnverifiableFeed) {
  settings.values[QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY)] = QStringLiteral("shown");
  const QDate today(2026, 3, 10);
  // Judged on 10 March: "first" is inside the default period of March, "shown" is too but is
  // already in the settings, "tomorrow" starts on the 11th, and "ends-today" is on its last day.
  const QByteArray feed = signed_feed(
      key, {announcement_text(QStringLiteral("first")), announcement_text(QStringLiteral("shown")),
            announcement_text(QStringLiteral("tomorrow"), QStringLiteral("Holnap"), QStringLiteral("2026-03-11")),
            announcement_text(QStringLiteral("ends-today"), QStringLiteral("Ma"), QStringLiteral("2026-03-01"),
                              QStringLiteral("2026-03-10"))});
  AnnouncementRuntime runtime(settings, nullptr, options());
  QSignalSpy due(&runtime, &AnnouncementRuntime::announcementDue);
  const QList<Announcement> emitted = runtime.handle_feed(feed, today);
  ASSERT_EQ(emitted.size(), 2);
  EXPECT_EQ(emitted[0].id, QStringLiteral("first"));
  EXPECT_EQ(emitted[1].id, QStringLiteral("ends-today"));
  EXPECT_EQ(due.size(), 2);
  const testing::TestSigningKey other;
  // A feed signed with another key gives an empty list, not an exception, and the signal count
  // stays at 2.
  EXPECT_TRUE(runtime.handle_feed(signed_feed(other, {announcement_text(QStringLiteral("x"))}), today).isEmpty());
  EXPECT_EQ(due.size(), 2);
}

}  // namespace
}  // namespace zorvek
