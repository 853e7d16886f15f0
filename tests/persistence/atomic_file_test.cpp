/*
 * Checks that an atomic write either replaces the target completely or leaves it as it was, with
 * no temporary file behind in both cases. Each test starts with a target holding "régi", writes
 * "új" through the temporary path it is handed, and compares the folder's content.
 * FaultyFileOperations makes a chosen step fail.
 */
#include "persistence/atomic_file.h"

#include "tests/persistence/sqlite_project_repository_test_support.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using testing::file_bytes;
using testing::files_below;
using testing::write_bytes;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = folder.filePath("Iskola.zorvek");
    write_bytes(target, "régi");
  }
  // Writes the temporary file and the companions that SQLite may leave beside it.
  static void write_with_companions(const std::filesystem::path& temporary) {
    const QString path = from_fs_path(temporary);
    write_bytes(path, "új");
    for (const char* suffix : DATABASE_COMPANION_SUFFIXES) write_bytes(path + QString::fromLatin1(suffix), "");
  }

  QTemporaryDir folder;
  QString target;
  testing::FaultyFileOperations files;
};

// The name does not grow with the target's, so a target of any length has room for it.
TEST_F(AtomicFileTest, TemporaryNameSitsBesideTheTargetAndIsShort) {
  // The second name has 121 two-byte letters and a 7-byte ending, 249 bytes in UTF-8, close to the
  // usual limit of 255.
  for (const QString& name : {QStringLiteral("Iskola.zorvek"), QString(121, u'é') + QStringLiteral(".zorvek")}) {
    const std::filesystem::path temporary = temporary_path_beside(to_fs_path(folder.filePath(name)));
    EXPECT_EQ(temporary.parent_path(), to_fs_path(folder.path()));
    // The owning process is part of the name, so that a leftover of a killed one can be told.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.zvk-%1-[0-9a-f]{16}\\.tmp$").arg(QCoreApplication::applicationPid()))
                    .match(from_fs_path(temporary.filename()))
                    .hasMatch())
        << temporary;
    // A second call for the same target must give another name, so that two writes do not share a
    // temporary file.
    EXPECT_NE(temporary, temporary_path_beside(to_fs_path(folder.filePath(name))));
  }
}

TEST_F(AtomicFileTest, CompanionNamesFitUpToTheNameLimit) {
  // Subtracts the 7 bytes of ".zorvek", so the whole file name has the given length.
  const auto name_of_bytes = [&](int bytes) { return to_fs_path(folder.filePath(QString(bytes - 7, u'a') + ".zorvek")); };
  EXPECT_TRUE(companion_names_fit(name_of_bytes(247)));
  // "-journal" adds 8 bytes: 247 becomes 255 and just fits, 248 becomes 256 and does not.
  EXPECT_FALSE(companion_names_fit(name_of_bytes(248)));
  EXPECT_FALSE(companion_names_fit(name_of_bytes(255)));
}

TEST_F(AtomicFileTest, SuccessfulWriteReplacesTheTarget) {
  write_atomically(to_fs_path(target), [](const auto& temporary) { write_bytes(from_fs_path(temporary), "új"); },
                   files);
  EXPECT_EQ(file_bytes(target), "új");
  EXPECT_EQ(files_below(folder.path()), QStringList{"Iskola.zorvek"});
}

TEST_F(AtomicFileTest, FailedWriteOrRenameRemovesEveryTemporaryFile) {
  for (const bool fail_in_rename : {false, true}) {
    // The first pass fails in the writer itself, with every file operation working; the second
    // lets the writer finish and fails the rename.
    files.fail_at = fail_in_rename ? testing::WriteStep::Rename : testing::WriteStep::None;
    EXPECT_ANY_THROW(write_atomically(
        to_fs_path(target),
        [&](const auto& temporary) {
          // The companions exist before either failure, so cleaning up must remove them along with
          // the temporary file.
          write_with_companions(temporary);
          if (!fail_in_rename) throw std::runtime_error("write failed");
        },
        files));
    EXPECT_EQ(file_bytes(target), "régi");
    EXPECT_EQ(files_below(folder.path()), QStringList{"Iskola.zorvek"});
  }
}

TEST_F(AtomicFileTest, RemovingDatabaseFilesTakesTheCompanionsToo) {
  write_with_companions(to_fs_path(target));
  remove_database_files(to_fs_path(target), files);
  EXPECT_TRUE(files_below(folder.path()).isEmpty());
  remove_database_files(to_fs_path(target), files);  // nothing there is fine
}

}  // namespace
}  // namespace zorvek
