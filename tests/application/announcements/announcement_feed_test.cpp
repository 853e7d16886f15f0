/*
 * Tests how parse_announcements accepts or refuses a feed, and which announcements are visible or
 * due on a given day. The fixture writes the feeds and signs them with a test key, and they are
 * read back with that key's public half. Accepted feeds are checked by their parsed fields,
 * refused ones by their exact message, so a change of wording or of the order of the parser's
 * tests shows up here.
 */
#include "application/announcements/announcement_feed.h"
#include "application/announcements/announcement_settings.h"
#include "application/updates/update_release_settings.h"
#include "tests/application/announcements/feed_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::announcement_text;
using testing::feed_error;
using testing::signed_feed;

const QString GENERIC = QStringLiteral("A bejelentések ellenőrzése sikertelen.");

// Lets a refusal escape as an exception, so it suits feeds that are expected to pass; refusals are
// read through feed_error.
QList<Announcement> parse(const QByteArray& raw, const testing::TestSigningKey& key) {
  return parse_announcements(raw, QString::fromLatin1(UPDATE_PRODUCT_ID), QString::fromLatin1(ANNOUNCEMENT_KEY_ID),
                             key.public_key_b64(), QStringList{testing::TEST_FEED_HOST});
}

TEST(AnnouncementFeed, AValidFeedGivesItsAnnouncementsInFeedOrderTrimmed) {
  const testing::TestSigningKey key;
  // The doubled backslashes leave the escapes in the JSON text, so the wide blank U+3000 and the
  // line break come into being only when the feed is parsed.
  const QList<Announcement> parsed =
      parse(signed_feed(key, {announcement_text(QStringLiteral("news-2026"), QStringLiteral("  Új kiadás \\u3000")),
                              announcement_text(QStringLiteral("a"), QStringLiteral("Kérdőív"),
                                                QStringLiteral("2028-02-29"), QStringLiteral("2028-02-29"),
                                                QStringLiteral("Első sor\\nmásodik sor"))}),
            key);
  ASSERT_EQ(parsed.size(), 2);
  EXPECT_EQ(parsed[0].id, QStringLiteral("news-2026"));
  EXPECT_EQ(parsed[0].title, QStringLiteral("Új kiadás"));
  // The fixture builds the link from the test host and the id, which is why it ends in the id.
  EXPECT_EQ(parsed[0].link_url, QStringLiteral("https://news.zorvek.test/hirek/news-2026"));
  EXPECT_EQ(parsed[0].show_from, QDate(2026, 3, 1));
  // A line break inside the body survives, while a tab there is refused by a case of the next
  // test.
  EXPECT_EQ(parsed[1].body, QStringLiteral("Első sor\nmásodik sor"));
  // 2028 is a leap year, so this day exists, and a period may start and end on the same day.
  EXPECT_EQ(parsed[1].show_until, QDate(2028, 2, 29));
  // A signed feed without announcements is valid and gives an empty list, not a refusal.
  EXPECT_TRUE(parse(signed_feed(key, {}), key).isEmpty());
}

