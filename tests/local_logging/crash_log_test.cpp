/*
 * Runs enable_crash_log against real files in temporary folders and reads back what it leaves
 * there. For the fault itself, a forked child enables the log, parks a second thread and raises
 * SIGSEGV, and the parent then inspects the file. The names of the two functions in which those
 * threads stop are searched for in the stacks, so they must stay in step with the patterns.
 */
#include "local_logging/crash_log.h"
#include "tests/local_logging/log_test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace zorvek {
namespace {

using testing::read_text;

QString crash_log_path(const QString& base) { return QDir(base).filePath(QStringLiteral("ZORVEK V2/logs/crash.log")); }

// A failed ASSERT returns from this helper only, not from the calling test. The file is closed on
// return, so its full size is on disk for the next step.
void write_file(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

[[gnu::noinline]] void wait_forever_in_worker() {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  // The predicate is constantly false, so a spurious wakeup cannot end the wait and remove this
  // frame from the stack.
  never.wait(lock, [] { return false; });
}

[[gnu::noinline]] void crash_with_segmentation_fault() {
  std::raise(SIGSEGV);
  std::abort();  // not reached; keeps the call from being the function's tail
}

[[noreturn]] void run_crashing_child(const QString& base) {
  // Exit codes 3 and 4 tell a log that could not be enabled from a fault that was survived; the
  // test fails on both, as it expects death by signal.
  if (!enable_crash_log(base)) std::_Exit(3);
  std::thread worker(wait_forever_in_worker);
  worker.detach();
  // Gives the worker time to reach its wait, so that its function appears in the dump.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  crash_with_segmentation_fault();
  std::_Exit(4);
}

TEST(CrashLogTest, ANativeFaultLeavesTheStacksOfAllThreads) {
  // Forked without a new program image, so that the child writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  QTemporaryDir base;
  EXPECT_EXIT(run_crashing_child(base.path()), ::testing::KilledBySignal(SIGSEGV), "");

  const QString text = read_text(crash_log_path(base.path()));
  const QStringList lines = text.split(QLatin1Char('\n'));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^--- ZORVEK Ridevuz 2\.2\.10 indítás \d{4}-\d\d-\d\d \d\d:\d\d:\d\d ---$)"))
                  .match(lines[0])
                  .hasMatch())
      << lines[0].toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Fatal signal SIGSEGV"))) << text.toStdString();
  // Two headings, for the main thread and the worker, of which only one may be marked as crashed.
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral(R"(\nThread \d+ ")"))), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("(crashed)")), 1);
  // Function, source file and line of the frames of both threads.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(crash_with_segmentation_fault.* at .*crash_log_test\.cpp:\d+)"))
                  .match(text)
                  .hasMatch())
      << text.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(wait_forever_in_worker.* at .*crash_log_test\.cpp:\d+)"))
                  .match(text)
                  .hasMatch())
      << text.toStdString();
}

TEST(CrashLogTest, EachStartAppendsOneHeaderLine) {
  QTemporaryDir base;
  ASSERT_TRUE(enable_crash_log(base.path()));
  ASSERT_TRUE(enable_crash_log(base.path()));
  EXPECT_EQ(read_text(crash_log_path(base.path())).count(QStringLiteral("--- ZORVEK Ridevuz 2.2.10 indítás ")), 2);
}

TEST(CrashLogTest, OnlyALogOverTheLimitIsMovedAside) {
  struct Case {
    qsizetype size;
    bool moved;
  };
  // The limit is inclusive: exactly 1,000,000 bytes stay in place, and one byte more is moved.
  for (const Case test : {Case{1'000'000, false}, Case{1'000'001, true}}) {
    QTemporaryDir base;
    const QString path = crash_log_path(base.path());
    write_file(path, QByteArray(test.size, 'x'));
    ASSERT_EQ(enable_crash_log(base.path()), path);

    const QString aside = QDir(QFileInfo(path).path()).filePath(QStringLiteral("crash.log.1"));
    EXPECT_EQ(QFileInfo::exists(aside), test.moved) << test.size;
    if (test.moved) {
      EXPECT_EQ(QFileInfo(aside).size(), test.size);
      EXPECT_TRUE(read_text(path).startsWith(QStringLiteral("--- ZORVEK Ridevuz")));
    } else {
      // The old content stays at the front and the new header makes the file longer.
      EXPECT_GT(QFileInfo(path).size(), test.size);
      EXPECT_TRUE(read_text(path).startsWith(QStringLiteral("xxx")));
    }
  }
}

TEST(CrashLogTest, TheHomeFolderOfAnEarlierDumpIsHiddenBeforeTheSizeCheck) {
  QTemporaryDir base;
  const QString home = base.filePath(QStringLiteral("felhasznalok/kovacs_bela_tanarur"));
  const testing::ScopedEnvironment home_variable("HOME", home.toLocal8Bit());
  const QByteArray dump = ("  #0 0x1 in main at " + home + "/src/main.cpp:3\n").toUtf8();
  // Over the limit as written, within it once the home folder gives way to the shorter text.
  const QString path = crash_log_path(base.path());
  // The padding brings the file to 1,000,001 bytes, one over the limit. The replacement has 13
  // characters and the home path more than 32, so the file then fits and must not be moved.
  write_file(path, QByteArray(1'000'000 - dump.size() + 1, 'x') + dump);
  ASSERT_TRUE(enable_crash_log(base.path()));

  const QString text = read_text(path);
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".1")));
  EXPECT_FALSE(text.contains(home));
  EXPECT_TRUE(text.contains(QStringLiteral("in main at %USERPROFILE%/src/main.cpp:3\n--- ZORVEK Ridevuz")));
}

TEST(CrashLogTest, AnUnusableFolderGivesNoCrashLog) {
  QTemporaryDir base;
  const QString blocker = base.filePath(QStringLiteral("fájl"));
  write_file(blocker, "x");
  // A regular file stands where the base folder should be, so no log folder can be created below
  // it.
  EXPECT_FALSE(enable_crash_log(blocker).has_value());
}

}  // namespace
}  // namespace zorvek
