/*
 * Runs the services for steps 9 to 27, which do one step each and hand nothing on, and checks
 * their version gates, their backups and their behaviour on failure. The point of failure decides
 * what happens to the file: a refused source gets no backup, a failed write open or BEGIN leaves
 * the file alone, and a later failure puts the backup back. HookedFileOperations places failures
 * at chosen opens and shows whether anything was renamed over the project file. The last test also
 * takes in step 8 from the chained services.
 */
#include "application/upgrades/chained_upgrade_services.h"
#include "application/upgrades/exact_copy_services.h"
#include "application/upgrades/single_step_services.h"
#include "application/upgrades/upgrade_files.h"
#include "application/upgrades/upgrade_restore_error.h"
#include "domain/errors.h"
#include "persistence/sqlite/database_error.h"
#include "tests/application/upgrades/upgrade_test_support.h"
#include "tests/support/upgrade_fixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zorvek {
namespace {

using testing::bytes_of;
using testing::Called;
using testing::HookedFileOperations;
using testing::UpgradeFolder;
using testing::user_version_of;
using upgrades::backup_path_for;

// Turns a service class into a plain function whose signature no longer depends on the class,
// since each result is reduced to Called. This lets migrate_step keep all services in one table of
// function pointers.
template <class Service>
Called call(const QString& path, const SQLiteProjectRepository& repository, FileOperations& files) {
  return testing::called_of(Service(repository, files).migrate(path));
}

// The single-step services, 9 to 27, by step.
Called migrate_step(int step, const QString& path, const SQLiteProjectRepository& repository = {},
                    FileOperations& files = FileOperations::standard()) {
  using Call = Called (*)(const QString&, const SQLiteProjectRepository&, FileOperations&);
  static const std::map<int, Call> services = {
      {9, &call<Schema9MigrationService>},   {10, &call<Schema10MigrationService>},
      {11, &call<Schema11MigrationService>}, {12, &call<Schema12MigrationService>},
      {13, &call<Schema13MigrationService>}, {14, &call<Schema14MigrationService>},
      {15, &call<Schema15MigrationService>}, {16, &call<Schema16MigrationService>},
      {17, &call<Schema17MigrationService>}, {18, &call<Schema18MigrationService>},
      {19, &call<Schema19MigrationService>}, {20, &call<Schema20MigrationService>},
      {21, &call<Schema21MigrationService>}, {22, &call<Schema22MigrationService>},
      {23, &call<Schema23MigrationService>}, {24, &call<Schema24MigrationService>},
      {25, &call<Schema25MigrationService>}, {26, &call<Schema26MigrationService>},
      {27, &call<Schema27MigrationService>},
  };
  // A step outside 9 to 27 makes at() throw std::out_of_range, so a wrong number fails the test
  // instead of running some other service.
  return services.at(step)(path, repository, files);
}

// One small school per version from 7 to 27, written once for the gate cases, which never
// change a file.
class SingleStepGateTest : public ::testing::Test {
 protected:
  // The range starts at 7 because step 9, the lowest one tested, is also given a file two versions
  // behind it. The folder has to be created first, as file() goes through folder_.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<UpgradeFolder>();
    for (int version = 7; version <= 27; ++version) {
      testing::write_small_school(file(version), version);
    }
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static QString file(int version) { return folder_->file(QStringLiteral("v%1.zorvek").arg(version)); }

