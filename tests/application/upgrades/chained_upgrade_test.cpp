/*
 * Sends small project files through the chained services for steps 2 to 8 and checks what each
 * call leaves on disk. A service that has done its own step hands the file to the next, so one
 * call runs on to version 8 and writes a backup before every step it takes. Several failure cases
 * hook the file operations, make an open or a rename go wrong after the first write, and compare a
 * dump of the file with one taken before the call. Counting the names in an UpgradeFolder shows
 * which backups or temporary copies a call made.
 */
#include "application/upgrades/chained_upgrade_services.h"
#include "application/upgrades/upgrade_files.h"
#include "application/upgrades/upgrade_restore_error.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "persistence/sqlite/database_error.h"
#include "tests/application/upgrades/upgrade_test_support.h"
#include "tests/support/upgrade_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zorvek {
namespace {

using testing::Called;
using testing::dump_of;
using testing::HookedFileOperations;
using testing::query_rows;
using testing::UpgradeFolder;
using testing::user_version_of;
using upgrades::backup_path_for;

// Picks the service by its step and reduces its result to Called, so that loops can treat all
// seven alike. The default case is step 8, so callers must keep to 2 to 8. A test that wants to
// see or fail the repository's opens too must build the repository on the same FileOperations
// object, since the files argument goes to the service alone.
Called migrate_with_member(int step, const QString& path, const SQLiteProjectRepository& repository,
                           FileOperations& files = FileOperations::standard()) {
  const auto call = [&](const auto& service) { return testing::called_of(service.migrate(path)); };
  switch (step) {
    case 2:
      return call(Schema2MigrationService(repository, files));
    case 3:
      return call(Schema3MigrationService(repository, files));
    case 4:
      return call(Schema4MigrationService(repository, files));
    case 5:
      return call(Schema5MigrationService(repository, files));
    case 6:
      return call(Schema6MigrationService(repository, files));
    case 7:
      return call(Schema7MigrationService(repository, files));
    default:
      return call(Schema8MigrationService(repository, files));
  }
}

TEST(ChainedUpgrade, AVersion1FileReachesVersion8InOneCallWithABackupOfEveryStep) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 1);

  const MigrationResult result = Schema2MigrationService(SQLiteProjectRepository()).migrate(path);

  EXPECT_TRUE(result.migrated);
  EXPECT_EQ(result.backup_path, backup_path_for(path, 2));
  // The whole map is compared, so a table missing from the deltas fails the test just as a lost or
  // added row does.
  const upgrades::CountMap zeros = {{"teachers", 0},      {"classes", 0},       {"groups", 0},
                                    {"subjects", 0},      {"rooms", 0},         {"teaching_days", 0},
                                    {"bell_periods", 0},  {"lesson_cards", 0},  {"placements", 0}};
  EXPECT_EQ(result.count_deltas, zeros);
  EXPECT_EQ(user_version_of(path), 8);
  // A backup is taken before its step changes the file and so holds the version below: the one for
  // step 2 is at version 1, the one for step 8 at version 7. These seven and the project file make
  // the eight names counted below.
  for (int step = 2; step <= 8; ++step) {
    EXPECT_EQ(user_version_of(backup_path_for(path, step)), step - 1) << step;
  }
  EXPECT_EQ(folder.names().size(), 8);
}

