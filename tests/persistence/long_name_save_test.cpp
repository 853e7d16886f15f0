// A save under a name too long for a journal beside it writes a new file and moves it over
// the name: the file keeps its owner, group and permission bits, and a file with other names,
// which would keep the old content, is not saved that way.
#include "persistence/sqlite_project_repository.h"

#include "domain/errors.h"
#include "persistence/native_path.h"
#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/persistence/as_unprivileged_user.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/qstring_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zorvek {
namespace {

// The longest name a folder takes, with no room for "-journal" after it.
const QString LONG_NAME = QString(248, u'h') + QStringLiteral(".zorvek");

struct stat status_of(const QString& path) {
  struct stat info {};
  ::stat(to_fs_path(path).c_str(), &info);
  return info;
}

class LongNameSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = folder.filePath(LONG_NAME);
    repository.create(path, project);
    changed.metadata.notes = QStringLiteral("új változat");
  }

  QTemporaryDir folder;
  QString path;
  const SQLiteProjectRepository repository;
  const ProjectAggregate project = testing::rich_project();
  ProjectAggregate changed = testing::rich_project();
};

TEST_F(LongNameSaveTest, TheFileKeepsItsOwnerGroupAndMode) {
  const bool root = ::geteuid() == 0;
  // Root gives the file to another user; anyone else can show the bits only.
  if (root) {
    ASSERT_EQ(::chown(to_fs_path(path).c_str(), testing::UNPRIVILEGED_USER, testing::UNPRIVILEGED_USER), 0);
  }
  ASSERT_EQ(::chmod(to_fs_path(path).c_str(), 0640), 0);
  const struct stat before = status_of(path);

  repository.save(path, changed);

  EXPECT_EQ(repository.load(path), read_back_shape(changed));
  const struct stat after = status_of(path);
  EXPECT_EQ(after.st_mode & 07777, 0640U);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(LongNameSaveTest, AFileWithAnotherNameIsRefusedNamingWhy) {
  const QString other_name = folder.filePath(QStringLiteral("Masik.zorvek"));
  std::filesystem::create_hard_link(to_fs_path(path), to_fs_path(other_name));
  const QByteArray before = testing::file_bytes(path);

  EXPECT_EQ(testing::message_of<PersistenceError>([&] { repository.save(path, changed); }),
            QStringLiteral("A(z) „%1” fájlnak más neve is van ugyanarra a fájlra. Ilyen hosszú nevű fájlt a ZORVEK csak "
                           "úgy menthet, hogy új fájlt tesz a helyére, és akkor a többi név a régi tartalmat mutatná, "
                           "ezért semmit sem változtatott. A módosításaidat a Mentés másként paranccsal mentheted "
                           "rövidebb nevű fájlba.")
                .arg(path));
  EXPECT_EQ(testing::file_bytes(path), before);
  EXPECT_EQ(status_of(path).st_ino, status_of(other_name).st_ino);
  EXPECT_EQ(testing::files_below(folder.path()), (QStringList{QStringLiteral("Masik.zorvek"), LONG_NAME}));
}

// Someone else's file, writable by all, in a folder open to all: the person may write it, but
// a new file in its place would be theirs.
TEST_F(LongNameSaveTest, AFileWhoseOwnerCannotBeKeptIsLeftAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can leave a file of another user here";
  ASSERT_EQ(::chmod(to_fs_path(folder.path()).c_str(), 0777), 0);
  ASSERT_EQ(::chmod(to_fs_path(path).c_str(), 0666), 0);
  const QByteArray before = testing::file_bytes(path);

  const QString said = testing::in_child_process(true, [&] {
    return testing::message_of<PersistenceError>([&] { SQLiteProjectRepository().save(path, changed); });
  });

  EXPECT_EQ(said, QStringLiteral("A(z) „%1” fájl tulajdonosa vagy csoportja nem maradhatna meg. Ilyen hosszú nevű fájlt "
                                 "a ZORVEK csak úgy menthet, hogy új fájlt tesz a helyére, és azt nem adhatja a mostani "
                                 "tulajdonosának, ezért semmit sem változtatott. A módosításaidat a Mentés másként "
                                 "paranccsal mentheted rövidebb nevű fájlba.")
                      .arg(path));
  EXPECT_EQ(testing::file_bytes(path), before);
  EXPECT_EQ(status_of(path).st_uid, 0U);
  EXPECT_EQ(testing::files_below(folder.path()), QStringList{LONG_NAME});
}

}  // namespace
}  // namespace zorvek
