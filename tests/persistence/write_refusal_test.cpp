// Writes that the disk or the permissions refuse: a full disk and a file or folder that is not
// writable are named as what they are, and the old file stays byte for byte as it was.
#include "persistence/sqlite_project_repository.h"

#include "domain/errors.h"
#include "tests/persistence/folder_without_free_inodes.h"
#include "tests/persistence/full_disk.h"
#include "tests/persistence/no_room_for_new_files.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <utility>
#include <system_error>

namespace zorvek {
namespace {

using testing::file_bytes;
using testing::files_below;
using testing::message_of;

QString disk_full(const QString& folder) {
  return QStringLiteral(
             "A(z) „%1” mappában nincs több szabad hely, ezért a ZORVEK semmit sem változtatott. Szabadíts fel helyet, "
             "vagy válassz másik mappát.")
      .arg(folder);
}

enum class RefusedOperation { Create, CreateValidated, Save, Backup };

struct FullDiskCase {
  const char* name;
  RefusedOperation operation;
  long long bytes_left;  // what the disk still takes
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name << ", " << c.bytes_left << " bytes left"; }

class WriteRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = folder.filePath(QStringLiteral("Iskola.zorvek"));
    source = folder.filePath(QStringLiteral("Forras.zorvek"));
    SQLiteProjectRepository().create(target, old_project);
    SQLiteProjectRepository().create(source, old_project);
    old_bytes = file_bytes(target);
    new_project = old_project;
    new_project.metadata.notes = QStringLiteral("új változat");
  }

  void run(RefusedOperation operation, const SQLiteProjectRepository& repository) const {
    switch (operation) {
      case RefusedOperation::Create: repository.create(target, new_project); break;
      case RefusedOperation::CreateValidated: repository.create_validated(target, new_project); break;
      case RefusedOperation::Save: repository.save(target, new_project); break;
      case RefusedOperation::Backup: repository.backup(source, target); break;
    }
  }

  QTemporaryDir folder;
  QString target;
  QString source;
  ProjectAggregate old_project = testing::rich_project();
  ProjectAggregate new_project;
  QByteArray old_bytes;
};

