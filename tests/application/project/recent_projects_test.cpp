/*
 * Checks the list of recently opened projects as it is kept in settings, under a JSON key with
 * full entries and a legacy key with bare paths. Each test builds its own Settings over a scratch
 * ini file, then records, relinks or removes entries, or plants raw values under the keys. It
 * compares the entries read back and, in some cases, the stored values themselves. Most of the
 * listed paths name files that are never created; only the link test needs a real one.
 */
#include "application/project/recent_projects.h"
#include "application/project/settings_store.h"
#include "persistence/native_path.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/validation_message.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>


namespace zorvek {
namespace {

// Settings in a scratch ini file, read back through a second QSettings to see what is stored.
struct Settings {
  // Each member is initialized from the ones above it, so this order must be kept.
  QTemporaryDir folder;
  QString ini = folder.filePath(QStringLiteral("settings.ini"));
  QSettingsStore store{std::make_unique<QSettings>(ini, QSettings::IniFormat)};
  RecentProjectsService recent{store};

  QVariant stored(const char* key) const { return QSettings(ini, QSettings::IniFormat).value(QString::fromLatin1(key)); }
  QString project(const QString& name) const { return folder.filePath(name + QStringLiteral(".zorvek")); }
};

// Institution and school year are fixed, and the JSON test below expects exactly these texts.
ProjectSummary summary_of(const QString& id, const QString& name) {
  ProjectSummary summary;
  summary.project_id = id;
  summary.display_name = name;
  summary.institution_name = QStringLiteral("Napsugár Általános Iskola");
  summary.school_year = QStringLiteral("2026/2027");
  return summary;
}

QStringList paths_of(const std::vector<RecentProjectEntry>& entries) {
  QStringList paths;
  for (const RecentProjectEntry& entry : entries) paths.append(entry.path);
  return paths;
}

TEST(RecentProjectsTest, KeepsTenAndMovesAReopenedProjectToTheFront) {
  Settings settings;
  // One more than the list holds, so that the oldest entry has to go.
  for (int i = 1; i <= 11; ++i) {
    settings.recent.record(settings.project(QStringLiteral("p%1").arg(i)),
                           summary_of(QStringLiteral("id%1").arg(i), QStringLiteral("Projekt %1").arg(i)));
  }
  std::vector<RecentProjectEntry> entries = settings.recent.entries();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front().path, settings.project(QStringLiteral("p11")));
  EXPECT_EQ(entries.back().path, settings.project(QStringLiteral("p2")));  // p1 fell off

  // p5 is already listed, so recording it again moves it to the front and the size stays at ten.
  const RecentProjectEntry again =
      settings.recent.record(settings.project(QStringLiteral("p5")), summary_of("id5", "Projekt 5"));
  // Whole seconds with a numeric offset such as +01:00; a trailing Z or fractions of a second
  // would not match.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                  .match(again.last_opened)
                  .hasMatch())
      << qPrintable(again.last_opened);
  entries = settings.recent.entries();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front(), again);
  EXPECT_EQ(paths_of(entries).count(settings.project(QStringLiteral("p5"))), 1);
  // Both keys hold the same paths in the same order.
  EXPECT_EQ(settings.stored(RecentProjectsService::LEGACY_KEY).toStringList(), paths_of(entries));
}

TEST(RecentProjectsTest, RecordsTheLocalTimeWithItsOffset) {
  // Kept so that the time zone can be put back, as the environment is shared by every test in the
  // process.
  const QByteArray zone = qgetenv("TZ");
  qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");  // Budapest: +01:00, in summer +02:00
  Settings settings;
  const QString stamp = settings.recent.record(settings.project(QStringLiteral("p")), summary_of("p", "P")).last_opened;
  // A null value means TZ was not set, so it is removed again instead of being left behind as an
  // empty variable.
  if (zone.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", zone);
  }
  // Which offset applies depends on the day the test runs, so both are accepted.
  EXPECT_TRUE(stamp.endsWith(u"+01:00") || stamp.endsWith(u"+02:00")) << qPrintable(stamp);
}

TEST(RecentProjectsTest, WritesTheJsonListMemberByMemberWithReadableAccents) {
  Settings settings;
  // The quotes in the name check the escaping. The file is only named, never created.
  settings.recent.record(settings.project(QStringLiteral("Őszi \"próba\"")), summary_of("p1", "Őszi próba"));
  const QString text = settings.stored(RecentProjectsService::KEY).toString();
  // The expected path as JSON writes it, with a backslash before each quote.
  const QString path = settings.project(QStringLiteral("Őszi \\\"próba\\\""));
  // Beginning and end are compared separately because the time between them changes with every
  // run. The order of the members and the spaces after colons and commas are part of the expected
  // text.
  EXPECT_TRUE(text.startsWith(QStringLiteral("[{\"path\": \"%1\", \"last_opened\": \"").arg(path))) << qPrintable(text);
  EXPECT_TRUE(text.endsWith(QStringLiteral("\", \"project_id\": \"p1\", \"display_name\": \"Őszi próba\", "
                                           "\"institution_name\": \"Napsugár Általános Iskola\", "
                                           "\"school_year\": \"2026/2027\"}]")))
      << qPrintable(text);
}

