/*
 * Starts the splash as a real child process and follows it to its end. A child that shows itself
 * comes back as a handle, whose finish() has to leave the process ended; one that stays silent or
 * cannot start gives an empty optional.
 */
#include "tests/local_logging/log_test_support.h"
#include "ui/splash_process.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace zorvek {
namespace {

TEST(SplashProcessTest, AChildThatShowsIsHandedBackAndEndsAfterItsFade) {
  std::optional<SplashProcessHandle> handle = start_splash_process(QStringLiteral(ZORVEK_TEST_SPLASH_CHILD));
  ASSERT_TRUE(handle.has_value());
  EXPECT_EQ(handle->process().state(), QProcess::Running);
  handle->finish();
  EXPECT_EQ(handle->process().state(), QProcess::NotRunning);
  EXPECT_EQ(handle->process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(handle->process().exitCode(), 0);
}

TEST(SplashProcessTest, AChildThatDoesNotShowInTimeIsStoppedAndNothingIsReturned) {
  QTemporaryDir folder;
  const QString pid_file = folder.filePath(QStringLiteral("pid"));
  const testing::ScopedEnvironment silent("ZORVEK_TEST_SILENT_CHILD", pid_file.toLocal8Bit());
  EXPECT_FALSE(start_splash_process(QStringLiteral(ZORVEK_TEST_SPLASH_CHILD), 0.5).has_value());
  const qint64 pid = testing::read_text(pid_file).toLongLong();
  // A missing or empty file reads as 0, and kill() with pid 0 would address the test's own process
  // group and succeed.
  ASSERT_GT(pid, 0);
  // Signal 0 delivers nothing and only asks whether the process exists.
  EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "the silent child is still alive";
}

TEST(SplashProcessTest, AProgramThatCannotStartGivesNothing) {
  EXPECT_FALSE(start_splash_process(QStringLiteral("/nincs/ilyen/program"), 0.5).has_value());
}

}  // namespace
}  // namespace zorvek