// The ids of the new structure rows are derived, not random: each is a name-based UUID over the
// project id and the kind of row. Copies of one file that are upgraded separately therefore keep
// matching ids.
TEST(ChainedUpgrade, TwoCopiesOfOneVersion1FileGetTheSameInstitutionStructureIds) {
  UpgradeFolder folder;
  const QString first = folder.file(QStringLiteral("first.zorvek"));
  const QString second = folder.file(QStringLiteral("second.zorvek"));
  testing::write_small_school(first, 1);
  ASSERT_TRUE(QFile::copy(first, second));
  const SQLiteProjectRepository repository;
  Schema2MigrationService(repository).migrate(first);
  Schema2MigrationService(repository).migrate(second);

  const std::string ids =
      "SELECT (SELECT id FROM institutions), (SELECT id FROM sites), (SELECT id FROM education_branches), "
      "(SELECT id FROM schedule_profiles)";
  const QString project = QString::fromLatin1(testing::SMALL_SCHOOL_PROJECT_ID);
  // Rebuilds an id from the name string the upgrade has to use; for the site that is the fixed
  // prefix, the project id and the word site, joined by colons. Changing the prefix or a kind word
  // in the service changes the ids and fails here.
  const auto expected = [&](const char* kind) {
    return url_name_uuid(QStringLiteral("zorvek-v2-schema2:%1:%2").arg(project, QString::fromLatin1(kind)));
  };
  const QStringList first_ids = query_rows(first, ids);
  EXPECT_EQ(first_ids, query_rows(second, ids));
  // The query yields one row of four columns, which query_rows joins with bars, so the expected
  // list has a single element. Its order must follow the SELECT.
  const QStringList stable = {expected("institution"), expected("site"), expected("branch"), expected("profile")};
  EXPECT_EQ(first_ids, QStringList{stable.join(QLatin1Char('|'))});
}

// The gate of every member: version 8 is left alone, newer versions are refused as
// unsupported, and each member takes only its own source version and those it hands on.
TEST(ChainedUpgrade, EachMemberTakesItsSourceVersionAndHandsNewerOnesOn) {
  struct Case {
    int step;
    int version;
    QString refusal;  // empty: accepted
  };
  // Each version here is lower than the one the member takes: step 6 needs version 5 and is given
  // 4. A version that is too new gets a different error, tested further down.
  const std::vector<Case> refused = {
      {2, 0, QStringLiteral("Csak érvényes schema-1 ZORVEK projekt frissíthető.")},
      {3, 1, QStringLiteral("Csak érvényes schema-2 ZORVEK projekt frissíthető.")},
      {4, 1, QStringLiteral("Csak érvényes schema-3 ZORVEK projekt frissíthető schema 4-re.")},
      {5, 2, QStringLiteral("Csak érvényes schema-4 ZORVEK projekt frissíthető schema 5-re.")},
      {6, 4, QStringLiteral("Csak érvényes schema-5 ZORVEK projekt frissíthető schema 6-ra.")},
      {7, 5, QStringLiteral("Csak érvényes schema-6 ZORVEK projekt frissíthető schema 7-re.")},
      {8, 1, QStringLiteral("Csak érvényes schema-7 ZORVEK projekt frissíthető schema 8-ra.")},
  };
  const SQLiteProjectRepository repository;
  for (const Case& item : refused) {
    UpgradeFolder folder;
    const QString path = small_school(folder, std::max(item.version, 1));
    // The fixture is written as version 1, since max(0, 1) is 1, and then stamped 0. The inner
    // block closes the connection before the upgrade opens the file.
    if (item.version == 0) {
      Connection connection = connect(path);
      connection.set_user_version(0);
    }
    try {
      migrate_with_member(item.step, path, repository);
      ADD_FAILURE() << "step " << item.step << " took version " << item.version;
    } catch (const InvalidProjectFileError& error) {
      EXPECT_EQ(error.message(), item.refusal);
    }
    EXPECT_EQ(folder.names().size(), 1) << item.step;
  }

  UpgradeFolder current;
  const QString eight = current.file(QStringLiteral("eight.zorvek"));
  const QString nine = current.file(QStringLiteral("nine.zorvek"));
  testing::write_small_school(eight, 8);
  testing::write_small_school(nine, 9);
  // All seven members can share these two files because none may change either of them; the count
  // of two names after the loop shows that no backup was made.
  for (int step = 2; step <= 8; ++step) {
    const Called called = migrate_with_member(step, eight, repository);
    EXPECT_FALSE(called.migrated);
    EXPECT_FALSE(called.backup_path);
    try {
      migrate_with_member(step, nine, repository);
      ADD_FAILURE() << "step " << step << " took version 9";
    } catch (const UnsupportedSchemaError& error) {
      EXPECT_EQ(error.version(), 9);
    }
  }
  EXPECT_EQ(current.names().size(), 2);

  // The step 2 member has no work of its own on a version 2 file. The first step taken is step 3,
  // so that backup is the one reported and none exists for step 2.
  UpgradeFolder handed;
  const QString two = school(handed);
  testing::write_small_school(two, 2);
  const Called called = migrate_with_member(2, two, repository);
  EXPECT_TRUE(called.migrated);
  EXPECT_EQ(called.backup_path, backup_path_for(two, 3));
  EXPECT_FALSE(QFile::exists(backup_path_for(two, 2)));
  EXPECT_EQ(user_version_of(two), 8);
}

