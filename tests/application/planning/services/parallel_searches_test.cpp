// Searches run side by side on a large school: the first to complete wins and the others stop,
// and without a complete plan the one that places the most wins. The searches here are plain
// functions, so the tests judge the race, not a planner, and assert no timing.

#include "application/planning/services/parallel_searches.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zorvek {
namespace {

// Works until the race stops it; the bound only ends a broken race instead of hanging the test.
bool waited_to_be_stopped(const SearchRace& race, int index) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!race.stops(index)) {
    // Returning false instead of asserting leaves the verdict to the caller, whose stored flag
    // then fails its own expectation.
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::yield();
  }
  return true;
}

// Each search places its count at once and ends: none completes.
std::vector<RacedSearch> placing(const std::vector<int>& counts) {
  std::vector<RacedSearch> searches;
  // The count is captured by value because these functions run after the loop variable is gone.
  // None of them calls claim_win, so the outcome rests on the returned counts alone.
  for (const int count : counts) searches.push_back([count](SearchRace&, int) { return count; });
  return searches;
}

TEST(ParallelSearchesTest, TheFirstToCompleteWinsAndEveryOtherSearchIsStopped) {
  // Atomics can be neither copied nor moved, so the vector gets its full size here. Each search
  // writes only the slot of its own index, and the test reads the slots after the race has
  // returned.
  std::vector<std::atomic<bool>> stopped(3);
  std::vector<RacedSearch> searches;
  for (int index = 0; index < 3; ++index) {
    searches.push_back([&stopped](SearchRace& race, int self) {
      if (self == 2) {
        EXPECT_TRUE(race.claim_win(self));
        EXPECT_FALSE(race.stops(self)) << "the winner goes on";
        return 10;
      }
      // The wait has to come before the claim below: a search that claimed at once could beat
      // search 2 and become the winner itself.
      stopped[static_cast<std::size_t>(self)] = waited_to_be_stopped(race, self);
      EXPECT_FALSE(race.claim_win(self)) << "a later complete plan does not win";
      return 99;  // more cards than the winner's, which no longer counts
    });
  }
  const SearchRaceOutcome outcome = run_search_race(searches, {});

  EXPECT_EQ(outcome.searches, 3);
  // The claim outranks the counts: search 2 wins with 10 against the 99 that the other two return.
  EXPECT_EQ(outcome.winner, 2);
  EXPECT_TRUE(stopped[0]);
  EXPECT_TRUE(stopped[1]);
}

TEST(ParallelSearchesTest, WithoutACompletePlanTheMostPlacedWinsAndTiesGoToThePrimary) {
  // A tie goes to the lowest index among the best, which is the primary only if it shares the top
  // count: 3, 8, 8 gives search 1, while 5, 5, 5 gives search 0.
  const struct {
    std::vector<int> placed;
    int winner;
  } cases[] = {{{4, 7, 6}, 1}, {{5, 5, 5}, 0}, {{3, 8, 8}, 1}, {{9}, 0}, {{2, 1, 3}, 2}};
  for (const auto& [placed, winner] : cases) {
    const SearchRaceOutcome outcome = run_search_race(placing(placed), {});
    EXPECT_EQ(outcome.winner, winner) << placed.size() << " searches, the first placing " << placed.front();
    EXPECT_EQ(outcome.searches, static_cast<int>(placed.size()));
  }
}

TEST(ParallelSearchesTest, AFailingSearchStopsTheOthersAndItsFaultReachesTheCaller) {
  std::vector<std::atomic<bool>> stopped(3);
  std::vector<RacedSearch> searches;
  for (int index = 0; index < 3; ++index) {
    searches.push_back([&stopped](SearchRace& race, int self) -> int {
      if (self == 1) throw std::runtime_error("search 1 failed");
      // Searches 0 and 2 never claim a win and nobody cancels, so only the failure of search 1 can
      // end their wait before its bound.
      stopped[static_cast<std::size_t>(self)] = waited_to_be_stopped(race, self);
      return 1;
    });
  }
  try {
    run_search_race(searches, {});
    ADD_FAILURE() << "the fault did not reach the caller";
  } catch (const std::runtime_error& fault) {
    EXPECT_STREQ(fault.what(), "search 1 failed");
  }
  EXPECT_TRUE(stopped[0]);
  EXPECT_TRUE(stopped[2]);
}