class FullDiskTest : public WriteRefusalTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, AFullDiskIsNamedAndTheOldFileStays) {
  const QStringList before = files_below(folder.path());
  {
    const testing::FullDisk disk(GetParam().bytes_left);
    EXPECT_EQ(message_of<PersistenceError>([&] { run(GetParam().operation, SQLiteProjectRepository()); }),
              disk_full(folder.path()));
  }
  EXPECT_EQ(file_bytes(target), old_bytes);
  EXPECT_EQ(files_below(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriteOfTheRepository, FullDiskTest,
    ::testing::Values(FullDiskCase{"create_at_once", RefusedOperation::Create, 0},
                      FullDiskCase{"create_midway", RefusedOperation::Create, 40'000},
                      FullDiskCase{"create_validated_midway", RefusedOperation::CreateValidated, 40'000},
                      FullDiskCase{"save_at_once", RefusedOperation::Save, 0},
                      FullDiskCase{"save_in_the_journal", RefusedOperation::Save, 3'000},
                      FullDiskCase{"save_midway", RefusedOperation::Save, 40'000},
                      FullDiskCase{"backup_at_once", RefusedOperation::Backup, 0},
                      FullDiskCase{"backup_midway", RefusedOperation::Backup, 40'000}),
    [](const ::testing::TestParamInfo<FullDiskCase>& param_info) { return std::string(param_info.param.name); });

// A disk without a free inode, or a spent quota, refuses the n-th new file of each write (the
// new file, its temporary copy, a journal): every refusal names the full folder, never a
// folder that takes no file or a bare failure, and the old file stays.
TEST_F(WriteRefusalTest, ANewFileThatTheDiskRefusesIsNamedAsAFullDisk) {
  for (const RefusedOperation operation : {RefusedOperation::Create, RefusedOperation::CreateValidated, RefusedOperation::Save, RefusedOperation::Backup}) {
    for (const int code : {ENOSPC, EDQUOT}) {
      bool written = false;
      for (int files_left = 0; !written && files_left < 8; ++files_left) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(operation) << ", errno " << code << ", after "
                                          << files_left << " new files");
        SQLiteProjectRepository().create(target, old_project);
        const QStringList before = files_below(folder.path());
        QString message;
        {
          const testing::NoRoomForNewFiles disk(files_left, code);
          message = message_of<PersistenceError>([&] { run(operation, SQLiteProjectRepository()); });
        }
        written = message == QStringLiteral("(no error)");
        if (written) continue;
        EXPECT_EQ(message.toStdString(), disk_full(folder.path()).toStdString());
        EXPECT_EQ(file_bytes(target), file_bytes(source));
        EXPECT_EQ(files_below(folder.path()), before);
      }
      EXPECT_TRUE(written) << "the write never got through";
    }
  }
}

// A real file system with room but without a free inode (a small tmpfs): every write of the
// repository names the full folder, a new folder for the file included, and the old file stays.
TEST(NoFreeInode, EveryWriteOfTheRepositoryNamesTheFullFolder) {
  testing::FolderWithoutFreeInodes disk;
  if (disk.skip_reason()) GTEST_SKIP() << disk.skip_reason()->toStdString();
  const QString target = disk.file(QStringLiteral("Iskola.zorvek"));
  const QString source = disk.file(QStringLiteral("Forras.zorvek"));
  const ProjectAggregate old_project = testing::rich_project();
  ProjectAggregate new_project = old_project;
  new_project.metadata.notes = QStringLiteral("új változat");
  SQLiteProjectRepository().create(target, old_project);
  SQLiteProjectRepository().create(source, old_project);
  const QByteArray old_bytes = file_bytes(target);

  const SQLiteProjectRepository repository;
  const std::pair<const char*, std::function<void()>> writes[] = {
      {"save in place", [&] { repository.save(target, new_project); }},
      {"create over the file", [&] { repository.create(target, new_project); }},
      {"create with read-back", [&] { repository.create_validated(target, new_project); }},
      {"backup over the file", [&] { repository.backup(source, target); }},
      {"create in a new folder",
       [&] { repository.create(disk.file(QStringLiteral("uj/Iskola.zorvek")), new_project); }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    disk.use_up_inodes();
    const QStringList before = files_below(disk.path());
    EXPECT_EQ(message_of<PersistenceError>(write), disk_full(disk.path()));
    EXPECT_EQ(files_below(disk.path()), before);
    disk.free_inodes();
    EXPECT_EQ(file_bytes(target), old_bytes);
  }
}

// Directory creation on a disk without a free inode or within a spent quota: the folder
// that has no room is named, the nearest one that exists.
class NoRoomForNewFolders final : public FileOperations {
 public:
  explicit NoRoomForNewFolders(int code) : code_(code) {}
  void create_directories(const std::filesystem::path& folder) override {
    throw std::filesystem::filesystem_error("create_directories", folder,
                                            std::error_code(code_, std::generic_category()));
  }

 private:
  int code_;
};

TEST_F(WriteRefusalTest, AFolderThatTheDiskRefusesIsNamedAsAFullDisk) {
  for (const int code : {ENOSPC, EDQUOT}) {
    NoRoomForNewFolders files(code);
    const QString target_in_new_folder = folder.filePath(QStringLiteral("uj/al/Iskola.zorvek"));
    EXPECT_EQ(message_of<PersistenceError>([&] { SQLiteProjectRepository(files).create(target_in_new_folder, new_project); }),
              disk_full(folder.path()))
        << code;
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("uj"))));
  }
}

// The folder has no room left for the finished file's new name.
class NoSpaceAtTheFileStep final : public FileOperations {
 public:
  void rename_over(const std::filesystem::path& from, const std::filesystem::path& to) override {
    throw std::filesystem::filesystem_error("rename", from, to, std::make_error_code(std::errc::no_space_on_device));
  }
};

TEST_F(WriteRefusalTest, AFullDiskAtTheFileStepIsNamedToo) {
  NoSpaceAtTheFileStep files;
  const SQLiteProjectRepository repository(files);
  for (const RefusedOperation operation : {RefusedOperation::Create, RefusedOperation::Backup}) {
    EXPECT_EQ(message_of<PersistenceError>([&] { run(operation, repository); }), disk_full(folder.path()));
    EXPECT_EQ(file_bytes(target), old_bytes);
  }
}

// Whether the permission bits now refuse this process: root writes regardless of them.
bool refused_to_this_process(const QString& path) { return ::access(path.toLocal8Bit().constData(), W_OK) != 0; }

// A read-only project file is named as not writable, with the way out; root, whom the system
// would let write it, leaves it too.
TEST_F(WriteRefusalTest, AnInPlaceSaveOfAReadOnlyFileNamesTheFile) {
  std::filesystem::permissions(target.toStdString(), std::filesystem::perms::owner_read);
  EXPECT_EQ(message_of<PersistenceError>([&] { SQLiteProjectRepository().save(target, new_project); }),
            QStringLiteral("A(z) „%1” fájl nem írható, ezért a ZORVEK semmit sem változtatott rajta. A módosításaidat "
                           "a Mentés másként paranccsal mentheted másik fájlba.")
                .arg(target));
  EXPECT_EQ(file_bytes(target), old_bytes);
}

// A file the person made read-only is not replaced by a new one, not even by root, whom the
// system would let.
TEST_F(WriteRefusalTest, ANewFileNeverReplacesAReadOnlyOne) {
  std::filesystem::permissions(target.toStdString(), std::filesystem::perms::owner_read);
  for (const RefusedOperation operation : {RefusedOperation::Create, RefusedOperation::CreateValidated}) {
    EXPECT_EQ(message_of<PersistenceError>([&] { run(operation, SQLiteProjectRepository()); }),
              QStringLiteral("A(z) „%1” fájl nem írható, ezért a ZORVEK semmit sem változtatott rajta. A "
                             "módosításaidat a Mentés másként paranccsal mentheted másik fájlba.")
                  .arg(target));
  }
  EXPECT_EQ(file_bytes(target), old_bytes);
  EXPECT_EQ(std::filesystem::status(target.toStdString()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read);
}

// In a read-only folder no journal can stand beside the file: the folder is named.
TEST_F(WriteRefusalTest, AnInPlaceSaveInAReadOnlyFolderNamesTheFolder) {
  const std::filesystem::path path = folder.path().toStdString();
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool refused = refused_to_this_process(folder.path());
  QString message;
  if (refused) message = message_of<PersistenceError>([&] { SQLiteProjectRepository().save(target, new_project); });
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  if (!refused) GTEST_SKIP() << "the write bit binds no one here (running as root)";
  EXPECT_EQ(message, QStringLiteral("A(z) „%1” mappa nem írható, ezért a ZORVEK semmit sem változtatott. A "
                                    "módosításaidat a Mentés másként paranccsal mentheted másik mappába.")
                         .arg(folder.path()));
  EXPECT_EQ(file_bytes(target), old_bytes);
}

}  // namespace
}  // namespace zorvek
