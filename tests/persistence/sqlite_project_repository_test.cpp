/*
 * Exercises the SQLite project repository against real files in a temporary folder. A typical test
 * creates a file from the rich project, alters either the project in memory or the file through a
 * direct connection, then calls the repository again. Loaded projects are compared with
 * read_back_shape(project), because the reader returns some collections in its own form. Refusals
 * are checked by exception type or exact message, and several tests also compare file bytes and
 * the folder listing before and after, so that a failed operation is shown to leave no trace.
 */
#include "persistence/sqlite_project_repository.h"

#include "domain/errors.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace zorvek {
namespace {

using testing::file_bytes;
using testing::files_below;
using testing::message_of;

// GoogleTest builds a new fixture for each test, so a test may change the project or damage files
// without affecting the next one. The folder is deleted with the fixture.
class RepositoryTest : public ::testing::Test {
 protected:
  QString file(const QString& name) const { return folder.filePath(name); }

  void execute(const QString& path, const char* sql) {
    Connection connection = connect(path, false);
    connection.execute(sql);
  }

  QTemporaryDir folder;
  SQLiteProjectRepository repository;
  ProjectAggregate project = testing::rich_project();
};

TEST_F(RepositoryTest, CreatedFileLoadsBackEqualAndLeavesNothingElse) {
  repository.create(file("Iskola.zorvek"), project);
  EXPECT_EQ(repository.load(file("Iskola.zorvek")), read_back_shape(project));
  EXPECT_EQ(files_below(folder.path()), QStringList{"Iskola.zorvek"});
  EXPECT_EQ(repository.schema_version(file("Iskola.zorvek")), 27);
}

TEST_F(RepositoryTest, InvalidProjectIsRefusedBeforeAnythingIsTouched) {
  project.metadata.display_name.clear();
  // Neither new nor new/sub exists yet, so creating parent folders before validating would show up
  // in the checks below.
  EXPECT_THROW(repository.create(file("new/sub/Iskola.zorvek"), project), ValidationError);
  EXPECT_FALSE(QFile::exists(file("new")));
  EXPECT_TRUE(files_below(folder.path()).isEmpty());
}

// The reader hands some collections back in a canonical shape; a project held in another
// shape is still the same project and must pass the read-back of save-as and restore.
TEST_F(RepositoryTest, ValidatedCreateAcceptsAProjectOutsideTheReaderShape) {
  std::reverse(project.education_branch_sites.begin(), project.education_branch_sites.end());
  const QString group_id = project.groups.nth(0).first;
  Group& group = project.groups.mutable_at(group_id);
  // Cleared only where the list holds just the group's own class, because class_id still carries
  // that information: class_id k1 with the list {k1} becomes an empty list. Clearing a longer list
  // would lose classes.
  if (group.source_class_ids == QStringList{group.class_id}) group.source_class_ids.clear();
  project.room_site_assignments.erase(project.rooms.nth(0).first);

  repository.create_validated(file("Iskola.zorvek"), project);
  EXPECT_EQ(repository.load(file("Iskola.zorvek")), read_back_shape(project));
}

TEST_F(RepositoryTest, SaveReplacesTheRowsOfTheSameProject) {
  repository.create(file("Iskola.zorvek"), project);
  project.metadata.notes = QStringLiteral("második változat");
  project.placements.clear();
  repository.save(file("Iskola.zorvek"), project);
  EXPECT_EQ(repository.load(file("Iskola.zorvek")), read_back_shape(project));
  EXPECT_EQ(files_below(folder.path()), QStringList{"Iskola.zorvek"});
}

// A name too long for a journal beside it is saved by writing the file anew; the checks of
// a save in place hold for it as well.
TEST_F(RepositoryTest, SaveNeverReplacesAnotherProjectsRows) {
  // The long name has 248 + 7 = 255 characters, the usual limit for one file name, so SQLite's
  // "-journal" suffix would no longer fit.
  for (const QString& name : {QStringLiteral("Masik.zorvek"), QString(248, u'm') + QStringLiteral(".zorvek")}) {
    const QString path = file(name);
    repository.create(path, project);
    const QByteArray before = file_bytes(path);
    ProjectAggregate other = project;
    // Only the id differs, so the refusal must come from comparing project ids and not from the
    // rest of the content.
    other.metadata.id = QStringLiteral("another-project");
    EXPECT_EQ(message_of<PersistenceError>([&] { repository.save(path, other); }),
              "A célfájl egy másik projektet tartalmaz; felülírni csak a Mentés másként paranccsal, "
              "megerősítés után lehet.");
    EXPECT_EQ(file_bytes(path), before);

    ProjectAggregate changed = project;
    changed.metadata.notes = QStringLiteral("ugyanaz a projekt");
    repository.save(path, changed);
    EXPECT_EQ(repository.load(path), read_back_shape(changed));
    // The file of the first pass is still in the folder during the second, so this looks for
    // leftover temporary files instead of comparing the whole listing.
    EXPECT_EQ(files_below(folder.path()).filter(QStringLiteral(".tmp")), QStringList{});
  }
}

TEST_F(RepositoryTest, SaveToAMissingFileCreatesNothing) {
  EXPECT_EQ(message_of<PersistenceError>([&] { repository.save(file("nincs.zorvek"), project); }),
            "A projekt mentése nem sikerült; a korábbi állapot megmaradt.");
  // SQLite can create a missing database when it opens one for writing; a mistyped path must not
  // leave an empty file behind.
  EXPECT_TRUE(files_below(folder.path()).isEmpty());
}

TEST_F(RepositoryTest, SaveAndBackupRefuseOtherSchemasAndLeaveThemUntouched) {
  const QString path = file("Regi.zorvek");
  repository.create(path, project);
  // The versions directly below and above the current 27. The second pass restamps the same file
  // from 26 to 28.
  for (const int version : {26, 28}) {
    execute(path, QStringLiteral("PRAGMA user_version = %1").arg(version).toUtf8().constData());
    // Read after the version is stamped, so that the comparison covers only what save and backup
    // do.
    const QByteArray before = file_bytes(path);
    if (version == 26) {
      EXPECT_THROW(repository.save(path, project), MigrationRequiredError);
    } else {
      EXPECT_THROW(repository.save(path, project), UnsupportedSchemaError);
    }
    EXPECT_EQ(message_of<PersistenceError>([&] { repository.backup(path, file("copy.zorvek")); }),
              "A projekt biztonságos másolása nem sikerült.");
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(files_below(folder.path()), QStringList{"Regi.zorvek"});
  }
}

TEST_F(RepositoryTest, SaveWithoutTheFormatRowFails) {
  const QString path = file("Idegen.zorvek");
  repository.create(path, project);
  // The version number stays at 27, so the missing row alone has to stop the save.
  execute(path, "DELETE FROM application_meta WHERE key = 'format'");
  EXPECT_EQ(message_of<PersistenceError>([&] { repository.save(path, project); }),
            "A projekt mentése nem sikerült; a korábbi állapot megmaradt.");
}

TEST_F(RepositoryTest, BackupIsAVerifiedCopy) {
  repository.create(file("Iskola.zorvek"), project);
  // The folders backups/deep do not exist yet; the backup has to create them.
  repository.backup(file("Iskola.zorvek"), file("backups/deep/copy.zorvek"));
  EXPECT_EQ(repository.load(file("backups/deep/copy.zorvek")), read_back_shape(project));
  EXPECT_EQ(files_below(folder.path()), (QStringList{"Iskola.zorvek", "backups/deep/copy.zorvek"}));
}

TEST_F(RepositoryTest, LoadReportsEachKindOfDamage) {
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { repository.load(file("nincs.zorvek")); }),
            "A projektfájl nem található.");

  testing::write_bytes(file("szoveg.zorvek"), "nem adatbázis");
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { repository.load(file("szoveg.zorvek")); }),
            "A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú.");

  const QString broken = file("Kulcs.zorvek");
  repository.create(broken, project);
  {
    Connection connection = connect(broken, false);
    // SQLite keeps this setting per connection, so it must be switched off on the same connection
    // that runs the update. The execute helper opens a new one for each call and would not do.
    connection.execute("PRAGMA foreign_keys = OFF");
    connection.execute("UPDATE placements SET teaching_day_id = 'missing-day'");
  }
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { repository.load(broken); }),
            "A projekt idegen kulcsai sérültek.");
}