// Step 2 reads the format row and the project row itself; a file without them is refused
// in Hungarian before anything is written, also when the metadata table is missing.
TEST(ChainedUpgrade, Step2RefusesAVersion1FileThatIsNoProject) {
  // A missing metadata table and a foreign format value give the same message, as neither file is
  // a project. A file that passes this check but lacks the project row gets a message of its own.
  const std::vector<std::pair<const char*, QString>> cases = {
      {"DROP TABLE application_meta", QStringLiteral("A fájl nem ZORVEK Ridevuz projekt.")},
      {"UPDATE application_meta SET value = 'OTHER' WHERE key = 'format'",
       QStringLiteral("A fájl nem ZORVEK Ridevuz projekt.")},
      {"DELETE FROM project", QStringLiteral("A projekt metaadatai hiányoznak.")},
  };
  for (const auto& [change, message] : cases) {
    UpgradeFolder folder;
    const QString path = small_school(folder, 1);
    testing::change_file(path, {change});
    try {
      Schema2MigrationService(SQLiteProjectRepository()).migrate(path);
      ADD_FAILURE() << change;
    } catch (const InvalidProjectFileError& error) {
      EXPECT_EQ(error.message(), message) << change;
    }
    EXPECT_EQ(folder.names().size(), 1) << change;
  }
}

// Step 6 cannot create its secret without the project row. It finds this out after writing its
// backup, so the backup exists and both files are at version 5.
TEST(ChainedUpgrade, AVersion5FileWithoutAProjectRowGetsNoSecretAndStaysAtVersion5) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 5, {.project_row = false});
  try {
    Schema6MigrationService(SQLiteProjectRepository()).migrate(path);
    ADD_FAILURE() << "a project without a row was upgraded";
  } catch (const IntegrityError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A projekt mapping titka nem jött létre biztonságosan."));
  }
  EXPECT_EQ(user_version_of(path), 5);
  EXPECT_EQ(user_version_of(backup_path_for(path, 6)), 5);
}

// Step 8 has to give every profile a dated teaching period. The file starts with one period, and
// the two profiles added here have none, so two are created: 1 + 2 = 3. The call enters at step 7,
// which has nothing to do at version 7 but reports the figures of step 8 in its own result.
TEST(ChainedUpgrade, OneTeachingPeriodAndThreeProfilesGiveOneDatedPeriodPerProfile) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 7);
  testing::change_file(path, {
      "INSERT INTO schedule_profiles (id, institution_id, name, short_name, week_cycle_mode, active, "
      "sort_order, created_at, updated_at, notes) SELECT 'pr-2', id, 'Alsó tagozat', 'ALS', 'single', 1, 1, "
      "created_at, updated_at, '' FROM institutions",
      "INSERT INTO schedule_profiles (id, institution_id, name, short_name, week_cycle_mode, active, "
      "sort_order, created_at, updated_at, notes) SELECT 'pr-3', id, 'Felső tagozat', 'FEL', 'single', 1, 2, "
      "created_at, updated_at, '' FROM institutions",
      "INSERT INTO teaching_days (id, schedule_profile_id, weekday_key, name, active, sort_order) VALUES "
      "('pr2-d1', 'pr-2', 1, 'Hétfő', 1, 0), ('pr3-d1', 'pr-3', 1, 'Hétfő', 1, 0)",
      "INSERT INTO bell_periods (id, schedule_profile_id, slot_type, lesson_number, period_index, "
      "timetable_row, label, start_time, end_time, sort_order, created_at, updated_at) VALUES "
      "('pr2-b1', 'pr-2', 'lesson', 1, 1, 0, '1.', '08:00', '08:45', 0, '2024-05-01T10:00:00+00:00', "
      "'2024-05-01T10:00:00+00:00'), ('pr3-b1', 'pr-3', 'lesson', 1, 1, 0, '1.', '08:00', '08:45', 0, "
      "'2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00')",
  });

  const Schema7MigrationResult result = Schema7MigrationService(SQLiteProjectRepository()).migrate(path);

  EXPECT_TRUE(result.migrated);
  EXPECT_EQ(result.backup_path, backup_path_for(path, 8));
  EXPECT_FALSE(QFile::exists(backup_path_for(path, 7)));
  EXPECT_EQ(result.teaching_periods_created, 2);
  EXPECT_EQ(result.scope_mismatches, 0);
  for (const auto& [table, delta] : result.count_deltas) {
    EXPECT_EQ(delta, table == QStringLiteral("teaching_periods") ? 2 : 0) << table.toStdString();
  }
  // Three different profiles with dated periods, and three rows in all in the next check, leave no
  // room for a profile with two periods or with none.
  EXPECT_EQ(query_rows(path, "SELECT count(DISTINCT schedule_profile_id) FROM teaching_periods "
                          "WHERE start_date IS NOT NULL AND end_date IS NOT NULL"),
            QStringList{QStringLiteral("3")});
  EXPECT_EQ(query_rows(path, "SELECT count(*) FROM teaching_periods"), QStringList{QStringLiteral("3")});
}

