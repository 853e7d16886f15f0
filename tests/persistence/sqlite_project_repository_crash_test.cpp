// A process killed in the middle of writing a project file: afterwards the file must load,
// holding either the content before or the content after the interrupted write.
#include "persistence/sqlite_project_repository.h"

#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/support/aggregate_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvek {
namespace {

class RepositoryCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first = testing::rich_project();
    first.metadata.notes = QStringLiteral("első");
    second = first;
    second.metadata.notes = QStringLiteral("második");
    second.placements.clear();
    path = folder.filePath("Iskola.zorvek");
    repository.create(path, first);
  }

  // Starts a child that writes the two versions in turn until it is killed. Before each
  // write it sends one byte through progress_, so that the parent can time its kills by the
  // writer's real pace, which varies a lot with the machine's load.
  pid_t start_writer(bool atomic_create) {
    if (pipe(progress_) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
      close(progress_[0]);
      try {
        for (int round = 0;; ++round) {
          const char mark = 'w';
          if (write(progress_[1], &mark, 1) != 1) break;
          const ProjectAggregate& version = round % 2 == 0 ? second : first;
          if (atomic_create) {
            repository.create(path, version);
          } else {
            repository.save(path, version);
          }
        }
      } catch (...) {
      }
      _exit(1);
    }
    close(progress_[1]);
    return child;
  }

  // Waits until the writer begins its second write, then kills it the given fraction of one
  // write's duration later.
  void kill_writer_within_a_write(pid_t child, double fraction) {
    using Clock = std::chrono::steady_clock;
    wait_for_progress();
    const Clock::time_point first_write = Clock::now();
    wait_for_progress();
    const Clock::duration one_write = Clock::now() - first_write;
    std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(one_write * fraction));
    stop_writer(child);
  }

  // Waits until the writer's second write opens its transaction, which shows as the journal
  // beside the file, and kills it the given fraction of that transaction's length later, timed
  // from the first write's transaction. Timing from the whole write misses the transaction when
  // the checks before it grow slower than the transaction, as under a sanitizer in a busy suite.
  void kill_writer_within_a_transaction(pid_t child, double fraction) {
    using Clock = std::chrono::steady_clock;
    wait_for_progress();
    const Clock::time_point opened = wait_for_journal(true);
    const Clock::duration transaction = wait_for_journal(false) - opened;
    wait_for_progress();
    wait_for_journal(true);
    std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(transaction * fraction));
    stop_writer(child);
  }

  // Polls for the journal to appear or to go; returns when it did, or after a minute, when the
  // writer must have stopped.
  std::chrono::steady_clock::time_point wait_for_journal(bool present) const {
    const QString journal = path + QStringLiteral("-journal");
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (QFile::exists(journal) != present) {
      if (std::chrono::steady_clock::now() > give_up) {
        ADD_FAILURE() << "the writer's journal never " << (present ? "appeared" : "went");
        break;
      }
      std::this_thread::yield();
    }
    return std::chrono::steady_clock::now();
  }

  void kill_writer_after(pid_t child, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    stop_writer(child);
  }

  void wait_for_progress() {
    char mark = 0;
    ASSERT_EQ(read(progress_[0], &mark, 1), 1) << "the writer stopped before it was killed";
  }

  void stop_writer(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(progress_[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
  }

  // Whether the killed writer left a hot journal, which a plain read-only connection
  // refuses to read past.
  bool left_hot_journal() const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &statement, nullptr);
    if (statement) sqlite3_step(statement);
    const bool hot = sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return hot;
  }

  void expect_whole_file() {
    const ProjectAggregate loaded = repository.load(path);
    EXPECT_TRUE(loaded == read_back_shape(first) || loaded == read_back_shape(second));
  }

  QTemporaryDir folder;
  QString path;
  SQLiteProjectRepository repository;
  ProjectAggregate first;
  ProjectAggregate second;
  int progress_[2] = {-1, -1};
};

TEST_F(RepositoryCrashTest, KilledInTheMiddleOfSaveLeavesALoadableFile) {
  int interrupted_transactions = 0;
  for (int attempt = 0; attempt < 40 && interrupted_transactions < 3; ++attempt) {
    const pid_t child = start_writer(false);
    // Every other kill lands anywhere in the whole write, most of them late, where the commit
    // is; the others land inside the transaction itself.
    const double fraction = ((attempt * 37) % 100) / 100.0;
    if (attempt % 2 == 0) {
      kill_writer_within_a_write(child, 0.3 + 0.7 * fraction);
    } else {
      kill_writer_within_a_transaction(child, fraction);
    }
    if (left_hot_journal()) ++interrupted_transactions;
    expect_whole_file();
  }
  // The kills must have hit committing transactions, or the test proved nothing.
  EXPECT_GE(interrupted_transactions, 1);
}

TEST_F(RepositoryCrashTest, KilledInTheMiddleOfCreateLeavesTheTargetWhole) {
  for (const int milliseconds : {5, 60, 150}) {
    const pid_t child = start_writer(true);
    kill_writer_after(child, std::chrono::milliseconds(milliseconds));
    expect_whole_file();
  }
}

}  // namespace
}  // namespace zorvek
