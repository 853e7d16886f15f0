/*
 * Runs real watchers on stub callbacks and checks how a watch ends: by cancellation, by the hard
 * limit, or by the destructor while progress is being reported. Each test spins until the watcher
 * has acted, then joins it before reading what the callbacks counted or stored.
 */
#include "application/planning/exact/global_solve_watcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zorvek {
namespace {

TEST(GlobalSolveWatcher, ACancellationStopsTheSearchOnceAndTheWatcherIsJoined) {
  std::atomic<bool> cancelled{false};
  std::atomic<int> stops{0};
  // The callbacks hold references to both atomics, so these are declared first and outlive the
  // watcher.
  GlobalSolveWatcher watcher({.is_cancelled = [&] { return cancelled.load(); },
                              .stop_search = [&] { ++stops; },
                              .poll = std::chrono::milliseconds(1)});
  cancelled = true;
  while (!watcher.saw_cancellation()) std::this_thread::yield();
  watcher.finish();
  watcher.finish();  // a second call does nothing
  // `cancelled` stays true, so a stop on each poll would count higher than 1.
  EXPECT_EQ(stops.load(), 1);
  EXPECT_FALSE(watcher.saw_hard_stop());
}

TEST(GlobalSolveWatcher, ProgressReportsGoThroughTheGuardAndEndWithTheWatch) {
  std::vector<std::pair<int, QString>> reports;  // written only under the guard
  GuardedProgress progress([&](int done, int total, const QString& stage) {
    EXPECT_EQ(done, 0);
    reports.emplace_back(total, stage);
  });
  std::atomic<bool> reported{false};
  {
    GlobalSolveWatcher watcher({.stop_search = [] {},
                                .progress = &progress,
                                .progress_text = [&](int seconds) {
                                  // Set while the text is still being built, before the report can
                                  // be stored; `reports` is therefore read only after the join.
                                  reported = true;
                                  return QString::number(seconds);
                                },
                                .total = 60,
                                .poll = std::chrono::milliseconds(1),
                                .report_interval = std::chrono::milliseconds(5)});
    while (!reported) std::this_thread::yield();
  }  // the destructor joins
  const std::size_t after_join = reports.size();
  ASSERT_GE(after_join, 1u);
  EXPECT_EQ(reports.front().first, 60);
  // The first report is due after 5 ms, which is 0 whole seconds, yet the text must be "1".
  EXPECT_EQ(reports.front().second, "1");  // never below one second
  // Four report intervals of 5 ms: a watch still running would add entries.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(reports.size(), after_join);
}

TEST(GlobalSolveWatcher, TheHardLimitStopsTheSearchWithoutCountingAsCancellation) {
  std::atomic<int> stops{0};
  GlobalSolveWatcher watcher({.is_cancelled = [] { return false; },
                              .hard_stop = [] { return true; },
                              .stop_search = [&] { ++stops; },
                              .poll = std::chrono::milliseconds(1)});
  while (!watcher.saw_hard_stop()) std::this_thread::yield();
  watcher.finish();
  EXPECT_EQ(stops.load(), 1);
  EXPECT_FALSE(watcher.saw_cancellation());
}

}  // namespace
}  // namespace zorvek
