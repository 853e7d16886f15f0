/*
 * Runs the backup store on project files in the fixture's folder. Each test starts from one saved
 * project file, and backups then come about through the service's own autosave, which copies the
 * file's previous state before writing the new one. The tests read those copies back through the
 * store the service itself uses, so listing, loading, pruning and restoring are checked against
 * what an autosave really leaves behind. Files are also damaged, copied or swapped behind the
 * service's back to show what the store refuses.
 */
#include "application/project/backup_store.h"

#include "domain/errors.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/validation_message.h"
#include "tests/support/live_project.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>


namespace zorvek {
namespace {

using testing::message_of;

class BackupStoreTest : public ::testing::Test {
 protected:
  // Without this first save the project would have no file, and the first autosave_edit() would
  // have no earlier state to back up.
  void SetUp() override {
    source = fixture.file("Iskola.zorvek");
    fixture.service.save(source);
  }
  QString id() const { return project().metadata.id; }
  const ProjectAggregate& project() const { return fixture.service.project(); }
  const ProjectBackupStore& store() const { return fixture.service.project_backups(); }
  // Each call adds one "+" to the notes, so the notes tell the saved states apart. The live
  // project is edited in place, hence the explicit mark: an autosave runs only for unsaved
  // changes.
  void autosave_edit() {
    testing::live_project(fixture.service).metadata.notes += QStringLiteral("+");
    fixture.service.mark_domain_changed();
    fixture.service.autosave();
  }

  testing::ServiceFixture fixture;
  QString source;
};

TEST_F(BackupStoreTest, RetentionBelowOneIsRefused) {
  EXPECT_EQ(validation_message([&] { ProjectBackupStore(fixture.repository, fixture.file("b"), 0); }),
            QStringLiteral("Legalább egy projekt-backupot meg kell tartani."));
}

// Eleven rounds back up the states with 0 to 10 added "+" signs, one more than is kept, so exactly
// the state with none has to go.
TEST_F(BackupStoreTest, ElevenAutosavesKeepTheTenNewestVerifiedBackups) {
  EXPECT_TRUE(store().list(source, id()).empty());
  for (int round = 0; round < 11; ++round) autosave_edit();
  const QString folder = store().directory_for(source, id());
  EXPECT_EQ(QFileInfo(folder).path(), fixture.file("recovery/project_backups"));
  // Hidden files are counted too, so a hidden leftover in the folder would also break the count of
  // ten.
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  ASSERT_EQ(names.size(), 10);
  const QRegularExpression pattern(QStringLiteral("^autosave-\\d{8}T\\d{12}Z-[0-9a-f]{32}\\.zorvek$"));
  for (const QString& name : names) EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();

  const std::vector<ProjectBackup> backups = store().list(source, id());
  ASSERT_EQ(backups.size(), 10u);
  // Newest first; equal times are allowed, as two quick autosaves may share one.
  for (std::size_t index = 1; index < backups.size(); ++index) {
    EXPECT_GE(backups[index - 1].created_at, backups[index].created_at);
  }
  // The oldest state (the first save, without any "+") was pruned.
  for (const ProjectBackup& backup : backups) {
    EXPECT_TRUE(fixture.repository->load(backup.path).metadata.notes.endsWith(u'+'));
  }
}

TEST_F(BackupStoreTest, DamagedBackupsAreLeftOutOfTheList) {
  autosave_edit();
  autosave_edit();
  const std::vector<ProjectBackup> backups = store().list(source, id());
  ASSERT_EQ(backups.size(), 2u);
  // The newest backup is overwritten with bytes that are no project file; the older one must still
  // be listed, without an error.
  testing::write_bytes(backups[0].path, "sérült");
  const std::vector<ProjectBackup> listed = store().list(source, id());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].path, backups[1].path);
}

TEST_F(BackupStoreTest, LoadAcceptsOnlyBackupsOfThisFileAndProject) {
  autosave_edit();
  const QString backup = store().list(source, id()).at(0).path;
  const QString folder = store().directory_for(source, id());

  // All three copies have valid content, so only name and place can decide: the first lacks the
  // "autosave-" prefix, the second lies outside the folder, and the third differs just in the case
  // of its ending and is accepted.
  QFile::copy(backup, QDir(folder).filePath("kézi.zorvek"));
  QFile::copy(backup, fixture.file("autosave-elsewhere.zorvek"));
  const QString upper = QDir(folder).filePath("autosave-upper.ZORVEK");
  QFile::copy(backup, upper);
  const char* const refusal = "A kiválasztott fájl nem ehhez a projekthez tartozó biztonsági mentés.";
  EXPECT_EQ(message_of<PersistenceError>([&] { store().load(source, QDir(folder).filePath("kézi.zorvek"), id()); }),
            refusal);
  EXPECT_EQ(message_of<PersistenceError>([&] { store().load(source, fixture.file("autosave-elsewhere.zorvek"), id()); }),
            refusal);
  EXPECT_EQ(store().load(source, upper, id()).metadata.id, id());

  // A backup of another project placed into this folder is refused by its content.
  ProjectAggregate other = project();
  other.metadata.id = QStringLiteral("another-project");
  fixture.repository->create(QDir(folder).filePath("autosave-other.zorvek"), other);
  EXPECT_EQ(message_of<PersistenceError>([&] { store().load(source, QDir(folder).filePath("autosave-other.zorvek"), id()); }),
            "A biztonsági mentés egy másik projekthez tartozik.");
}