// Step 6 cannot create a table that is already there; the members that committed before it
// put their backups back, later ones first, so the file ends as the call found it.
TEST(ChainedUpgrade, AFailureInsideALaterStepLeavesTheFileAsTheCallFoundIt) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 1);
  testing::change_file(path, {"CREATE TABLE import_mapping_entries (id TEXT PRIMARY KEY)"});
  const QStringList before = dump_of(path);

  EXPECT_THROW(Schema2MigrationService(SQLiteProjectRepository()).migrate(path), DatabaseError);

  EXPECT_EQ(user_version_of(path), 1);
  EXPECT_EQ(dump_of(path), before);
  // Step 6 wrote its backup before it failed, and step 7 never began. Steps 2 to 5 had committed,
  // and the order of their restores matters: step 5 puts back version 4, then come 3, 2 and
  // finally 1. In the opposite order version 4 would be left in place.
  for (int step = 2; step <= 6; ++step) {
    EXPECT_EQ(user_version_of(backup_path_for(path, step)), step - 1) << step;
  }
  EXPECT_FALSE(QFile::exists(backup_path_for(path, 7)));
}

// The read-only opens of the project file that a successful call makes after its first write.
int reads_after_first_write(int step, int version) {
  UpgradeFolder folder;
  const QString path = small_school(folder, version);
  HookedFileOperations files;
  const QString target = QFileInfo(path).absoluteFilePath();
  bool written = false;
  int reads = 0;
  files.before_open = [&](const QString& opened, bool read_only) {
    if (opened != target) return;
    // The flag is set before the count, and a write open is never counted itself. Opens in the
    // order read, write, read, write, read, read give 3, because the first read precedes any
    // write.
    written = written || !read_only;
    reads += written && read_only ? 1 : 0;
  };
  migrate_with_member(step, path, SQLiteProjectRepository(files), files);
  return reads;
}

// Whatever fails after the first commit, however late in the chain, every member that has
// committed restores its backup: for each entry version the very last check is made to fail.
TEST(ChainedUpgrade, AFailureOfTheLastCheckOfTheChainRestoresTheStartingVersion) {
  // Pairs of file version and entry step. Versions 1 to 6 enter at the step that upgrades them.
  // Version 7 enters at step 7, which only hands it on, so a restore below a member that did no
  // work is covered too.
  const std::vector<std::pair<int, int>> entries = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 7}};
  for (const auto& [version, step] : entries) {
    // A successful run in a folder of its own counts the reads that follow the first write. The
    // second run repeats the same opens on an equal file, so failing the read with that number
    // hits the last check, when all steps have committed.
    const int last_read = reads_after_first_write(step, version);
    UpgradeFolder folder;
    const QString path = small_school(folder, version);
    const QStringList before = dump_of(path);
    HookedFileOperations files;
    files.fail_after_write(path, last_read);

    EXPECT_THROW(migrate_with_member(step, path, SQLiteProjectRepository(files), files), std::runtime_error)
        << "from version " << version;

    EXPECT_EQ(user_version_of(path), version);
    EXPECT_EQ(dump_of(path), before) << "from version " << version;
    EXPECT_TRUE(folder.names().filter(QStringLiteral(".tmp")).isEmpty()) << "from version " << version;
  }
}

