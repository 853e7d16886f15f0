// Something in the place of a project file's journal that keeps SQLite from reading or writing
// the file: it is named, with what is wrong with it, and the project and that file stay as
// they were. The cases of another user's file run as an unprivileged user beside root's file
// in a shared folder (sticky and open to all), as on a school's shared drive.
#include "persistence/sqlite_project_repository.h"

#include "domain/errors.h"
#include "persistence/native_path.h"
#include "tests/persistence/as_unprivileged_user.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/qstring_printer.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace zorvek {
namespace {

constexpr uid_t UNPRIVILEGED = testing::UNPRIVILEGED_USER;

struct InTheWayCase {
  const char* name;
  bool of_another_user;  // the file is root's, and the operations run as an unprivileged user
  std::function<void(const std::filesystem::path& journal)> place;
  const char* when_read;     // what is wrong with it for a read; empty where it does not block one
  const char* when_written;  // what is wrong with it for a save
};

void PrintTo(const InTheWayCase& in_the_way, std::ostream* out) { *out << in_the_way.name; }

void write_file(const std::filesystem::path& path, const QByteArray& bytes, std::filesystem::perms mode) {
  testing::write_bytes(from_fs_path(path), bytes);
  std::filesystem::permissions(path, mode);
}

const InTheWayCase IN_THE_WAY_CASES[] = {
    {"a_folder", false, [](const std::filesystem::path& journal) { std::filesystem::create_directory(journal); },
     "egy mappa, nem mentési napló", "egy mappa, nem mentési napló"},
    {"a_dangling_link", false,
     [](const std::filesystem::path& journal) { std::filesystem::create_symlink("nincs-ilyen-fajl", journal); }, "",
     "egy nem létező fájlra mutató hivatkozás, nem mentési napló"},
    {"another_users_journal_of_garbage", true,
     [](const std::filesystem::path& journal) {
       write_file(journal, QByteArray(4096, '\x5a'), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
     },
     "egy másik felhasználó fájlja, amelyet a ZORVEK nem olvashat",
     "egy másik felhasználó fájlja, amelyet a ZORVEK nem írhat felül"},
    {"another_users_empty_journal", true,
     [](const std::filesystem::path& journal) {
       write_file(journal, {}, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read);
     },
     "", "egy másik felhasználó fájlja, amelyet a ZORVEK nem írhat felül"},
    // Writable by all, but in a sticky folder only its owner may remove it, as each save must.
    {"another_users_empty_journal_open_to_all", true,
     [](const std::filesystem::path& journal) { write_file(journal, {}, std::filesystem::perms::all); }, "",
     "egy másik felhasználó fájlja, amelyet a ZORVEK nem törölhet"},
};

QString in_the_way_message(const std::filesystem::path& journal, const char* what, bool read) {
  return QStringLiteral(
             "A projektfájl mellett álló „%1” %2, ezért amíg ott van, a ZORVEK nem %3 a projektet; semmit sem "
             "változtatott. Helyezd át vagy töröld, majd próbáld újra.")
      .arg(from_fs_path(journal), QString::fromUtf8(what),
           read ? QStringLiteral("nyitja meg") : QStringLiteral("menti"));
}

class CompanionInTheWayTest : public ::testing::TestWithParam<InTheWayCase> {
 protected:
  void SetUp() override {
    const bool root = ::geteuid() == 0;
    if (GetParam().of_another_user && !root) GTEST_SKIP() << "only root can leave a file of another user here";
    as_unprivileged_ = root;
    ASSERT_TRUE(holder_.isValid());
    shared_ = to_fs_path(holder_.path()) / "kozos";
    std::filesystem::create_directory(shared_);
    std::filesystem::permissions(to_fs_path(holder_.path()), std::filesystem::perms::owner_all |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::group_exec |
                                                                  std::filesystem::perms::others_read |
                                                                  std::filesystem::perms::others_exec);
    std::filesystem::permissions(shared_, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    project_ = shared_ / "Iskola.zorvek";
    journal_ = shared_ / "Iskola.zorvek-journal";
    SQLiteProjectRepository().create(from_fs_path(project_), testing::rich_project());
    // The project is the user's own; what is in the way of it is someone else's (root's).
    if (as_unprivileged_ && ::chown(project_.c_str(), UNPRIVILEGED, UNPRIVILEGED) != 0) FAIL() << "chown";
    GetParam().place(journal_);
    if (as_unprivileged_ && !GetParam().of_another_user &&
        ::lchown(journal_.c_str(), UNPRIVILEGED, UNPRIVILEGED) != 0) {
      FAIL() << "lchown";
    }
    project_bytes_ = testing::file_bytes(from_fs_path(project_));
    journal_before_ = journal_state();
  }

  // The journal's kind, owner and content, to see that nothing touched it.
  std::string journal_state() const {
    struct stat info {};
    if (::lstat(journal_.c_str(), &info) != 0) return "missing";
    return std::to_string(info.st_mode) + "/" + std::to_string(info.st_uid) + "/" +
           QCryptographicHash::hash(testing::file_bytes(from_fs_path(journal_)), QCryptographicHash::Sha256)
               .toHex()
               .toStdString();
  }

  QTemporaryDir holder_;
  std::filesystem::path shared_;
  std::filesystem::path project_;
  std::filesystem::path journal_;
  bool as_unprivileged_ = false;
  QByteArray project_bytes_;
  std::string journal_before_;
};

TEST_P(CompanionInTheWayTest, ASaveNamesItAndChangesNothing) {
  const QString project = from_fs_path(project_);
  const QString said = testing::in_child_process(as_unprivileged_, [&] {
    ProjectAggregate changed = testing::rich_project();
    changed.metadata.notes = QStringLiteral("új változat");
    return testing::message_of<PersistenceError>([&] { SQLiteProjectRepository().save(project, changed); });
  });
  EXPECT_EQ(said, in_the_way_message(journal_, GetParam().when_written, false));
  EXPECT_EQ(testing::file_bytes(project), project_bytes_);
  EXPECT_EQ(journal_state(), journal_before_);
}

TEST_P(CompanionInTheWayTest, AReadNamesItWhereItBlocksOne) {
  const QString project = from_fs_path(project_);
  const QString said = testing::in_child_process(as_unprivileged_, [&] {
    return testing::message_of<InvalidProjectFileError>([&] { SQLiteProjectRepository().load(project); });
  });
  const char* what = GetParam().when_read;
  EXPECT_EQ(said, *what == '\0' ? QStringLiteral("(no error)") : in_the_way_message(journal_, what, true));
  EXPECT_EQ(testing::file_bytes(project), project_bytes_);
  EXPECT_EQ(journal_state(), journal_before_);
}

INSTANTIATE_TEST_SUITE_P(InThePlaceOfTheJournal, CompanionInTheWayTest, ::testing::ValuesIn(IN_THE_WAY_CASES),
                         [](const ::testing::TestParamInfo<InTheWayCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace zorvek
