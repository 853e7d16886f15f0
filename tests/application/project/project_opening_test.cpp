/*
 * Drives open_with_upgrade against real files in a scratch folder and checks what it asks, writes
 * and returns. The fixture's open passes two callbacks, one answering for the upgrade and one for
 * leaving the open project, and both leave their trace in fixture members. A test prepares a file,
 * calls open, then compares the result, the bytes on disk and the recorded questions. Those
 * records add up over all calls within one test, because GoogleTest builds a fresh fixture per
 * test and nothing resets them in between.
 */
#include "application/project/project_opening.h"

#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "persistence/current_schema_version.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/persistence/forwarding_repository.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/upgrade_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// The project files as the service reads them, each read counted: the seam through which an
// open reaches the file.
class CountingRepository final : public testing::ForwardingRepository {
 public:
  StampedProject load_stamped(const QString& path) const override {
    ++reads;
    return ForwardingRepository::load_stamped(path);
  }
  StampedProject load_replacing_unstorable_text(const QString& path) const override {
    ++reads;
    return ForwardingRepository::load_replacing_unstorable_text(path);
  }
  // Asking for the version counts as a read too, so a separate version check ahead of a load would
  // show up as a second read.
  int schema_version(const QString& path) const override {
    ++reads;
    return ForwardingRepository::schema_version(path);
  }

  // Mutable because the overridden readers are const.
  mutable int reads = 0;
};

class ProjectOpeningTest : public ::testing::Test {
 protected:
  QString file(const QString& name) const { return folder.filePath(name); }
  // Opens through the service, recording every question asked and answering `agree`.
  // The open project's unsaved-changes question is answered `leave`; the file's bytes at the
  // moment it is asked are kept.
  UpgradingOpen open(const QString& path, bool agree, bool leave = true) {
    return open_with_upgrade(service, path,
                             {.upgrade =
                                  [this, agree](int version) {
                                    asked.push_back(version);
                                    return agree;
                                  },
                              .leave_open_project =
                                  [this, path, leave] {
                                    ++leave_questions;
                                    // The bytes are taken inside the callback: a comparison after
                                    // open has returned could not tell a write before the question
                                    // from one after it.
                                    bytes_when_leaving = testing::file_bytes(path);
                                    return leave;
                                  }});
  }

  // Members are built in this order and the service's initializer uses both the folder and the
  // repository, so these must stay above it.
  QTemporaryDir folder;
  std::shared_ptr<CountingRepository> repository = std::make_shared<CountingRepository>();
  // The tests check versions on disk through this second repository, which leaves the count in
  // `repository` alone.
  SQLiteProjectRepository upgrader;
  // Starts with the rich project in memory and no file behind it; that is the open project the
  // leave question is about.
  ProjectService service{repository, std::make_shared<RecoveryStore>(repository, folder.filePath("recovery")),
                         testing::rich_project()};
  std::vector<int> asked;
  int leave_questions = 0;
  QByteArray bytes_when_leaving;
};

TEST_F(ProjectOpeningTest, ACurrentFileIsReadOnceAndNobodyIsAsked) {
  const QString path = file(QStringLiteral("iskola.zorvek"));
  SQLiteProjectRepository().create(path, testing::rich_project());
  // The answer is no, so an upgrade wrongly thought necessary would end without a prepared
  // project.
  const UpgradingOpen opened = open(path, false);
  ASSERT_TRUE(opened.prepared);
  EXPECT_EQ(opened.upgrade, UpgradeOutcome::NotNeeded);
  EXPECT_EQ(opened.prepared->project.project().metadata.id, testing::rich_project().metadata.id);
  // One read must yield both the version and the project. A schema_version call followed by
  // load_stamped would give 2.
  EXPECT_EQ(repository->reads, 1);
  EXPECT_TRUE(asked.empty());
}

TEST_F(ProjectOpeningTest, AnOlderFileIsUpgradedBehindItsBackupOnlyWithConsent) {
  const QString path = file(QStringLiteral("regi.zorvek"));
  testing::write_small_school(path, 26);
  const QByteArray before = testing::file_bytes(path);

  const UpgradingOpen declined = open(path, false);
  EXPECT_EQ(declined.upgrade, UpgradeOutcome::Declined);
  EXPECT_EQ(declined.older_version, 26);
  EXPECT_FALSE(declined.prepared);
  // Declining leaves the file byte for byte as it was, and the next check shows that no backup is
  // left behind either.
  EXPECT_EQ(testing::file_bytes(path), before);
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".pre-schema27-backup")));

  const UpgradingOpen upgraded = open(path, true);
  EXPECT_EQ(upgraded.upgrade, UpgradeOutcome::Upgraded);
  ASSERT_TRUE(upgraded.prepared);
  EXPECT_EQ(upgraded.prepared->project.project().metadata.id, QString::fromLatin1(testing::SMALL_SCHOOL_PROJECT_ID));
  EXPECT_EQ(upgrader.schema_version(path), CURRENT_SCHEMA_VERSION);
  // The backup still carries version 26 while the file at the old path has moved to the current
  // one.
  EXPECT_EQ(upgrader.schema_version(path + QStringLiteral(".pre-schema27-backup")), 26);
  // One entry for each open: the earlier refusal is not remembered, so the second call asks again.
  EXPECT_EQ(asked, (std::vector<int>{26, 26}));
  // Nothing was opened until the service was told to open what was read.
  EXPECT_FALSE(service.is_file_backed());
}