// Each broken feed is refused whole with the message of the first test it fails.
TEST(AnnouncementFeed, ABrokenFeedIsRefusedWholeWithItsMessage) {
  const testing::TestSigningKey key;
  const testing::TestSigningKey other;
  // Everything but the id keeps the fixture's valid defaults, so the id or the number of items is
  // what a case built with this varies.
  const auto item = [](const char* id) { return announcement_text(QString::fromLatin1(id)); };
  // Used for the third of four items, so the index 2 in the expected message, counted from 0,
  // shows that the failing item is named.
  const QString long_title(121, u'x');
  // Some cases pin the order of the parser's tests. The feed for another product also has a wrong
  // signature, yet must be answered with the product message, so the product is looked at first.
  // The oversized input is nothing but blanks and must be answered with the size message, not with
  // the one for unreadable JSON.
  struct Case {
    const char* name;
    QByteArray feed;
    QString message;
  };
  // The two date cases fail for different reasons: 2026-02-29 has the right form but names no
  // existing day, while 2026-2-1 lacks the leading zeros, and each has its own message. The
  // reversed period ends one day before it starts. The 65-character id is one longer than the
  // longest id accepted in the next test.
  const QList<Case> cases{
      {"six items", signed_feed(key, {item("a"), item("b"), item("c"), item("d"), item("e"), item("f")}),
       QStringLiteral("A bejelentések listája érvénytelen.")},
      {"121-character third title",
       signed_feed(key, {item("a"), item("b"), announcement_text(QStringLiteral("c"), long_title), item("d")}),
       QStringLiteral("A(z) announcements[2].title szövege érvénytelen.")},
      {"blank title", signed_feed(key, {announcement_text(QStringLiteral("a"), QStringLiteral("   "))}),
       QStringLiteral("A(z) announcements[0].title szövege érvénytelen.")},
      {"tab in body",
       signed_feed(key, {announcement_text(QStringLiteral("a"), QStringLiteral("Cím"), QStringLiteral("2026-03-01"),
                                           QStringLiteral("2026-03-31"), QStringLiteral("egy\\tkettő"))}),
       QStringLiteral("A(z) announcements[0].body szövege érvénytelen.")},
      {"duplicate ids", signed_feed(key, {item("a"), item("b"), item("a")}),
       QStringLiteral("A bejelentés azonosítója érvénytelen.")},
      {"leading hyphen", signed_feed(key, {item("-a")}), QStringLiteral("A bejelentés azonosítója érvénytelen.")},
      {"upper case", signed_feed(key, {item("News")}), QStringLiteral("A bejelentés azonosítója érvénytelen.")},
      {"65 characters", signed_feed(key, {announcement_text(QString(65, u'a'))}),
       QStringLiteral("A bejelentés azonosítója érvénytelen.")},
      {"2026-02-29",
       signed_feed(key, {announcement_text(QStringLiteral("a"), QStringLiteral("Cím"), QStringLiteral("2026-02-29"))}),
       QStringLiteral("A(z) announcements[0].show_from érvénytelen dátum.")},
      {"2026-2-1",
       signed_feed(key, {announcement_text(QStringLiteral("a"), QStringLiteral("Cím"), QStringLiteral("2026-2-1"))}),
       QStringLiteral("A(z) announcements[0].show_from nem ÉÉÉÉ-HH-NN dátum.")},
      {"reversed period",
       signed_feed(key, {announcement_text(QStringLiteral("a"), QStringLiteral("Cím"), QStringLiteral("2026-03-02"),
                                           QStringLiteral("2026-03-01"))}),
       QStringLiteral("A bejelentés időszaka fordított.")},
      {"signed by another key", signed_feed(other, {item("a")}), GENERIC},
      {"another product, wrong signature too", signed_feed(other, {item("a")}, QStringLiteral("masik-termek")),
       QStringLiteral("A bejelentés nem ehhez a termékhez szól.")},
      {"too large", QByteArray(MAX_ANNOUNCEMENT_BYTES + 1, ' '), QStringLiteral("A bejelentések mérete érvénytelen.")},
      {"not JSON", QByteArray("{\"format\":"), GENERIC},
      {"duplicate member", QByteArray(R"({"format":"ZORVEK-ANNOUNCEMENTS","format":"x"})"), GENERIC},
  };
  for (const Case& c : cases) {
    // The case name is printed with a mismatch, since several cases share the same message.
    EXPECT_EQ(feed_error(c.feed, key), c.message) << c.name;
  }
}

TEST(AnnouncementFeed, AllowedIdsAndDatesPass) {
  const testing::TestSigningKey key;
  // 64 characters is the longest id that passes, and a digit may open an id although a hyphen may
  // not.
  for (const QString& id : {QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("news-2026"), QString(64, u'z')}) {
    // An empty message means that the feed was accepted.
    EXPECT_EQ(feed_error(signed_feed(key, {announcement_text(id)}), key), QString()) << id.toStdString();
  }
  EXPECT_EQ(feed_error(signed_feed(key, {announcement_text(QStringLiteral("a"), QStringLiteral("Cím"),
                                                           QStringLiteral("2028-02-29"), QStringLiteral("2028-02-29"))}),
                       key),
            QString());
}

