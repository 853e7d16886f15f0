/*
 * Points the logger at a temporary folder, writes records through unit_logger(), Qt's message
 * functions and log_failure, then reads the file back to check format, rotation, location and
 * redaction. The logging calls name no file: their output follows the latest
 * configure_local_logging call, so each test configures before it logs. That call gives the log's
 * path, or no value when the folder cannot be made.
 */
#include "domain/errors.h"
#include "local_logging/local_logging.h"
#include "local_logging/redaction.h"
#include "tests/local_logging/log_test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::read_lines;
using testing::read_text;
using testing::ScopedEnvironment;

// The shell's category, as local_logging/library_log.h gives it to a library.
Q_LOGGING_CATEGORY(shell_log, "zorvek_v2")

class LocalLoggingTest : public ::testing::Test {
 protected:
  // Spelled out by hand instead of asked of the logger, so that a changed folder layout fails the
  // tests.
  QString log_path(const QString& base) const {
    return QDir(base).filePath(QStringLiteral("ZORVEK V2/logs/zorvek_v2.log"));
  }

  QTemporaryDir base_;
};

TEST_F(LocalLoggingTest, WritesInfoAndAboveInTheLineFormatAndDropsDebug) {
  const auto path = configure_local_logging(base_.path());
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, log_path(base_.path()));

  unit_logger()->debug("nem látszik");
  unit_logger()->info("program indul");
  unit_logger(QStringLiteral("zorvek_v2.application.project_backup_store"))->warn("backup kihagyva");
  qWarning("Qt figyelmeztetés");
  qDebug("Qt részlet");

  const QStringList lines = read_lines(*path);
  // Five calls were made, and the two debug ones, one from each source, leave no line. The
  // assertion also guards the indexes 0 to 2 used below.
  ASSERT_EQ(lines.size(), 3) << read_text(*path).toStdString();
  // Matches a stamp such as "2025-10-01 09:00:00,123 ", with a comma before the milliseconds and
  // one blank after them.
  const QString stamp = QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} )");
  EXPECT_TRUE(QRegularExpression(stamp + QStringLiteral("INFO zorvek_v2 program indul$")).match(lines[0]).hasMatch())
      << lines[0].toStdString();
  EXPECT_TRUE(QRegularExpression(stamp + QStringLiteral("WARNING zorvek_v2.application.project_backup_store "
                                                        "backup kihagyva$"))
                  .match(lines[1])
                  .hasMatch())
      << lines[1].toStdString();
  // Messages from plain qWarning carry the program's own logger name, not Qt's "default" category.
  EXPECT_TRUE(QRegularExpression(stamp + QStringLiteral("WARNING zorvek_v2 Qt figyelmeztetés$")).match(lines[2]).hasMatch())
      << lines[2].toStdString();
}

TEST_F(LocalLoggingTest, ConfiguringAgainReplacesTheFileWriter) {
  ASSERT_TRUE(configure_local_logging(base_.path()));
  const auto path = configure_local_logging(base_.path());
  ASSERT_TRUE(path.has_value());
  unit_logger()->info("egyszer");
  // A first writer still attached would put the same record into the file twice and give 2 lines.
  EXPECT_EQ(read_lines(*path).size(), 1);
}

TEST_F(LocalLoggingTest, RotationKeepsTheLogAndFourNumberedFiles) {
  const auto path = configure_local_logging(base_.path(), 200, LOG_BACKUP_COUNT);
  ASSERT_TRUE(path.has_value());
  // A record takes about 53 bytes with its newline ("é" counts as two), so three make 159 and a
  // fourth would pass the limit of 200. Forty records therefore need 14 files, far more than are
  // kept, and the oldest must have been dropped.
  for (int record = 0; record < 40; ++record) unit_logger()->info("bejegyzés {}", record);

  const QDir logs(QFileInfo(*path).path());
  EXPECT_EQ(logs.entryList(QDir::Files, QDir::Name),
            (QStringList{"zorvek_v2.log", "zorvek_v2.log.1", "zorvek_v2.log.2", "zorvek_v2.log.3", "zorvek_v2.log.4"}));
  for (const QString& name : logs.entryList(QDir::Files)) {
    EXPECT_LT(QFileInfo(logs.filePath(name)).size(), 200) << name.toStdString();
  }
  // The newest record is in the current file, the one before it in the first numbered file.
  EXPECT_TRUE(read_text(*path).endsWith(QStringLiteral(" bejegyzés 39\n")));
  EXPECT_FALSE(read_text(*path + QStringLiteral(".1")).contains(QStringLiteral("bejegyzés 39")));

  // A line longer than the limit still lands whole, in a file of its own.
  const std::string long_message(300, 'x');
  unit_logger()->info("{}", long_message);
  // One line means that the file was rotated before the write, not after it: "bejegyzés 39" is no
  // longer beside the long message.
  EXPECT_EQ(read_lines(*path).size(), 1);
  EXPECT_TRUE(read_text(*path).contains(QString::fromStdString(long_message)));
}

