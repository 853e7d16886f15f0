/*
 * Checks that solves sharing one allowance get as many workers as its free room pays for, where a
 * share holds its workers times its model size until it is destroyed. The first test reads the
 * granted count for a solve alone or beside a running one. The second blocks a taker on another
 * thread until the running share is reset, and the third ends the wait through the callback that
 * take() asks while there is no room.
 */
#include "application/planning/exact/solver_worker_allowance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace zorvek {
namespace {

constexpr std::chrono::milliseconds POLL{1};

TEST(SolverWorkerAllowance, ASolveGetsTheWorkersThatTheAllowanceLeavesBesideTheRunningOnes) {
  struct Case {
    const char* name;
    std::int64_t running_size;  // 0: nothing runs beside it
    int running_workers;
    int requested;
    std::int64_t size;
    int expected_workers;
  };
  // With 100'000 to share, 40'000 fits twice, so 4 asked become 2. Beside 2 × 30'000 the free
  // 40'000 pays for 4 workers of 10'000 or 2 of 20'000.
  const Case cases[] = {
      {"alone, a small model gets every worker it asks for", 0, 0, 4, 10'000, 4},
      {"alone, a large model gets what the allowance holds", 0, 0, 4, 40'000, 2},
      {"alone, a model larger than the allowance still gets one worker", 0, 0, 4, 250'000, 1},
      {"beside a running solve, the room that solve leaves", 30'000, 2, 4, 10'000, 4},
      {"beside a running solve, fewer workers where the room is short", 30'000, 2, 4, 20'000, 2},
  };
  for (const Case& c : cases) {
    SolverWorkerAllowance allowance(100'000);
    const std::optional<SolverWorkerAllowance::Share> running =
        c.running_size > 0 ? allowance.take(c.running_workers, c.running_size, {}, POLL) : std::nullopt;
    // The callback ends a wait at once, so a case that finds no room fails the assertion below
    // instead of hanging.
    const std::optional<SolverWorkerAllowance::Share> share =
        allowance.take(c.requested, c.size, [] { return true; }, POLL);
    ASSERT_TRUE(share) << c.name;
    EXPECT_EQ(share->workers(), c.expected_workers) << c.name;
  }
}

TEST(SolverWorkerAllowance, ASolveWithoutRoomWaitsUntilTheRunningOneGivesItsShareBack) {
  SolverWorkerAllowance allowance(100'000);
  std::optional<SolverWorkerAllowance::Share> running = allowance.take(2, 40'000, {}, POLL);
  ASSERT_TRUE(running);
  ASSERT_EQ(allowance.held(), 80'000);
  std::atomic<bool> asked{false};
  std::future<std::optional<int>> waiting = std::async(std::launch::async, [&]() -> std::optional<int> {
    const std::optional<SolverWorkerAllowance::Share> share = allowance.take(4, 40'000, [&] {
      asked = true;
      return false;
    }, POLL);
    if (!share) return std::nullopt;
    return share->workers();
  });
  while (!asked) std::this_thread::yield();
  // The callback has been asked, so the taker found no room: 20'000 is free and one worker of its
  // model needs 40'000.
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  running.reset();
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 2);
  // The taker's share died with its lambda, so both shares are back by now.
  EXPECT_EQ(allowance.held(), 0);
}

TEST(SolverWorkerAllowance, AWaitingSolveGivesUpWhenItsRunEndsAndTakesNothing) {
  SolverWorkerAllowance allowance(100'000);
  const std::optional<SolverWorkerAllowance::Share> running = allowance.take(1, 90'000, {}, POLL);
  ASSERT_TRUE(running);
  int asked = 0;
  // 10'000 is free and 20'000 is needed, so the wait lasts until the third question is answered
  // with true.
  const std::optional<SolverWorkerAllowance::Share> share =
      allowance.take(1, 20'000, [&] { return ++asked == 3; }, POLL);
  EXPECT_FALSE(share);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(allowance.held(), 90'000);
}

}  // namespace
}  // namespace zorvek
