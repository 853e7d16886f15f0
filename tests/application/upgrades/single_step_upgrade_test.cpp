/*
 * Runs single migration services on a small school written at the version just before the step,
 * and checks both outcomes of a step. Some tests change the file first, so that the step meets
 * data it must refuse inside its transaction; the file then has to stay at the source version.
 * Others inject an error after the commit through HookedFileOperations, which forces the service
 * to restore the file from its backup. Rows are compared through SQL dumps, since a restored file
 * has to hold the same data.
 */
#include "application/upgrades/single_step_services.h"
#include "application/upgrades/upgrade_files.h"
#include "application/upgrades/upgrade_restore_error.h"
#include "domain/errors.h"
#include "persistence/sqlite/database_error.h"
#include "tests/application/upgrades/upgrade_test_support.h"
#include "tests/support/upgrade_fixtures.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::dump_of;
using testing::HookedFileOperations;
using testing::query_rows;
using testing::UpgradeFolder;
using testing::user_version_of;

// The step's failure inside the transaction: the integrity error's text, and the file left
// at the source version.
QString failure_inside(int step, const QString& path) {
  const SQLiteProjectRepository repository;
  try {
    // Each step has a service class of its own, so the number selects the type. Numbers other than
    // 12 and 13 run step 14.
    switch (step) {
      case 12:
        Schema12MigrationService(repository).migrate(path);
        break;
      case 13:
        Schema13MigrationService(repository).migrate(path);
        break;
      default:
        Schema14MigrationService(repository).migrate(path);
        break;
    }
  } catch (const IntegrityError& error) {
    // The version is still the one before the step, which shows that the transaction did not
    // commit. Errors of other types pass through and fail the calling test.
    EXPECT_EQ(user_version_of(path), step - 1);
    return error.message();
  }
  // Returned when the step succeeds, so that the caller's comparison with the expected message
  // fails with a readable text.
  return QStringLiteral("no failure");
}

TEST(SingleStepUpgrade, Step11GivesEveryCardATeacherLinkAndEveryCardWithARoomARoomLink) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 10);
  const Schema11MigrationResult result = Schema11MigrationService(SQLiteProjectRepository()).migrate(path);
  EXPECT_TRUE(result.migrated);
  // Columns are joined with a bar: five teacher links for the five cards, and three room links
  // because three of the cards have a room.
  EXPECT_EQ(query_rows(path, "SELECT (SELECT count(*) FROM lesson_card_teachers), (SELECT count(*) FROM lesson_card_rooms)"),
            QStringList{QStringLiteral("5|3")});
  // Tables that existed before must keep their row counts. The two link tables filled by the step
  // may not appear among the deltas; lesson_cards itself does not match the prefix, as it has an s
  // where the prefix has an underscore.
  for (const auto& [table, delta] : result.count_deltas) {
    EXPECT_EQ(delta, 0) << table.toStdString();
    EXPECT_FALSE(table.startsWith(QStringLiteral("lesson_card_"))) << table.toStdString();
  }
}

TEST(SingleStepUpgrade, Step12RefusesAClassLoadFlagOtherThanZeroOrOne) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 11);
  // SQLite gives existing rows the default of an added column, so every card already carries the
  // value 2 when the step runs.
  testing::change_file(path, {"ALTER TABLE lesson_cards ADD COLUMN counts_towards_class_daily_max INTEGER DEFAULT 2"});
  EXPECT_EQ(failure_inside(12, path),
            QStringLiteral("A schema-12 migráció érvénytelen osztályterhelési besorolást hozott létre."));
}

// Subjects that already carry colour columns keep their colours, which step 13 checks.
TEST(SingleStepUpgrade, Step13RefusesColoursItCannotKeep) {
  struct Case {
    const char* first_mode;
    const char* first_colour;
    QString message;
  };
  // In the first case s1 gets the default colour in lower case, which collides with a subject
  // still at #2F74C0 because letter case does not count. The second has five digits instead of
  // six. The third has a valid, unique colour, so its mode alone is at fault.
  const std::vector<Case> cases = {
      {"auto", "#2f74c0", QStringLiteral("A schema-13 migráció ismétlődő subjects színt hozott létre.")},
      {"auto", "#12345", QStringLiteral("A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet.")},
      {"dark", "#112233", QStringLiteral("A schema-13 migráció érvénytelen színmódot hozott létre.")},
  };
  for (const Case& item : cases) {
    UpgradeFolder folder;
    const QString path = small_school(folder, 12);
    const std::string first = std::string("UPDATE subjects SET color_mode = '") + item.first_mode +
                              "', color_value = '" + item.first_colour + "' WHERE id = 's1'";
    // The columns must exist before the updates run. s3 moves to a colour of its own so that it
    // does not share the default with another subject.
    testing::change_file(path, {"ALTER TABLE subjects ADD COLUMN color_mode TEXT NOT NULL DEFAULT 'auto'",
                                "ALTER TABLE subjects ADD COLUMN color_value TEXT NOT NULL DEFAULT '#2F74C0'",
                                "UPDATE subjects SET color_value = '#445566' WHERE id = 's3'", first.c_str()});
    EXPECT_EQ(failure_inside(13, path), item.message) << item.first_colour;
  }
}