TEST(ParallelSearchesTest, CancellingTheRunStopsEverySearch) {
  std::atomic<bool> cancel{false};
  std::vector<std::atomic<bool>> stopped(3);
  std::vector<RacedSearch> searches;
  for (int index = 0; index < 3; ++index) {
    searches.push_back([&](SearchRace& race, int self) {
      // Search 0 may already have set the cancel flag when another search gets here, so this must
      // hold in either order: a cancelled search has not lost to a winner.
      EXPECT_FALSE(race.lost(self));
      if (self == 0) cancel = true;
      stopped[static_cast<std::size_t>(self)] = waited_to_be_stopped(race, self);
      // The index doubles as the placed count, 0, 1 and 2, which makes search 2 the expected
      // winner.
      return self;
    });
  }
  const SearchRaceOutcome outcome = run_search_race(searches, [&] { return cancel.load(); });

  for (const std::atomic<bool>& flag : stopped) EXPECT_TRUE(flag);
  EXPECT_EQ(outcome.winner, 2) << "nobody completed: the most placed";
}

TEST(ParallelSearchesTest, ThePrimaryReportsUntilASearchWinsAndThenOnlyTheWinner) {
  QStringList passed;
  // The counter fixes the order of the two searches: the other's early report, step 1, the
  // primary's report, step 2, then the claim. Without it, the list compared at the end would
  // depend on thread timing.
  std::atomic<int> step{0};
  const auto await = [&](int wanted) {
    while (step.load() < wanted) std::this_thread::yield();
  };
  const std::vector<RacedSearch> searches{
      [&](SearchRace& race, int self) {
        await(1);
        race.report(self, [&] { passed << QStringLiteral("primary before"); });
        // Moved on only after the report above; otherwise the other search could claim its win
        // first and the primary's report would be dropped.
        step = 2;
        while (!race.winner()) std::this_thread::yield();
        race.report(self, [&] { passed << QStringLiteral("primary after"); });
        return 0;
      },
      [&](SearchRace& race, int self) {
        // Nobody has won yet and this is not the primary, so the callback must not run.
        race.report(self, [&] { passed << QStringLiteral("other before"); });
        step = 1;
        await(2);
        EXPECT_TRUE(race.claim_win(self));
        race.report(self, [&] { passed << QStringLiteral("other after"); });
        return 0;
      }};
  run_search_race(searches, {});

  EXPECT_EQ(passed, (QStringList{"primary before", "other after"}));
}

TEST(ParallelSearchesTest, TheSearchesRunAreBoundedByTheCoresAndASmallFrontierRunsOne) {
  // The rows cover a frontier one below the minimum and one exactly at it, then two cores capping
  // three wanted searches at 2, a single core, and a request for 0 that still yields one search.
  const struct {
    int wanted, frontier, cores, expected;
  } cases[] = {{3, PARALLEL_SEARCH_MIN_FRONTIER - 1, 8, 1}, {3, PARALLEL_SEARCH_MIN_FRONTIER, 8, 3},
               {3, 2800, 2, 2}, {3, 2800, 1, 1}, {1, 2800, 8, 1}, {0, 2800, 8, 1}};
  for (const auto& [wanted, frontier, cores, expected] : cases) {
    EXPECT_EQ(parallel_search_count(wanted, frontier, cores), expected) << wanted << " " << frontier << " " << cores;
  }
}

}  // namespace
}  // namespace zorvek
