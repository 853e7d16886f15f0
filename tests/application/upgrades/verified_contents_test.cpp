#include "application/upgrades/checked_commit.h"
#include "application/upgrades/verified_contents.h"
#include "persistence/sqlite/online_copy.h"
#include "tests/application/upgrades/upgrade_test_support.h"
#include "tests/support/upgrade_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::change_file;
using testing::UpgradeFolder;
using upgrades::CheckedCommit;
using upgrades::ContentCheck;
using upgrades::VerifiedContents;

void online_copy(const QString& from, const QString& to) {
  Connection source = connect(from, true);
  Connection target = connect(to);
  copy_database(source, target);
}

// Whether `check` still has to run on the content of `path`.
bool runs_again(VerifiedContents& verified, const QString& path, ContentCheck check) {
  bool ran = false;
  verified.check_once(path, check, [&ran] { ran = true; });
  return ran;
}

// An online copy gets a schema cookie and change counters of its own and every other byte
// of its source: it is the same content. A changed row, a changed version or a journal
// beside the file (whose pages the bytes do not show) is not.
TEST(VerifiedContents, AnOnlineCopyHasTheKeyOfItsSourceAndAnyChangeGivesAnother) {
  UpgradeFolder folder;
  const QString path = small_school(folder, 26);
  const QString copy = folder.file(QStringLiteral("copy.zorvek"));
  online_copy(path, copy);
  ASSERT_NE(testing::bytes_of(path), testing::bytes_of(copy));
  const QString key = VerifiedContents::key_of(path);
  ASSERT_FALSE(key.isEmpty());
  EXPECT_EQ(VerifiedContents::key_of(copy), key);

  const struct {
    const char* change;
    std::function<void(const QString&)> apply;
  } changes[] = {
      {"row", [](const QString& file) { change_file(file, {"UPDATE teachers SET name = name || '.'"}); }},
      {"version", [](const QString& file) { change_file(file, {"PRAGMA user_version = 25"}); }},
      {"journal",
       [](const QString& file) {
         QFile journal(file + QStringLiteral("-journal"));
         ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
       }},
  };
  for (const auto& item : changes) {
    const QString changed = folder.file(QString::fromLatin1(item.change));
    online_copy(path, changed);
    item.apply(changed);
    EXPECT_NE(VerifiedContents::key_of(changed), key) << item.change;
  }
}

// A commit whose transaction checked its own result lets the next validation skip that
// check, unless another connection wrote the file before the verdict was taken over.
TEST(CheckedCommit, ThePassOfTheTransactionCarriesOverOnlyWhenNoOtherWriterCameBetween) {
  for (const bool other_writer : {false, true}) {
    UpgradeFolder folder;
    const QString path = small_school(folder, 26);
    const SQLiteProjectRepository repository;
    VerifiedContents verified;
    const upgrades::UpgradeContext context{
        .repository = &repository, .files = &FileOperations::standard(), .verified = &verified};

    Connection connection = connect(path);
    connection.execute("BEGIN IMMEDIATE");
    connection.execute("UPDATE teachers SET specialty = 'fizika'");
    const CheckedCommit checked(connection);
    connection.execute("COMMIT");
    if (other_writer) {
      change_file(path, {"UPDATE teachers SET name = name || '.'"});
    }
    checked.remember(connection, context, path);

    EXPECT_EQ(runs_again(verified, path, ContentCheck::IntegrityAndReferences), other_writer) << other_writer;
    EXPECT_TRUE(runs_again(verified, path, ContentCheck::MigrationLoad)) << other_writer;
    EXPECT_FALSE(connection.in_transaction());
  }
}

}  // namespace
}  // namespace zorvek