TEST(SingleStepUpgrade, Step14DoesNotTakeOverLessonStructuresItDidNotCreate) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 13);
  // The row st1 is there before the step starts, so the step cannot count it as its own result and
  // gives up.
  testing::change_file(path, {"CREATE TABLE lesson_structures (id TEXT PRIMARY KEY, name TEXT)",
                              "INSERT INTO lesson_structures VALUES ('st1', 'Régi blokk')"});
  EXPECT_EQ(failure_inside(14, path), QStringLiteral("A migráció nem csoportosíthat legacy kártyákat."));
}

// Names from the file's own catalogue are quoted, and a trigger planted in the file cannot
// fire while the upgrade rewrites the rows it watches.
TEST(SingleStepUpgrade, OddTableNamesAndPlantedTriggersCannotSteerAStep) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 11);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // sqlite3_exec runs all the statements in one string. The doubled quotes stand for one quote
    // inside the name, so the table is called odd"name.
    const char* plant =
        "CREATE TABLE \"odd\"\"name\" (x); INSERT INTO \"odd\"\"name\" VALUES (1);"
        "CREATE TRIGGER wipe AFTER UPDATE ON lesson_cards BEGIN DELETE FROM placements; END;";
    EXPECT_EQ(sqlite3_exec(db, plant, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  const Schema12MigrationResult result = Schema12MigrationService(SQLiteProjectRepository()).migrate(path);
  EXPECT_TRUE(result.migrated);
  // The report carries the plain name with its single quote, and a delta of 0 means that its one
  // row was counted before and after.
  EXPECT_NE(std::find(result.count_deltas.begin(), result.count_deltas.end(),
                      std::pair<QString, qint64>(QStringLiteral("odd\"name"), 0)),
            result.count_deltas.end());
  // Had the trigger fired on an update of lesson_cards, it would have emptied this table and the
  // count would be 0.
  EXPECT_EQ(query_rows(path, "SELECT count(*) FROM placements"), QStringList{QStringLiteral("2")});
  EXPECT_EQ(query_rows(path, "SELECT counts_towards_class_daily_max FROM lesson_cards WHERE id = 'k2'"),
            QStringList{QStringLiteral("0")});
}

// A failure after the commit puts the backup back through a verified temporary copy and one
// rename, in every step of the family.
TEST(SingleStepUpgrade, AFailureAfterTheCommitRestoresTheFileThroughATemporaryCopy) {
  for (const int step : {12, 14, 17}) {
    UpgradeFolder folder;
    const QString path = small_school(folder, step - 1);
    const QStringList before = dump_of(path);
    HookedFileOperations files;
    // The service's first read-only open of the project after a read-write open throws, at a point
    // where the new version is already committed.
    files.fail_after_write(path);
    QStringList renamed_onto_project;
    const std::filesystem::path target = std::filesystem::absolute(to_fs_path(path));
    files.after_rename = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
      // Renames onto other files, such as the backup, are left out. Both sides are made absolute
      // so that the spelling of the path does not matter.
      if (std::filesystem::absolute(to) == target) renamed_onto_project.append(from_fs_path(from.filename()));
    };
    // This repository uses the standard file operations, so its own opens do not count towards the
    // injected failure.
    const SQLiteProjectRepository repository;
    const auto migrate = [&] {
      switch (step) {
        case 12:
          Schema12MigrationService(repository, files).migrate(path);
          break;
        case 14:
          Schema14MigrationService(repository, files).migrate(path);
          break;
        default:
          Schema17MigrationService(repository, files).migrate(path);
          break;
      }
    };
    EXPECT_THROW(migrate(), std::runtime_error) << step;
    EXPECT_EQ(user_version_of(path), step - 1);
    EXPECT_EQ(dump_of(path), before) << step;
    // Exactly one rename may hit the project: a second entry would mean that the file was replaced
    // twice.
    EXPECT_EQ(renamed_onto_project, QStringList{QStringLiteral(".school.zorvek.restore.tmp")}) << step;
    EXPECT_EQ(user_version_of(upgrades::backup_path_for(path, step)), step - 1);
  }
}

TEST(SingleStepUpgrade, AFailingRestoreKeepsTheCauseAndItsOwnFailure) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 9);
  HookedFileOperations files;
  // The backup disappears just before the injected error, so the restore that follows has nothing
  // to copy from.
  files.fail_after_write_spoiling(path, [&] { QFile::remove(upgrades::backup_path_for(path, 10)); });
  try {
    Schema10MigrationService(SQLiteProjectRepository(), files).migrate(path);
    ADD_FAILURE() << "the step succeeded";
  } catch (const Schema10RestoreError& error) {
    // The first failure stays readable next to the restore's own, instead of being replaced by it.
    EXPECT_EQ(upgrades::error_message(error.migration_error()), QStringLiteral("injected failure after the commit"));
    EXPECT_TRUE(error.restore_error());
    EXPECT_TRUE(error.cause());
  }
  // Without a restore the file keeps what the transaction committed, version 10 and not the 9 it
  // started from.
  EXPECT_EQ(user_version_of(path), 10);
}

}  // namespace
}  // namespace zorvek