TEST_F(ProjectOpeningTest, AFailedUpgradeIsReportedWithItsCauseAndOpensNothing) {
  const QString path = file(QStringLiteral("serult.zorvek"));
  testing::write_small_school(path, 26);
  {
    // The inner scope ends this connection before the service opens the same file.
    Connection connection = connect(path, false);
    // Dropping a table does not touch the version stamp. The file still passes for an ordinary
    // version 26 project, so the trouble only appears once the upgrade is running.
    connection.execute("DROP TABLE lesson_cards");
  }
  const UpgradingOpen failed = open(path, true);
  // A failed upgrade comes back as a result with its cause attached, unlike the refused files of
  // the next test, which throw ProjectFileError.
  EXPECT_EQ(failed.upgrade, UpgradeOutcome::Failed);
  EXPECT_EQ(failed.older_version, 26);
  EXPECT_TRUE(failed.upgrade_failure);
  EXPECT_FALSE(failed.prepared);
}

TEST_F(ProjectOpeningTest, FilesNoUpgradeCanOpenAreRefusedBeforeAnyQuestion) {
  struct Case {
    const char* name;
    int version;  // -1: not a database at all, -2: no file
    const char* message;
  };
  // The first text spells out 28 while its version is computed from CURRENT_SCHEMA_VERSION, so
  // raising that constant means changing the text as well. Version 0 is what SQLite reports for a
  // database whose user_version was never set.
  const Case cases[] = {
      {"ujabb.zorvek", CURRENT_SCHEMA_VERSION + 1, "Nem támogatott ZORVEK projektverzió: 28."},
      {"sqlite.zorvek", 0, "A fájl nem ZORVEK Ridevuz projekt."},
      {"szoveg.zorvek", -1, "A kiválasztott fájl nem olvasható SQLite projektként."},
      {"hianyzo.zorvek", -2, "A projektfájl nem található."},
  };
  for (const Case& c : cases) {
    const QString path = file(QString::fromLatin1(c.name));
    if (c.version >= 0) {
      Connection connection = connect(path, false);
      // Gives the file real database content but none of a project's tables.
      connection.execute("CREATE TABLE t (x)");
      connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(c.version).toUtf8().constData());
    } else if (c.version == -1) {
      QFile text(path);
      ASSERT_TRUE(text.open(QIODevice::WriteOnly));
      // These bytes lack the header that SQLite expects at the start of a database. The QFile is
      // closed at the end of this block, before the service reads the path.
      text.write(QByteArray(4096, 'x'));
    }
    // Consent is given in advance, so a refusal here cannot come from a declined upgrade.
    EXPECT_EQ(testing::message_of<ProjectFileError>([&] { open(path, true); }), QString::fromUtf8(c.message))
        << c.name;
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".pre-schema27-backup"))) << c.name;
  }
  EXPECT_TRUE(asked.empty());
}

TEST_F(ProjectOpeningTest, TheOpenProjectsUnsavedChangesAreSettledBeforeAnOlderFileIsWritten) {
  const QString path = file(QStringLiteral("regi.zorvek"));
  testing::write_small_school(path, 26);
  const QByteArray before = testing::file_bytes(path);
  // Marks the open project as changed, without which the leave question would not come up at all.
  service.mark_domain_changed();

  // A declined upgrade writes nothing, so the open project is not asked about.
  EXPECT_EQ(open(path, false).upgrade, UpgradeOutcome::Declined);
  EXPECT_EQ(leave_questions, 0);

  // Agrees to the upgrade but not to leaving the open project. That second answer alone must stop
  // the open before the file or a backup is written.
  const UpgradingOpen kept = open(path, true, false);
  EXPECT_TRUE(kept.kept_open_project);
  EXPECT_FALSE(kept.prepared);
  EXPECT_EQ(testing::file_bytes(path), before);
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".pre-schema27-backup")));

  const UpgradingOpen upgraded = open(path, true, true);
  EXPECT_EQ(upgraded.upgrade, UpgradeOutcome::Upgraded);
  ASSERT_TRUE(upgraded.prepared);
  // Still the old bytes when the question was asked, although the same call went on to upgrade the
  // file.
  EXPECT_EQ(bytes_when_leaving, before);
  EXPECT_EQ(upgrader.schema_version(path), CURRENT_SCHEMA_VERSION);
  // The changes were given up, not saved: the open project's recovery snapshot is to go.
  EXPECT_EQ(upgraded.abandoned_project_id, testing::rich_project().metadata.id);
  // Only the two opens that agreed to the upgrade reached this question; the declined one added
  // nothing.
  EXPECT_EQ(leave_questions, 2);
}

TEST_F(ProjectOpeningTest, AClearOpenProjectIsNotAskedAboutAndACurrentFileWaitsForTheAnswer) {
  const QString path = file(QStringLiteral("iskola.zorvek"));
  SQLiteProjectRepository().create(path, testing::rich_project());
  // A successful open only prepares the project. The service goes on holding its own, and that is
  // the one marked as changed below.
  ASSERT_TRUE(open(path, false).prepared);
  EXPECT_EQ(leave_questions, 0);
  service.mark_domain_changed();
  // The upgrade answer plays no part for a current file; the refusal to leave is what keeps the
  // open project.
  const UpgradingOpen kept = open(path, false, false);
  EXPECT_TRUE(kept.kept_open_project);
  EXPECT_FALSE(kept.prepared);
  EXPECT_EQ(leave_questions, 1);
}

}  // namespace
}  // namespace zorvek