TEST(AnnouncementFeed, AFeedAtTheSizeCapIsReadAndAnEmptyKeyRefusesEverything) {
  const testing::TestSigningKey key;
  QByteArray feed = signed_feed(key, {announcement_text(QStringLiteral("a"))});
  // The blanks follow the finished document. The signature covers the canonical form of the signed
  // object, not the raw bytes, so the padding changes the size and leaves the signature valid.
  feed.append(QByteArray(MAX_ANNOUNCEMENT_BYTES - feed.size(), ' '));
  ASSERT_EQ(feed.size(), MAX_ANNOUNCEMENT_BYTES);
  EXPECT_EQ(parse(feed, key).size(), 1);
  try {
    // The feed is empty as well, so the expected message shows that the missing key is noticed
    // before the content is judged.
    parse_announcements(QByteArray(), QString::fromLatin1(UPDATE_PRODUCT_ID), QString::fromLatin1(ANNOUNCEMENT_KEY_ID),
                        QString());
    FAIL() << "read without a key";
  } catch (const AnnouncementValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A bejelentések kulcsa nincs beállítva."));
  }
}

TEST(AnnouncementFeed, LinksOutsideTheUrlPolicyAreRefused) {
  const testing::TestSigningKey key;
  // Each link departs from the accepted form in one way: the scheme, the host, an explicit port,
  // and a fragment.
  for (const QString& link : {QStringLiteral("http://news.zorvek.test/a"), QStringLiteral("https://other.test/a"),
                              QStringLiteral("https://news.zorvek.test:8443/a"),
                              QStringLiteral("https://news.zorvek.test/a#top")}) {
    QString item = announcement_text(QStringLiteral("a"));
    // The link is exchanged before signing, because a wrong signature would give the same general
    // message and hide what is tested. The text searched for must match what the fixture writes
    // for the id "a"; otherwise nothing is replaced, the feed passes and the expectation fails.
    item.replace(QStringLiteral("https://news.zorvek.test/hirek/a"), link);
    EXPECT_EQ(feed_error(signed_feed(key, {item}), key), GENERIC) << link.toStdString();
  }
}

TEST(AnnouncementFeed, VisibilityIncludesBothEndsAndDueDropsShownAndOutOfPeriod) {
  const Announcement march{.id = QStringLiteral("march"),
                           .title = QStringLiteral("Március"),
                           .body = QStringLiteral("Szöveg"),
                           .link_url = QString(),
                           .show_from = QDate(2026, 3, 1),
                           .show_until = QDate(2026, 3, 31)};
  // The four dates lie on both sides of each end: the first and last day count as visible, the day
  // before and the day after do not.
  EXPECT_FALSE(march.visible_on(QDate(2026, 2, 28)));
  EXPECT_TRUE(march.visible_on(QDate(2026, 3, 1)));
  EXPECT_TRUE(march.visible_on(QDate(2026, 3, 31)));
  EXPECT_FALSE(march.visible_on(QDate(2026, 4, 1)));
  Announcement shown = march;
  shown.id = QStringLiteral("shown");
  Announcement april = march;
  april.id = QStringLiteral("april");
  april.show_from = QDate(2026, 4, 1);
  april.show_until = QDate(2026, 4, 30);
  Announcement last = march;
  last.id = QStringLiteral("last");
  // On 15 March `shown` drops out by its id and `april` by its period; the other two come back in
  // the order in which they were given.
  EXPECT_EQ(due_announcements({last, shown, april, march}, {QStringLiteral("shown")}, QDate(2026, 3, 15)),
            (QList<Announcement>{last, march}));
}

}  // namespace
}  // namespace zorvek