  static std::unique_ptr<UpgradeFolder> folder_;
};

std::unique_ptr<UpgradeFolder> SingleStepGateTest::folder_;

// Gives each step three files: its own version, which must stay the same to the byte, the one two
// versions back, refused with the step's own message, and the next newer one, refused as
// unsupported. For step 9 these are v9, v7 and v10. The version a step accepts is not tried here,
// because upgrading it would change a file the cases share.
TEST_F(SingleStepGateTest, EachStepTakesOnlyTheVersionBeforeItAndLeavesItsOwnAlone) {
  const std::map<int, QString> refusals = {
      {9, QStringLiteral("Csak érvényes schema-8 ZORVEK projekt frissíthető schema 9-re.")},
      {10, QStringLiteral("Csak érvényes schema-9 ZORVEK projekt frissíthető schema 10-re.")},
      {11, QStringLiteral("Csak érvényes schema-10 ZORVEK projekt frissíthető schema 11-re.")},
      {12, QStringLiteral("Csak érvényes schema-11 ZORVEK projekt frissíthető schema 12-re.")},
      {13, QStringLiteral("Csak érvényes schema-12 ZORVEK projekt frissíthető schema 13-ra.")},
      {14, QStringLiteral("Csak érvényes schema-13 ZORVEK projekt frissíthető schema 14-re.")},
      {15, QStringLiteral("Csak érvényes schema-14 ZORVEK projekt frissíthető schema 15-re.")},
      {16, QStringLiteral("Csak érvényes schema-15 ZORVEK projekt frissíthető schema 16-ra.")},
      {17, QStringLiteral("Csak érvényes schema-16 ZORVEK projekt frissíthető schema 17-re.")},
      {18, QStringLiteral("Csak érvényes schema-17 ZORVEK projekt frissíthető schema 18-ra.")},
      {19, QStringLiteral("Csak érvényes schema-18 ZORVEK projekt frissíthető schema 19-re.")},
      {20, QStringLiteral("Csak érvényes schema-19 ZORVEK projekt frissíthető schema 20-ra.")},
      {21, QStringLiteral("Csak érvényes schema-20 ZORVEK projekt frissíthető schema 21-re.")},
      {22, QStringLiteral("Csak érvényes schema-21 ZORVEK projekt frissíthető schema 22-re.")},
      {23, QStringLiteral("Csak érvényes schema-22 ZORVEK projekt frissíthető schema 23-ra.")},
      {24, QStringLiteral("Csak érvényes schema-23 ZORVEK projekt frissíthető schema 24-re.")},
      {25, QStringLiteral("Csak érvényes schema-24 ZORVEK projekt frissíthető schema 25-re.")},
      {26, QStringLiteral("Csak érvényes schema-25 ZORVEK projekt frissíthető schema 26-ra.")},
      {27, QStringLiteral("Csak érvényes schema-26 ZORVEK projekt frissíthető schema 27-re.")},
  };
  for (const auto& [step, refusal] : refusals) {
    const QByteArray own = bytes_of(file(step));
    const Called nothing = migrate_step(step, file(step));
    EXPECT_FALSE(nothing.migrated) << step;
    EXPECT_FALSE(nothing.backup_path) << step;
    EXPECT_EQ(bytes_of(file(step)), own) << step;
    try {
      migrate_step(step, file(step - 2));
      ADD_FAILURE() << "step " << step << " took version " << step - 2;
    } catch (const InvalidProjectFileError& error) {
      EXPECT_EQ(error.message(), refusal);
    }
    // The folder ends at version 27, so there is no newer file to offer to step 27.
    if (step < 27) {
      try {
        migrate_step(step, file(step + 1));
        ADD_FAILURE() << "step " << step << " took version " << step + 1;
      } catch (const UnsupportedSchemaError& error) {
        EXPECT_EQ(error.version(), step + 1);
      }
    }
  }
  // Checked once at the end over the shared folder, where a backup made by any of the calls above
  // would show up.
  EXPECT_EQ(folder_->names().filter(QStringLiteral("backup")), QStringList{});
}

// A broken reference refuses the source before any backup exists: as a project-file error up
// to step 20, as the step's integrity error of the source version from step 21 on.
TEST(ExactCopyUpgrade, ABrokenReferenceRefusesTheSourceBeforeAnyBackup) {
  struct Case {
    int step;
    QString message;
    bool integrity_error;
  };
  // The flag says which of the two handlers must be reached. Where it is true, the message names
  // the version the file came with, so step 21 speaks of schema 20.
  const std::vector<Case> cases = {
      {18, QStringLiteral("A projekt idegen kulcsai sérültek."), false},
      {21, QStringLiteral("A schema-20 migráció után idegenkulcs-hiba maradt."), true},
      {22, QStringLiteral("A schema-21 migráció után idegenkulcs-hiba maradt."), true},
  };
  for (const Case& item : cases) {
    UpgradeFolder folder;
    const QString path = small_school(folder, item.step - 1);
    // The placement now points to a lesson card that does not exist. The file still has the
    // version the step takes, so it passes the version gate and the refusal comes from the check
    // of the foreign keys.
    testing::change_file(path, {"UPDATE placements SET lesson_card_id = 'missing' WHERE id = 'pl1'"});
    try {
      migrate_step(item.step, path);
      ADD_FAILURE() << "step " << item.step << " took a broken file";
    } catch (const IntegrityError& error) {
      EXPECT_TRUE(item.integrity_error) << item.step;
      EXPECT_EQ(error.message(), item.message);
    } catch (const InvalidProjectFileError& error) {
      EXPECT_FALSE(item.integrity_error) << item.step;
      EXPECT_EQ(error.message(), item.message);
    }
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("school.zorvek")}) << item.step;
  }
}