TEST_F(LocalLoggingTest, WithoutLocalAppDataTheLogGoesBelowTheHomeFolder) {
  const ScopedEnvironment home("HOME", base_.path().toLocal8Bit());
  // A variable that is not set and one set to an empty value must both lead to the home folder.
  // Each pass has its own guard, which restores the variable before the next pass.
  for (const std::optional<QByteArray>& local : {std::optional<QByteArray>{}, std::optional<QByteArray>{""}}) {
    const ScopedEnvironment local_app_data("LOCALAPPDATA", local);
    const auto path = configure_local_logging();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, QDir(base_.path()).filePath(QStringLiteral("AppData/Local/ZORVEK V2/logs/zorvek_v2.log")));
  }
  const ScopedEnvironment local_app_data("LOCALAPPDATA", (base_.path() + QStringLiteral("/helyi")).toLocal8Bit());
  EXPECT_EQ(configure_local_logging(), log_path(base_.path() + QStringLiteral("/helyi")));
}

TEST_F(LocalLoggingTest, AFolderThatCannotBeMadeLeavesTheProgramRunningWithoutALog) {
  // A regular file stands where the base folder should be, so no folder can be created below it,
  // whatever the user's privileges.
  QFile blocker(base_.filePath(QStringLiteral("fájl")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  EXPECT_FALSE(configure_local_logging(blocker.fileName()).has_value());
  // Both ways of logging must stay usable after the failed setup; the records are simply lost.
  unit_logger()->info("elvész");
  qWarning("ez is elvész");
  EXPECT_FALSE(QFileInfo::exists(log_path(blocker.fileName())));
}

TEST_F(LocalLoggingTest, AFailureRecordIsRedactedOnEveryLine) {
  const auto path = configure_local_logging(base_.path());
  ASSERT_TRUE(path.has_value());
  const QString project_folder = base_.filePath(QStringLiteral("Projektek"));
  ASSERT_TRUE(QDir().mkpath(project_folder));
  register_private_path(project_folder);

  const QString file = project_folder + QStringLiteral("/iskola.zorvek");
  const auto cause = std::make_exception_ptr(std::runtime_error(("disk I/O error in " + file).toStdString()));
  // The path is in three texts: the message, the PersistenceError and its cause. Each must be
  // redacted, hence the count of 3 below.
  log_failure(shell_log(), QtCriticalMsg, QStringLiteral("Mentés sikertelen: %1").arg(file),
              std::make_exception_ptr(PersistenceError(QStringLiteral("Nem írható: %1").arg(file), cause)));

  const QString text = read_text(*path);
  EXPECT_FALSE(text.contains(base_.path())) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("<PROJEKTMAPPA>/iskola.zorvek")), 3) << text.toStdString();
  const QStringList lines = read_lines(*path);
  // The four lines are the message, the outer exception, the heading "Oka:" and the cause. Only
  // the first has a stamp and a level, so the others can be compared whole.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].contains(QStringLiteral(" ERROR zorvek_v2 Mentés sikertelen: ")));
  EXPECT_EQ(lines[1], QStringLiteral("zorvek::PersistenceError: Nem írható: <PROJEKTMAPPA>/iskola.zorvek"));
  EXPECT_EQ(lines[2], QStringLiteral("Oka:"));
  EXPECT_EQ(lines[3], QStringLiteral("std::runtime_error: disk I/O error in <PROJEKTMAPPA>/iskola.zorvek"));
}

}  // namespace
}  // namespace zorvek