TEST_F(BackupStoreTest, BackupOfAFileNowHoldingAnotherProjectIsRefused) {
  ProjectAggregate other = project();
  other.metadata.id = QStringLiteral("another-project");
  // The file changes on disk while the service still holds the old project, so id() keeps
  // returning the old id and no longer matches the file.
  fixture.repository->create(source, other);
  EXPECT_EQ(message_of<PersistenceError>([&] { store().create(source, id()); }),
            "A projektfájl időközben másik projektre változott; az automatikus mentés biztonsági okból leállt.");
  // The refusal comes before the backup folder is created.
  EXPECT_FALSE(QFileInfo::exists(store().directory_for(source, id())));
}

TEST_F(BackupStoreTest, RestoreOverAMissingFileMakesNoPreRestoreBackup) {
  autosave_edit();
  const QString backup = store().list(source, id()).at(0).path;
  QFile::remove(source);
  const ProjectAggregate restored = store().restore(source, backup, id());
  EXPECT_EQ(fixture.repository->load(source).metadata.notes, restored.metadata.notes);
  // Still the one backup from the edit: with the file gone there was no current state to keep.
  EXPECT_EQ(store().list(source, id()).size(), 1u);
}

// With ten backups kept, the restore's own backup of the current file is the eleventh and pushes
// out the very one being restored. Its content therefore has to be read before pruning.
TEST_F(BackupStoreTest, RestoringTheOldestOfTenKeptBackupsSucceeds) {
  for (int round = 0; round < 10; ++round) autosave_edit();
  const std::vector<ProjectBackup> backups = store().list(source, id());
  ASSERT_EQ(backups.size(), 10u);
  const QString oldest_notes = fixture.repository->load(backups.back().path).metadata.notes;
  const ProjectAggregate restored = store().restore(source, backups.back().path, id());
  EXPECT_EQ(restored.metadata.notes, oldest_notes);
  EXPECT_EQ(fixture.repository->load(source).metadata.notes, oldest_notes);
  EXPECT_FALSE(QFileInfo::exists(backups.back().path));
}

TEST_F(BackupStoreTest, FoldersSeparateFilesAndProjects) {
  const QString elsewhere = fixture.file("Masolat.zorvek");
  QFile::copy(source, elsewhere);
  EXPECT_NE(store().directory_for(source, id()), store().directory_for(elsewhere, id()));
  EXPECT_NE(store().directory_for(source, id()), store().directory_for(source, "another-project"));
  EXPECT_EQ(QFileInfo(store().directory_for(source, id())).fileName().size(), 64);
}

// Paths that differ only in letter case share a folder only where they name one file.
TEST_F(BackupStoreTest, LetterCaseIsFoldedOnlyWhereTheFileSystemIgnoresIt) {
  const QString path = QStringLiteral("/Munka/Iskola.zorvek");
  // These paths are only compared as text, so both settings are tested on whichever file system
  // runs the test.
  EXPECT_EQ(backup_key(path, "p", true), backup_key(QStringLiteral("/munka/ISKOLA.zorvek"), "p", true));
  EXPECT_NE(backup_key(path, "p", false), backup_key(QStringLiteral("/munka/ISKOLA.zorvek"), "p", false));

  const QString lower = fixture.file("iskola.zorvek");
  // Where case is ignored, this name already means the source and QFile::copy does not overwrite,
  // so nothing is copied; elsewhere a second file appears.
  QFile::copy(source, lower);
  const bool ignores_case = file_system_ignores_case(source);
  EXPECT_EQ(ignores_case, QFileInfo(lower).exists() && QFileInfo(source).canonicalFilePath() ==
                                                           QFileInfo(lower).canonicalFilePath());
  EXPECT_EQ(store().directory_for(source, id()) == store().directory_for(lower, id()), ignores_case);
}

}  // namespace
}  // namespace zorvek