// The modification time is set 30 hours back, so a backup stamped with the time of copying would
// differ. The bytes are read before the call because the upgrade changes the project file itself.
TEST(ExactCopyUpgrade, TheBackupIsTheFileAsItWasByteForByteWithItsModificationTime) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 20);
  const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(30);
  std::filesystem::last_write_time(to_fs_path(path), written);
  const QByteArray before = bytes_of(path);

  const Called called = migrate_step(21, path);

  EXPECT_TRUE(called.migrated);
  // An ASSERT, because the lines below dereference the optional path and must not run without one.
  ASSERT_EQ(called.backup_path, backup_path_for(path, 21));
  EXPECT_EQ(bytes_of(*called.backup_path), before);
  EXPECT_EQ(std::filesystem::last_write_time(to_fs_path(*called.backup_path)), written);
  EXPECT_EQ(user_version_of(path), 21);
  EXPECT_EQ(folder.names().size(), 2);
}

// The step fails after its commit and the backup was damaged in the meantime: the restore
// error of the step keeps both failures, and no temporary copy stays behind.
TEST(ExactCopyUpgrade, ADamagedBackupTurnsALaterFailureIntoTheStepsRestoreError) {
  // The handler catches the common base class, so the dynamic_cast in is_of_step is what proves
  // the error belongs to the step. Only a beginning of the message is compared: for step 18 it
  // goes on with the restore failure, while for 24 and 25 it is a general sentence that names
  // neither failure.
  struct Case {
    int step;
    QString message_start;
    bool (*is_of_step)(const UpgradeRestoreError&);
  };
  const std::vector<Case> cases = {
      {18, QStringLiteral("A schema-18 frissítés meghiúsult, és a biztonsági másolat visszaállítása is hibázott "
                          "(Error: injected failure after the commit; "),
       [](const UpgradeRestoreError& error) { return dynamic_cast<const Schema18RestoreError*>(&error) != nullptr; }},
      {24, QStringLiteral("A schema-24 frissítés meghiúsult, és a biztonsági másolat visszaállítása is hibázott."),
       [](const UpgradeRestoreError& error) { return dynamic_cast<const Schema24RestoreError*>(&error) != nullptr; }},
      {25, QStringLiteral("A schema-25 frissítés és a biztonsági visszaállítás is meghiúsult."),
       [](const UpgradeRestoreError& error) { return dynamic_cast<const Schema25RestoreError*>(&error) != nullptr; }},
  };
  for (const Case& item : cases) {
    UpgradeFolder folder;
    const QString path = small_school(folder, item.step - 1);
    HookedFileOperations files;
    // The backup must be whole until the step has committed and ruined when the restore wants it,
    // so the damage is done from within the injected failure.
    files.fail_after_write_spoiling(path,
                                    [&] { testing::overwrite_with_no_database(backup_path_for(path, item.step)); });
    try {
      migrate_step(item.step, path, SQLiteProjectRepository(), files);
      ADD_FAILURE() << "step " << item.step << " succeeded";
    } catch (const UpgradeRestoreError& error) {
      EXPECT_TRUE(item.is_of_step(error)) << item.step;
      EXPECT_TRUE(error.message().startsWith(item.message_start)) << error.message().toStdString();
      EXPECT_EQ(upgrades::error_message(error.migration_error()), QStringLiteral("injected failure after the commit"));
      EXPECT_TRUE(error.restore_error());
    }
    // With no usable backup the committed upgrade stays in place: the step 18 case ends at version
    // 18, not 17.
    EXPECT_EQ(user_version_of(path), item.step);
    EXPECT_TRUE(folder.names().filter(QStringLiteral(".tmp")).isEmpty()) << item.step;
  }
}

TEST(ExactCopyUpgrade, AFailingSchemaStepRollsBackAndPutsTheExactBackupBack) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 18);
  // The rule table rebuild of step 19 needs this name for the old table.
  testing::change_file(path, {"CREATE TABLE timetable_rules_schema18 (id TEXT)"});

  EXPECT_THROW(migrate_step(19, path), DatabaseError);

  EXPECT_EQ(user_version_of(path), 18);
  // Comparing bytes is stricter than comparing dumps, as the page layout and the counters in the
  // database header must match too. The backup itself is still there after the restore.
  EXPECT_EQ(bytes_of(path), bytes_of(backup_path_for(path, 19)));
  EXPECT_TRUE(folder.names().filter(QStringLiteral(".tmp")).isEmpty());
}