TEST_F(RepositoryTest, OversizedFilesAreRefusedWhenRead) {
  const QString path = file("Nagy.zorvek");
  repository.create(path, project);
  // One byte above the limit, the smallest size that must be refused. The file starts as a sound
  // project, so size is its only fault.
  std::filesystem::resize_file(to_fs_path(path), MAX_PROJECT_BYTES + 1);  // sparse
  // The real reason, not a damaged or unreadable file.
  const QString too_big = QStringLiteral("A ZORVEK projektfájl túl nagy.");
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { repository.load(path); }), too_big);
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { repository.read_summary(path); }), too_big);
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { repository.schema_version(path); }), too_big);
  EXPECT_EQ(message_of<PersistenceError>([&] { repository.backup(path, file("Masolat.zorvek")); }), too_big);
}

TEST_F(RepositoryTest, SummaryCountsTheFileAndFlagsOlderSchemas) {
  const QString path = file("Iskola.zorvek");
  repository.create(path, project);
  const ProjectSummary current = repository.read_summary(path);
  int unplaced = 0;
  // The expected count at the current schema: a card is unplaced when it is enabled for planning
  // and has no placement.
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.planning_enabled && !project.placements.contains(id)) ++unplaced;
  }
  EXPECT_EQ(current.project_id, project.metadata.id);
  EXPECT_EQ(current.display_name, project.metadata.display_name);
  EXPECT_EQ(current.placed_lessons, static_cast<int>(project.placements.size()));
  EXPECT_EQ(current.unplaced_lessons, unplaced);
  EXPECT_EQ(current.teachers, static_cast<int>(project.teachers.size()));
  EXPECT_EQ(current.rooms, static_cast<int>(project.rooms.size()));
  EXPECT_EQ(current.schema_version, 27);
  EXPECT_FALSE(current.migration_required);

  // Before schema 25 there is no planning flag: every card without a placement counts.
  execute(path, "UPDATE lesson_cards SET planning_enabled = 0");
  execute(path, "PRAGMA user_version = 24");
  const ProjectSummary older = repository.read_summary(path);
  EXPECT_EQ(older.schema_version, 24);
  EXPECT_TRUE(older.migration_required);
  // The column still exists here although the version says 24, and its zeros are honoured. The
  // count therefore depends on whether the column is present, not on the version number; once it
  // is dropped below, every card without a placement counts.
  EXPECT_EQ(older.unplaced_lessons, 0);
  execute(path, "ALTER TABLE lesson_cards DROP COLUMN planning_enabled");
  EXPECT_EQ(repository.read_summary(path).unplaced_lessons,
            static_cast<int>(project.lesson_cards.size() - project.placements.size()));
}

TEST_F(RepositoryTest, SummaryNeedsExactlyOneProjectRow) {
  struct Case {
    const char* sql;
    const char* message;
  };
  for (const Case& test :
       {Case{"DELETE FROM project", "A projekt metaadatai hiányoznak."},
        Case{"INSERT INTO project SELECT 'other-project', institution_name, display_name, "
             "school_year, state, created_at, updated_at, application_version, notes, "
             "ab_week_enabled, NULL FROM project",
             "A projektfájl sérült."}}) {
    const QString path = file("Egy.zorvek");
    // The second pass creates over the damaged file of the first, which gives it a sound starting
    // point again.
    repository.create(path, project);
    {
      Connection connection = connect(path, false);
      // Keeps the statement to the project table: no foreign key check refuses it and no cascade
      // touches other rows.
      connection.execute("PRAGMA foreign_keys = OFF");
      connection.execute(test.sql);
    }
    EXPECT_EQ(message_of<InvalidProjectFileError>([&] { repository.read_summary(path); }),
              test.message);
  }
}

}  // namespace
}  // namespace zorvek
