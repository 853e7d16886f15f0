/*
 * Upgrades copies of a small fixture school in temporary folders through upgrade_to_current and
 * checks what is left on disk. Each test writes the file at a chosen schema version, runs the
 * loop, then compares the returned reports, the stored version and the names in the folder.
 * Refusal tests take the bytes of the file before the call and compare them afterwards, so a
 * refusal that had already written something would show. Failures are brought about by file
 * operations passed to the repository or the loop, by folder permissions, or by a second
 * connection that changes the version.
 */
#include "application/upgrades/project_upgrade.h"
#include "application/upgrades/upgrade_files.h"
#include "domain/errors.h"
#include "persistence/current_schema_version.h"
#include "tests/application/upgrades/upgrade_test_support.h"
#include "tests/support/upgrade_fixtures.h"

#include "tests/persistence/folder_refusing_new_files.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace zorvek {
namespace {

using testing::FIXTURE_VERSIONS;
using testing::UpgradeFolder;
using testing::user_version_of;

class UpgradeToCurrentTest : public ::testing::TestWithParam<int> {};

// Every older version reaches the current one in one loop, opens with the ordinary load and
// leaves one backup beside the file, holding the file as it was, whatever the number of steps.
TEST_P(UpgradeToCurrentTest, AnOlderFileReachesTheCurrentSchemaBehindOneBackupOfTheFileAsItWas) {
  const int start = GetParam();
  UpgradeFolder folder;
  const QString path = folder.file(QStringLiteral("school.zorvek"));
  testing::write_small_school(path, start);
  const SQLiteProjectRepository repository;

  // The callback collects the same reports that the call returns. Comparing the two lists shows
  // that a listener hears each step once and in order.
  std::vector<UpgradeStepReport> heard;
  const std::vector<UpgradeStepReport> reports =
      upgrade_to_current(repository, path, [&](const UpgradeStepReport& report) { heard.push_back(report); });

  EXPECT_EQ(reports, heard);
  // Stops the test here on an empty list, because front() and back() below are undefined on an
  // empty vector.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().from_version, start);
  EXPECT_EQ(reports.back().to_version, CURRENT_SCHEMA_VERSION);
  EXPECT_EQ(user_version_of(path), CURRENT_SCHEMA_VERSION);
  const ProjectAggregate project = repository.load(path);
  EXPECT_EQ(project.metadata.id, QString::fromLatin1(testing::SMALL_SCHOOL_PROJECT_ID));
  EXPECT_EQ(project.lesson_cards.size(), 5);
  EXPECT_EQ(project.placements.size(), 2);

  // Backups are gathered over all reports, so a second one made by a later step would lengthen the
  // list. The single name is built from start + 1: a file at version 8 gets the backup for schema
  // 9, even though the loop runs on to the current version.
  QStringList backups;
  for (const UpgradeStepReport& report : reports) backups.append(report.backup_paths);
  const QString backup = upgrades::backup_path_for(path, start + 1);
  EXPECT_EQ(backups, QStringList{backup});
  EXPECT_EQ(user_version_of(backup), start);
  // names() is sorted, and the project name is a prefix of the backup name, so it comes first. The
  // exact list also shows that no temporary copy or journal stays behind.
  EXPECT_EQ(folder.names(), (QStringList{QFileInfo(path).fileName(), QFileInfo(backup).fileName()}));
}

// Each value must be older than the current schema: a current file yields no reports and would
// fail the non-empty check.
INSTANTIATE_TEST_SUITE_P(FixtureVersions, UpgradeToCurrentTest, ::testing::ValuesIn(FIXTURE_VERSIONS));

TEST(UpgradeToCurrent, AVersion8FileTakesNineteenCallsBehindOneBackupAndTheChainedFamilyCountsAsOneCall) {
  UpgradeFolder folder;
  const QString path = folder.file(QStringLiteral("school.zorvek"));
  testing::write_small_school(path, 8);
  const std::vector<UpgradeStepReport> reports = upgrade_to_current(SQLiteProjectRepository(), path);
  // Nineteen reports at one version each lead from 8 to 27.
  EXPECT_EQ(reports.size(), 19U);
  EXPECT_EQ(folder.names().filter(QStringLiteral(".pre-schema")), QStringList{"school.zorvek.pre-schema9-backup"});

  UpgradeFolder older;
  const QString first = older.file(QStringLiteral("first.zorvek"));
  testing::write_small_school(first, 1);
  const std::vector<UpgradeStepReport> from_one = upgrade_to_current(SQLiteProjectRepository(), first);
  // The first report covers 1 to 8 as one call, and the nineteen from version 8 follow, which
  // makes twenty.
  ASSERT_EQ(from_one.size(), 20U);
  EXPECT_EQ(from_one.front().to_version, 8);
  // The backup is named after the version following the start, 2, and not after the 8 that this
  // first call reaches.
  EXPECT_EQ(from_one.front().backup_paths, QStringList{upgrades::backup_path_for(first, 2)});
  EXPECT_TRUE(from_one.back().backup_paths.isEmpty());
}

TEST(UpgradeToCurrent, ACurrentFileIsLeftAlone) {
  UpgradeFolder folder;
  const QString path = folder.file(QStringLiteral("school.zorvek"));
  testing::write_small_school(path, CURRENT_SCHEMA_VERSION);
  const QByteArray before = testing::bytes_of(path);
  EXPECT_TRUE(upgrade_to_current(SQLiteProjectRepository(), path).empty());
  EXPECT_EQ(testing::bytes_of(path), before);
  EXPECT_EQ(folder.names().size(), 1);
}

// A file whose name leaves no room for the backups and copies beside it is refused before
// anything is written, naming the file; a name with that room is upgraded.
TEST(UpgradeToCurrent, ANameWithoutRoomForTheBackupsIsRefusedBeforeAnyStep) {
  // The lengths count the whole name, and ASCII letters make characters equal to bytes. With the
  // 255 bytes that common file systems allow, the 20 bytes of ".pre-schema27-backup" fit behind
  // 200 (220) but not behind 248 (268).
  for (const int bytes : {255, 248, 200}) {
    UpgradeFolder folder;
    const QString name = QString(bytes - 7, u'r') + QStringLiteral(".zorvek");
    const QString path = folder.file(name);
    testing::write_small_school(path, 26);
    const QByteArray before = testing::bytes_of(path);
    const QString refusal = testing::message_of<PersistenceError>([&] { upgrade_to_current(SQLiteProjectRepository(), path); });
    // The length that fits is the control case: message_of gives "(no error)" when nothing is
    // thrown, and the file must have reached the current version.
    if (bytes == 200) {
      EXPECT_EQ(refusal, QStringLiteral("(no error)"));
      EXPECT_EQ(user_version_of(path), CURRENT_SCHEMA_VERSION);
      continue;
    }
    EXPECT_EQ(refusal.toStdString(),
              QStringLiteral("A(z) „%1” projektfájl neve túl hosszú: a frissítés biztonsági másolatainak neve nem fér el "
                             "a mappájában, ezért a ZORVEK semmit sem változtatott. Nevezd át a fájlt rövidebbre, majd "
                             "nyisd meg újra.")
                  .arg(name)
                  .toStdString())
        << bytes;
    EXPECT_EQ(testing::bytes_of(path), before) << bytes;
    EXPECT_EQ(folder.names(), QStringList{name}) << bytes;
  }
}

// Versions without a service are refused before anything is written: 0 and below, and any
// version newer than the program's.
TEST(UpgradeToCurrent, VersionsWithoutAServiceAreRefusedWithTheirNumber) {
  for (const int version : {0, -3, CURRENT_SCHEMA_VERSION + 1}) {
    UpgradeFolder folder;
    const QString path = folder.file(QStringLiteral("school.zorvek"));
    // The tables stay those of version 1 and just the stored number changes below, so the refusal
    // depends on the number alone.
    testing::write_small_school(path, 1);
    testing::change_file(path, {});
    {
      // The inner block ends the connection before the bytes are read and the upgrade opens the
      // file.
      Connection connection = connect(path);
      connection.set_user_version(version);
    }
    const QByteArray before = testing::bytes_of(path);
    try {
      upgrade_to_current(SQLiteProjectRepository(), path);
      // ADD_FAILURE records the failure and lets the loop go on to the remaining versions, where
      // FAIL would leave the test.
      ADD_FAILURE() << "version " << version << " was upgraded";
    } catch (const UnsupportedSchemaError& error) {
      EXPECT_EQ(error.version(), version);
      EXPECT_EQ(error.message(), QStringLiteral("Nem támogatott ZORVEK projektverzió: %1.").arg(version));
    }
    EXPECT_EQ(testing::bytes_of(path), before);
    EXPECT_EQ(folder.names().size(), 1) << version;
  }
}

// Another program sets the version back while step 22 checks its result: the step returns
// normally, and the loop stops instead of calling it again.
TEST(UpgradeToCurrent, ACallThatLeavesTheVersionWhereItWasEndsTheLoop) {
  UpgradeFolder folder;
  const QString path = folder.file(QStringLiteral("school.zorvek"));
  testing::write_small_school(path, 21);
  testing::HookedFileOperations repository_files;
  const QString target = QFileInfo(path).absoluteFilePath();
  int loads = 0;
  // The hook receives absolute paths, hence the absolute target. It is given to the repository
  // alone, so the counter sees loads made through the repository, and the second one is the check
  // after step 22. The direct connect call inside does not pass through the hook again.
  repository_files.before_open = [&](const QString& opened, bool) {
    if (opened == target && ++loads == 2) {
      Connection connection = connect(path);
      connection.set_user_version(21);
    }
  };
  try {
    upgrade_to_current(SQLiteProjectRepository(repository_files), path);
    ADD_FAILURE() << "the loop went on";
  } catch (const PersistenceError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A projekt frissítése nem haladt előre: a fájl a 21. sémaverzión maradt."));
  }
  EXPECT_EQ(user_version_of(path), 21);
}

TEST(UpgradeToCurrent, TheVersionMapNamesTheServiceOfEveryOlderVersion) {
  // Each pair is a version and the step that takes it on. The step is the version plus one, except
  // for 7, which maps to 7.
  const std::vector<std::pair<int, int>> map = {{1, 2}, {4, 5}, {5, 6}, {6, 7}, {7, 7}, {8, 9}, {17, 18}, {26, 27}};
  for (const auto& [version, step] : map) {
    EXPECT_EQ(upgrade_step_for_version(version), step) << version;
  }
  // 27 is the result of the last step in the map and has no step of its own, so it is refused like
  // 28.
  for (const int version : {0, -1, 27, 28}) {
    EXPECT_THROW(upgrade_step_for_version(version), UnsupportedSchemaError) << version;
  }
}

TEST(UpgradeToCurrent, AProjectFolderThatTakesNoNewFileIsNamedAndNothingChanges) {
  UpgradeFolder folder;
  const QString path = folder.file(QStringLiteral("school.zorvek"));
  testing::write_small_school(path, 20);
  const QByteArray before = testing::bytes_of(path);
  // The same refusing operations go to the repository and, behind an empty callback, to the loop
  // itself, so both write through them.
  testing::FolderRefusingNewFiles files;
  const QString message = testing::message_of<PersistenceError>(
      [&] { upgrade_to_current(SQLiteProjectRepository(files), path, {}, files); });
  EXPECT_EQ(message, QStringLiteral("A(z) „%1” mappába nem lehet új fájlt írni; a ZORVEK semmit sem változtatott.")
                         .arg(QFileInfo(path).absolutePath()));
  EXPECT_EQ(testing::bytes_of(path), before);
  // Hidden entries are listed too, because a leftover temporary file whose name starts with a dot
  // would otherwise go unnoticed.
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"school.zorvek"});
}

TEST(UpgradeToCurrent, AProjectFolderWithoutWritePermissionIsNamedAndNothingChanges) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the injected refusal above covers it";
  UpgradeFolder folder;
  const QString path = folder.file(QStringLiteral("school.zorvek"));
  testing::write_small_school(path, 20);
  const QByteArray before = testing::bytes_of(path);
  const std::filesystem::path project_folder = to_fs_path(QFileInfo(path).absolutePath());
  // Read and execute still allow listing the folder and opening the file in it; what fails is
  // creating a new entry.
  std::filesystem::permissions(project_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const QString message =
      testing::message_of<PersistenceError>([&] { upgrade_to_current(SQLiteProjectRepository(), path); });
  // Permissions come back before the checks, so that the temporary folder can be emptied when the
  // test ends, even if a check fails.
  std::filesystem::permissions(project_folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(message, QStringLiteral("A(z) „%1” mappába nem lehet új fájlt írni; a ZORVEK semmit sem változtatott.")
                         .arg(QFileInfo(path).absolutePath()));
  EXPECT_EQ(testing::bytes_of(path), before);
}

}  // namespace
}  // namespace zorvek
