/*
 * Checks that the recovery store holds one snapshot file, overwrites it for the same project id
 * alone, and removes it along with its companion files. Each test gets a fresh fixture: a real
 * SQLite repository, a rich project and a temporary folder with nothing in it. The refusal tests
 * compare raw file bytes, because a refused write must leave the file as it was.
 */
#include "application/project/recovery_store.h"

#include "domain/errors.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::message_of;

class RecoveryStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  // Built from repository and folder, so both must be declared above it. Neither "deep" nor
  // "recovery" exists yet; the store has to create both levels.
  RecoveryStore store{repository, folder.filePath("deep/recovery")};
  ProjectAggregate project = testing::rich_project();
};

TEST_F(RecoveryStoreTest, SnapshotOfTheSameProjectIsReplaced) {
  EXPECT_FALSE(store.exists());
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { store.load(); }), "Nincs helyreállítható projektmunka.");
  EXPECT_EQ(store.path(), folder.filePath("deep/recovery/unsaved_project.recovery"));
  store.write(project);
  project.metadata.notes = QStringLiteral("később");
  store.write(project);
  EXPECT_EQ(store.load().metadata.notes, "később");
}

TEST_F(RecoveryStoreTest, SnapshotOfAnotherProjectOrADamagedOneIsKept) {
  store.write(project);
  const QByteArray bytes = testing::file_bytes(store.path());
  ProjectAggregate other = project;
  other.metadata.id = QStringLiteral("another-project");
  EXPECT_EQ(message_of<PersistenceError>([&] { store.write(other); }),
            "Egy másik projekthez tartozó helyreállítási pillanatkép explicit elvetés nélkül nem írható felül.");
  EXPECT_FALSE(store.clear_if_project(other.metadata.id));
  EXPECT_EQ(testing::file_bytes(store.path()), bytes);

  // With unreadable content the store cannot tell whose snapshot it is, so even the project that
  // wrote it is refused.
  testing::write_bytes(store.path(), "sérült");
  EXPECT_EQ(message_of<PersistenceError>([&] { store.write(project); }),
            "A sérült helyreállítási pillanatkép megmaradt; nem írható felül.");
  EXPECT_FALSE(store.clear_if_project(project.metadata.id));
  EXPECT_EQ(testing::file_bytes(store.path()), "sérült");
}

TEST_F(RecoveryStoreTest, ClearRemovesTheSnapshotAndItsCompanions) {
  store.write(project);
  // An empty file with SQLite's journal suffix; the folder must hold no file at all afterwards.
  testing::write_bytes(store.path() + "-journal", "");
  EXPECT_TRUE(store.clear_if_project(project.metadata.id));
  EXPECT_TRUE(testing::files_below(folder.path()).isEmpty());
  store.clear();  // nothing left to remove
}

}  // namespace
}  // namespace zorvek