// Step 2 restores whenever its file is no longer a version-1 file, also when the version
// cannot be read at all because the file is gone.
TEST(ChainedUpgrade, AProjectFileThatVanishedAfterStep2IsPutBackFromItsBackup) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 1);
  const QStringList before = dump_of(path);
  HookedFileOperations files;
  const QString target = QFileInfo(path).absoluteFilePath();
  bool written = false;
  bool removed = false;
  files.before_open = [&](const QString& opened, bool read_only) {
    if (opened != target) return;
    if (!read_only) {
      written = true;
    } else if (written && !removed) {
      // The flag becomes true once the deletion has worked, so the hook strikes a single time and
      // the opens that belong to the restore go through.
      removed = QFile::remove(target);
      throw std::runtime_error("the project file went away");
    }
  };

  EXPECT_THROW(Schema2MigrationService(SQLiteProjectRepository(), files).migrate(path), std::runtime_error);

  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(user_version_of(path), 1);
  EXPECT_EQ(dump_of(path), before);
}

// The last read of step 8 fails after its backup has been damaged: the error names both
// failures and keeps them, and the project file is left at version 8.
TEST(ChainedUpgrade, AFailingRestoreKeepsTheCauseAndItsOwnFailure) {
  const int last_read = reads_after_first_write(8, 7);
  UpgradeFolder folder;
  const QString path = small_school(folder, 7);
  HookedFileOperations files;
  // The backup is spoiled from inside the injected failure: by then the step has written it, and
  // the restore has not yet read it.
  files.fail_after_write_spoiling(
      path, [&] { testing::overwrite_with_no_database(backup_path_for(path, 8)); }, last_read);

  try {
    Schema8MigrationService(SQLiteProjectRepository(files), files).migrate(path);
    ADD_FAILURE() << "the step succeeded";
  } catch (const Schema8RestoreError& error) {
    // The cause is the injected error, while the restore fails with a DatabaseError because the
    // backup is no longer a database. The message is compared up to the point where the text of
    // that second error begins, which is left open.
    EXPECT_EQ(upgrades::error_message(error.migration_error()), QStringLiteral("injected failure after the commit"));
    EXPECT_EQ(upgrades::error_kind(error.restore_error()), QStringLiteral("DatabaseError"));
    EXPECT_TRUE(error.message().startsWith(
        QStringLiteral("A schema-8 frissítés meghiúsult, és a biztonsági másolat visszaállítása is hibázott (Error: "
                       "injected failure after the commit; DatabaseError: ")))
        << error.message().toStdString();
  }
  EXPECT_EQ(user_version_of(path), 8);
}

// When the restore may not rename its temporary copy over the project file, it writes the content
// into the existing file instead. The outcome has to match that of a rename: version 7, an equal
// dump and no temporary copy left.
TEST(ChainedUpgrade, ARestoreRefusedTheRenameForLackOfPermissionCopiesIntoTheFile) {
  const int last_read = reads_after_first_write(8, 7);
  UpgradeFolder folder;
  const QString path = small_school(folder, 7);
  const QStringList before = dump_of(path);
  HookedFileOperations files;
  files.fail_after_write(path, last_read);
  const std::filesystem::path target = std::filesystem::absolute(to_fs_path(path));
  files.instead_of_rename = [&](const std::filesystem::path&, const std::filesystem::path& to) {
    if (std::filesystem::absolute(to) == target) {
      throw std::filesystem::filesystem_error("rename", to, std::make_error_code(std::errc::permission_denied));
    }
  };

  EXPECT_THROW(Schema8MigrationService(SQLiteProjectRepository(files), files).migrate(path), std::runtime_error);

  EXPECT_EQ(user_version_of(path), 7);
  EXPECT_EQ(dump_of(path), before);
  EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral(".school.zorvek.restore.tmp"))));
}

}  // namespace
}  // namespace zorvek
