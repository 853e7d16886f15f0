/*
 * Drives PlanningProcessRuntime against a real child executable whose arguments select how it
 * behaves: silent, exiting, flooding, ignoring a cancel and so on. Each runtime test connects a
 * Recorded to the runtime before it starts a run, then pumps the event loop with wait_until, or
 * calls poll() itself where the timer interval is set very long, until a terminal outcome is
 * recorded. Several tests end by requiring that this process has no child left; that check sees
 * every child of the process, so one left behind by an earlier test would fail a later one.
 */
#include "application/planning/process/runtime.h"

#include "application/planning/process/protocol.h"
#include "tests/editing_session/planning_process/child_processes.h"
#include "tests/support/sample_project.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <variant>
#include <vector>

namespace zorvek {
namespace {

using testing::living_children;
using testing::running_children;
using testing::wait_until;

// Seconds on the monotonic clock, which processes on one machine share, so a time logged by the
// child can be subtracted from one taken here. A reading of 12 s and 500'000'000 ns gives 12.5.
double monotonic_s() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Everything the runtime signalled, with the monotonic time of each terminal outcome.
struct Recorded {
  // The lambdas hold this object's address, so it must stay where it was built for as long as the
  // runtime can signal. Connect it before start(), which already signals a first progress.
  explicit Recorded(PlanningProcessRuntime& runtime) {
    QObject::connect(&runtime, &PlanningProcessRuntime::progress, [this](int, PlanningMode, int done, int, const QString& stage) {
      progress.push_back({done, stage});
    });
    QObject::connect(&runtime, &PlanningProcessRuntime::completed,
                     [this](int generation, PlanningMode, const PlanningRunResult& result) {
                       terminal.push_back(QStringLiteral("completed %1").arg(generation));
                       results.push_back(result);
                       ended_at = monotonic_s();
                     });
    QObject::connect(&runtime, &PlanningProcessRuntime::failed, [this](int generation, const QString& message) {
      terminal.push_back(QStringLiteral("failed %1: %2").arg(generation).arg(message));
      ended_at = monotonic_s();
    });
    QObject::connect(&runtime, &PlanningProcessRuntime::cancelled, [this](int generation) {
      terminal.push_back(QStringLiteral("cancelled %1").arg(generation));
      ended_at = monotonic_s();
    });
  }
  // Pairs of the done count and the stage text; the first entry comes from start() itself, not
  // from the child.
  std::vector<std::pair<int, QString>> progress;
  QStringList terminal;
  std::vector<PlanningRunResult> results;
  // Stays 0.0 until a terminal signal arrives; a second one would overwrite it, so the tests
  // compare the whole terminal list first.
  double ended_at = 0.0;
};

// Built once and shared, so the fingerprint a child returns can be compared with the very snapshot
// that was sent.
const PlanningSnapshot& small_snapshot() {
  static const PlanningSnapshot snapshot = build_planning_snapshot(
      sample::sample_project({.classes = 1, .cards_per_class = 2, .teachers = 1, .rooms = 1}),
      make_planning_scope({.whole_project = true}), PlanningViewContext{});
  return snapshot;
}

// The first argument names the behaviour and the rest belong to it, as in {"exit", "3"}.
PlanningProcessTarget child(const QStringList& behaviour) {
  return {.program = QStringLiteral(ZORVEK_TEST_PLANNING_CHILD), .arguments = behaviour};
}

PlanningCancelSignal start(PlanningProcessRuntime& runtime, int generation, PlanningMode mode = PlanningMode::Placement,
                           const SearchBudget& budget = SearchBudget::quick()) {
  return runtime.start(generation, mode, small_snapshot(), {}, {.budget = budget});
}

TEST(PlanningProcessRuntimeTest, StartSaysSoAtOnceAndRefusesASecondRunWhileCancelOnlyMatchesTheActiveGeneration) {
  PlanningProcessRuntime runtime(nullptr, child({"silent"}));
  Recorded recorded(runtime);
  EXPECT_FALSE(runtime.cancel()) << "no run is active";
  start(runtime, 4);
  // No event loop has run since start(), so this progress was signalled from within the call.
  // Later tests count it as the 1u in their totals.
  ASSERT_EQ(recorded.progress.size(), 1u);
  EXPECT_EQ(recorded.progress.front(), (std::pair<int, QString>{0, QStringLiteral("Tervezőfolyamat indítása…")}));
  EXPECT_TRUE(runtime.has_active_workers());
  EXPECT_EQ(runtime.active_generation(), 4);
  // The refusal is an exception, and it must leave generation 4 active and untouched.
  try {
    start(runtime, 5);
    ADD_FAILURE() << "a second run started";
  } catch (const ZorvekError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Már fut automatikus tervezési folyamat."));
  }
  EXPECT_EQ(runtime.active_generation(), 4);
  EXPECT_FALSE(runtime.cancel(5));
  EXPECT_TRUE(recorded.terminal.isEmpty());
  EXPECT_TRUE(runtime.shutdown(200));
  EXPECT_TRUE(recorded.terminal.isEmpty()) << "shutdown signals nothing";
  // Checked without waiting: when shutdown() returns true, the child must already be reaped, not
  // merely told to stop.
  EXPECT_TRUE(living_children().empty());
}

TEST(PlanningProcessRuntimeTest, AChildEndingWithoutAWordFailsTheRunWithItsExitCode) {
  PlanningProcessRuntime runtime(nullptr, child({"exit", "3"}));
  Recorded recorded(runtime);
  start(runtime, 1);
  ASSERT_TRUE(wait_until([&] { return !recorded.terminal.isEmpty(); }));
  EXPECT_EQ(recorded.terminal, QStringList{"failed 1: A tervezőfolyamat váratlanul leállt (kód: 3)."});
  EXPECT_FALSE(runtime.has_active_workers());
  ASSERT_TRUE(wait_until([] { return living_children().empty(); }));
}

TEST(PlanningProcessRuntimeTest, AChildIgnoringCancellationGetsSigtermAfterTheGraceThenSigkillAndTheRunIsCancelled) {
  QTemporaryDir folder;
  const QString log = folder.filePath("sigterm");
  PlanningProcessRuntime runtime(nullptr, child({"ignore_cancel", log}));
  Recorded recorded(runtime);
  start(runtime, 2);
  // One report is from start(), the second from the child, so the child is known to be at work
  // before it is cancelled.
  ASSERT_TRUE(wait_until([&] { return recorded.progress.size() == 2; })) << "the child's own report";
  const double cancelled_at = monotonic_s();
  ASSERT_TRUE(runtime.cancel(2));
  ASSERT_TRUE(wait_until([&] { return !recorded.terminal.isEmpty(); }));
  EXPECT_EQ(recorded.terminal, QStringList{"cancelled 2"});
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The child logs nanoseconds; the division brings them to the seconds of monotonic_s().
  const double sigterm_at = file.readAll().toDouble() / 1e9;
  // With a cancel at 10.000, SIGTERM at 10.210 and the end at 10.265, the gaps are 0.210 and
  // 0.055, so both lower bounds hold and the total of 0.265 is far below 5.
  EXPECT_GE(sigterm_at - cancelled_at, 0.200) << "terminated within the grace";
  EXPECT_GE(recorded.ended_at - sigterm_at, 0.050) << "killed less than 50 ms after the terminate request";
  EXPECT_LT(recorded.ended_at - cancelled_at, 5.0) << "the kill follows the grace, not seconds later";
  ASSERT_TRUE(wait_until([] { return living_children().empty(); })) << "a child remains after the cancel";
}

TEST(PlanningProcessRuntimeTest, SeventyQueuedMessagesAreRead64InOneTickAndTheRestInTheNext) {
  // The timer stays out of the way; the ticks are the test's own.
  QTemporaryDir folder;
  const QString written = folder.filePath("written");
  PlanningProcessRuntime runtime(nullptr, child({"flood", "70", written}), 3'600'000);
  Recorded recorded(runtime);
  start(runtime, 3);
  ASSERT_TRUE(wait_until([&] { return QFile::exists(written); }, 60'000)) << "the child has written all seventy";
  // One tick takes at most 64 messages, so a talkative child cannot hold up the event loop. The
  // second tick takes the remaining 6, the last of which carries 69.
  runtime.poll();
  EXPECT_EQ(recorded.progress.size(), 1u + 64u);
  runtime.poll();
  ASSERT_EQ(recorded.progress.size(), 1u + 70u);
  EXPECT_EQ(recorded.progress.back().first, 69);
  runtime.cancel(3);
  // The condition polls by itself, because running the event loop alone would bring no tick in
  // time.
  ASSERT_TRUE(wait_until([&] {
    runtime.poll();
    return !recorded.terminal.isEmpty();
  }));
  EXPECT_EQ(recorded.terminal, QStringList{"cancelled 3"});
  EXPECT_EQ(recorded.progress.size(), 1u + 70u);
}

// The wait looks at running children, not living ones: an ended child stays in /proc as a zombie
// until it is reaped.
TEST(PlanningProcessRuntimeTest, AChildThatSendsItsResultAndEndsAtOnceHasCompleted) {
  PlanningProcessRuntime runtime(nullptr, child({"complete"}), 3'600'000);
  Recorded recorded(runtime);
  start(runtime, 6);
  // The child has sent its result and ended before the first tick looks at it.
  ASSERT_TRUE(wait_until([] { return running_children().empty(); }, 60'000)) << "the child has not ended";
  // This single tick finds both a queued result and a dead child. The result has to win, or a
  // finished run would be reported as an unexpected stop.
  runtime.poll();
  ASSERT_EQ(recorded.terminal, QStringList{"completed 6"});
  const auto* result = std::get_if<FeasibilityResult>(&recorded.results.front());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->message_hu, QStringLiteral("kész"));
  EXPECT_EQ(result->snapshot_fingerprint, small_snapshot().fingerprint);
}

TEST(PlanningProcessRuntimeTest, AMessageOfAnotherRunIsSkippedAndOneOfAnotherVersionFailsTheRun) {
  PlanningProcessRuntime runtime(nullptr, child({"foreign"}));
  Recorded recorded(runtime);
  start(runtime, 8);
  ASSERT_TRUE(wait_until([&] { return !recorded.terminal.isEmpty(); }));
  EXPECT_EQ(recorded.terminal, QStringList{"failed 8: Érvénytelen válasz érkezett a tervezőfolyamattól."});
  // The one entry is from start(); the foreign progress was dropped without ending the run, which
  // only the later invalid message did.
  EXPECT_EQ(recorded.progress.size(), 1u) << "the other generation's progress reached the page";
  ASSERT_TRUE(wait_until([] { return living_children().empty(); })) << "the retired child was not ended";
}

TEST(PlanningProcessRuntimeTest, APlacementChildThatNeverSpeaksIsStoppedAtTheHardLimitAndTheGrace) {
  PlanningProcessRuntime runtime(nullptr, child({"silent"}));
  Recorded recorded(runtime);
  const double started = monotonic_s();
  // The hard limit of 0.3 s plus the 0.2 s grace gives the lower bound of 0.5 s below. The run
  // ends as cancelled, not failed, although nobody called cancel().
  start(runtime, 9, PlanningMode::Placement, make_search_budget({.name = "kurta", .state_limit = 10, .max_cards = 10,
                                                     .soft_time_limit_s = 0.2, .hard_time_limit_s = 0.3}));
  ASSERT_TRUE(wait_until([&] { return !recorded.terminal.isEmpty(); }));
  EXPECT_EQ(recorded.terminal, QStringList{"cancelled 9"});
  EXPECT_GE(recorded.ended_at - started, 0.5);
  EXPECT_LT(recorded.ended_at - started, 10.0) << "stopped at the hard limit, not left running";
}

TEST(PlanningProcessRuntimeTest, AStartedChildMarkerOnAnyCommandLineEndsCleanlyWithoutItsDescriptors) {
  // Someone starts the program with the marker and numbers that are no channels of ours.
  const QByteArray command =
      QByteArray(ZORVEK_TEST_PLANNING_CHILD) + " real --zorvek-planning-child 0 1 2 </dev/null 2>/dev/null";
  // system() returns a wait status, from which WEXITSTATUS takes the exit code. Here the numbers
  // are the standard streams; the second command names descriptors that its command line does not
  // open.
  EXPECT_EQ(WEXITSTATUS(std::system(command.constData())), 2);
  const QByteArray closed = QByteArray(ZORVEK_TEST_PLANNING_CHILD) + " real --zorvek-planning-child 3 4 5 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(closed.constData())), 2);
}

}  // namespace
}  // namespace zorvek