TEST(RecentProjectsTest, ADamagedListGivesWayToTheLegacyPaths) {
  // In turn: no JSON at all, an entry without a path, entries that are not objects, and an object
  // where the list should be.
  const char* damaged[] = {"not json", "[{\"display_name\": \"no path\"}]", "[1, 2]", "{\"path\": \"x\"}"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // A new scratch file for each text, so nothing stored by the previous round can be read.
    Settings settings;
    settings.store.setValue(QString::fromLatin1(RecentProjectsService::KEY), QString::fromUtf8(text));
    settings.store.setValue(QString::fromLatin1(RecentProjectsService::LEGACY_KEY),
                            QStringList{settings.project(QStringLiteral("régi.projekt")), QString()});
    const std::vector<RecentProjectEntry> entries = settings.recent.entries();
    // The empty path in the legacy list is skipped, so two texts give one entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, settings.project(QStringLiteral("régi.projekt")));
    // A bare path has no stored name, so the file name serves, less its last suffix only:
    // régi.projekt.zorvek becomes régi.projekt.
    EXPECT_EQ(entries[0].display_name, u"régi.projekt");
    EXPECT_TRUE(entries[0].last_opened.isEmpty());
  }
  Settings single;
  single.store.setValue(QString::fromLatin1(RecentProjectsService::LEGACY_KEY), single.project(QStringLiteral("egy")));
  EXPECT_EQ(single.recent.entries().size(), 1u);  // a list of one text read back as the text
}

TEST(RecentProjectsTest, PathsThatNameOneFileGiveOneEntry) {
  Settings settings;
  const QString path = settings.project(QStringLiteral("a"));
  // No folder x exists, so the path must be resolved without relying on it.
  const QString detour = settings.folder.filePath(QStringLiteral("x/../.")) + QStringLiteral("/a.zorvek");
  settings.store.setValue(QString::fromLatin1(RecentProjectsService::LEGACY_KEY), QStringList{detour, path});
  const auto entries = settings.recent.entries();
  ASSERT_EQ(entries.size(), 1u);
  // The detour came first in the list, yet the entry shows the plain path: entries are normalized
  // as well as compared.
  EXPECT_EQ(entries[0].path, path);
  // A leading ~ becomes the home folder, and x/.. cancels out.
  EXPECT_EQ(RecentProjectsService::canonical_path(QStringLiteral("~/x/../p.zorvek")),
            QDir::homePath() + QStringLiteral("/p.zorvek"));
}

// A project reached through a link is listed under the link's name, once.
TEST(RecentProjectsTest, ALinkKeepsItsNameAndCountsAsItsFile) {
  Settings settings;
  const QString path = settings.project(QStringLiteral("a"));
  testing::write_bytes(path, "x");
  const QString link = settings.project(QStringLiteral("hivatkozas"));
  std::filesystem::create_symlink(to_fs_path(path), to_fs_path(link));
  settings.recent.record(path, summary_of("p1", "Régi"));
  // Recorded last, so its name replaces that of the file it points to; the two do not become
  // separate entries.
  settings.recent.record(link, summary_of("p1", "Régi"));
  const auto entries = settings.recent.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, link);
}

TEST(RecentProjectsTest, RelinkKeepsTheEntryOfTheSameProjectOnly) {
  Settings settings;
  const QString old_path = settings.project(QStringLiteral("régi"));
  const QString new_path = settings.project(QStringLiteral("új"));
  const QString other = settings.project(QStringLiteral("másik"));
  // Recorded in the order new, old, other, which the list shows reversed: other, old, new.
  settings.recent.record(new_path, summary_of("p2", "Új"));
  const RecentProjectEntry first = settings.recent.record(old_path, summary_of("p1", "Régi"));
  settings.recent.record(other, summary_of("p3", "Másik"));

  // The entry at old_path belongs to p1, so a file holding p9 is refused and the list stays as it
  // was.
  EXPECT_EQ(validation_message([&] { settings.recent.relink(old_path, new_path, summary_of("p9", "Idegen")); }),
            QStringLiteral("A kiválasztott fájl nem ugyanazt a ZORVEK projektet tartalmazza."));
  EXPECT_EQ(paths_of(settings.recent.entries()), (QStringList{other, old_path, new_path}));

  const RecentProjectEntry moved = settings.recent.relink(old_path, new_path, summary_of("p1", "Régi"));
  // Relinking is not an opening, so the earlier time is carried over.
  EXPECT_EQ(moved.last_opened, first.last_opened);
  // new_path was already listed for p2. The relinked entry takes its place at the front, and three
  // entries become two.
  EXPECT_EQ(paths_of(settings.recent.entries()), (QStringList{new_path, other}));

  // No entry exists for this path, so there is no time to carry over, but the project is still
  // added at the front.
  const RecentProjectEntry unknown =
      settings.recent.relink(settings.project(QStringLiteral("sehol")), old_path, summary_of("p1", "Régi"));
  EXPECT_TRUE(unknown.last_opened.isEmpty());
  EXPECT_EQ(paths_of(settings.recent.entries()).front(), old_path);

  settings.recent.remove(other);
  // Before the removal the list was old, new, other. The legacy key has to follow removals too, as
  // the next check shows.
  EXPECT_EQ(paths_of(settings.recent.entries()), (QStringList{old_path, new_path}));
  EXPECT_EQ(settings.stored(RecentProjectsService::LEGACY_KEY).toStringList(), (QStringList{old_path, new_path}));
}

TEST(RecentProjectsTest, LegacyEntriesAcceptAnyProjectOnRelink) {
  Settings settings;
  const QString legacy = settings.project(QStringLiteral("régi"));
  settings.store.setValue(QString::fromLatin1(RecentProjectsService::LEGACY_KEY), QStringList{legacy});
  // An entry from the legacy list has no project id to compare, so any project is accepted and the
  // entry takes over its id.
  const RecentProjectEntry entry =
      settings.recent.relink(legacy, settings.project(QStringLiteral("új")), summary_of("p7", "Új"));
  EXPECT_EQ(entry.project_id, u"p7");
}

}  // namespace
}  // namespace zorvek