// Opening the write connection changes nothing, so nothing is put back over the file, which
// another program may be writing.
TEST(ExactCopyUpgrade, AFileThatCannotBeOpenedForWritingIsNotRestored) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 23);
  HookedFileOperations files;
  const QString target = QFileInfo(path).absoluteFilePath();
  // Read-only opens go through, so the step can check its source and gets as far as the write
  // open. That open fails with the code SQLite gives for a locked database.
  files.before_open = [&](const QString& opened, bool read_only) {
    if (opened == target && !read_only) throw DatabaseError(QStringLiteral("database is locked"), SQLITE_BUSY);
  };
  bool restored = false;
  // Records a rename onto the project file, the sign of a restore. The version could not reveal
  // one, since a restored file is at 23 as well.
  files.after_rename = [&](const std::filesystem::path&, const std::filesystem::path& to) {
    restored = restored || from_fs_path(std::filesystem::absolute(to)) == target;
  };

  EXPECT_THROW(Schema24MigrationService(SQLiteProjectRepository(), files).migrate(path), DatabaseError);

  EXPECT_FALSE(restored);
  EXPECT_EQ(user_version_of(path), 23);
}

// Another program holds the write lock when a step wants to begin, so the step's BEGIN
// fails. Nothing was written yet: the file stays as it was, nothing is put back over it, and
// the other program's transaction, committed afterwards, is kept. A restore at that moment
// would have renamed the backup over the file and lost it.
TEST(UpgradeStepFrames, ABeginThatFailsLeavesTheFileAndTheOtherWritersWorkAlone) {
  struct Case {
    int step;
    std::function<void(const QString&, FileOperations&)> migrate;
  };
  // Covers both sets of services: step 8 is a member of the chain, 14 and 24 are single steps.
  // Each starts from the version just below, so 7, 13 and 23.
  const std::vector<Case> cases = {
      {8, [](const QString& path, FileOperations& files) { Schema8MigrationService({}, files).migrate(path); }},
      {14, [](const QString& path, FileOperations& files) { migrate_step(14, path, {}, files); }},
      {24, [](const QString& path, FileOperations& files) { migrate_step(24, path, {}, files); }},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.step);
    UpgradeFolder folder;
    const QString path = small_school(folder, item.step - 1);
    const QByteArray before = bytes_of(path);
    const QString target = QFileInfo(path).absoluteFilePath();

    HookedFileOperations files;
    std::optional<Connection> other_writer;
    // The other program steps in when the step first opens the file for writing, so the reads
    // before that are undisturbed. BEGIN IMMEDIATE takes the write lock at once but does not stop
    // the step from opening the file, which leaves the step's own BEGIN to fail. Checking
    // other_writer keeps a further write open from starting a second writer.
    files.before_open = [&](const QString& opened, bool read_only) {
      if (opened != target || read_only || other_writer) return;
      other_writer.emplace(connect(path));
      other_writer->execute("BEGIN IMMEDIATE");
      other_writer->execute("CREATE TABLE other_writers_work (note TEXT)");
    };
    // The busy timeout belongs to a connection, so it can be set only after the open.
    files.after_open = [&](Connection& connection, const QString& opened, bool read_only) {
      // Fails at once instead of after the usual wait for the lock.
      if (opened == target && !read_only) sqlite3_busy_timeout(connection.handle(), 0);
    };
    bool restored = false;
    files.after_rename = [&](const std::filesystem::path&, const std::filesystem::path& to) {
      restored = restored || from_fs_path(std::filesystem::absolute(to)) == target;
    };

    try {
      item.migrate(path, files);
      ADD_FAILURE() << "the step began while another program held the write lock";
    } catch (const DatabaseError& error) {
      // SQLite keeps the primary code in the low byte of an extended one, so the mask accepts
      // every kind of busy. SQLITE_BUSY_SNAPSHOT, for example, is 517, and 517 & 0xFF is 5, which
      // is SQLITE_BUSY.
      EXPECT_EQ(error.code() & 0xFF, SQLITE_BUSY) << error.message().toStdString();
    }
    // If the hook never ran, other_writer is empty and must not be dereferenced below.
    ASSERT_TRUE(other_writer.has_value()) << "the step never opened the file for writing";
    EXPECT_FALSE(restored);
    // Compared before the COMMIT, while the other program's table has not yet reached the file.
    // The version and the table are read after it, once that connection is closed.
    EXPECT_EQ(bytes_of(path), before);

    other_writer->execute("COMMIT");
    other_writer.reset();
    EXPECT_EQ(user_version_of(path), item.step - 1);
    EXPECT_EQ(testing::query_rows(path, "SELECT name FROM sqlite_master WHERE name = 'other_writers_work'"),
              QStringList{QStringLiteral("other_writers_work")});
  }
}

}  // namespace
}  // namespace zorvek
