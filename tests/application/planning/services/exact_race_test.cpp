// The exact model's place in a stage's race: which runs it races in, on how many workers, what
// it asks the model for, and that its search waits out the heuristic search's first second
// unless the race is decided first.

#include "application/planning/services/exact_race.h"

#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/recursive_placement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace zorvek {
namespace {

// A row with `workers` set expects a racer with exactly that many workers. With RECURSIVE_SEARCHES
// + 1 cores the racer gets 1, and with RECURSIVE_SEARCHES cores there is no racer.
TEST(ExactRace, TheModelRacesALoneHeuristicSearchOnTheCoresItLeaves) {
  struct Case {
    const char* name;
    PlanningDepth depth;
    int frontier;
    int cores;
    // Empty means that no racer is made, not a racer with zero workers.
    std::optional<int> workers;
  };
  // The first five rows keep the depth and the frontier of 362, so only the core count decides
  // between them.
  const Case cases[] = {
      {"a quick run of a school one search plans alone", PlanningDepth::Quick, 362, 8, EXACT_RACE_MAX_WORKERS},
      {"a core beyond the recursive placements' leaves the model one", PlanningDepth::Quick, 362,
       RECURSIVE_SEARCHES + 1, 1},
      {"cores the recursive placements take leave it none", PlanningDepth::Quick, 362, RECURSIVE_SEARCHES,
       std::nullopt},
      {"two cores leave it none", PlanningDepth::Quick, 362, 2, std::nullopt},
      {"a lone core leaves it none", PlanningDepth::Quick, 362, 1, std::nullopt},
      {"a school that several heuristic searches race for", PlanningDepth::Normal, EXACT_RACE_MAX_FRONTIER, 8,
       std::nullopt},
      {"nothing to plan", PlanningDepth::Quick, 0, 8, std::nullopt},
      {"thorough starts from the model on a small frontier itself", PlanningDepth::Thorough, 200, 8, std::nullopt},
      {"but not on a larger one", PlanningDepth::Thorough, 300, 8, EXACT_RACE_MAX_WORKERS},
      {"very thorough starts from the model on any frontier", PlanningDepth::VeryThorough, 300, 8, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::optional<ExactRacer> racer =
        exact_racer_for(planning_depth_settings(depth_preset(test.depth)), test.frontier, test.cores);
    // This has to be an ASSERT: a racer where none is expected would make the check below
    // dereference an empty optional.
    ASSERT_EQ(racer.has_value(), test.workers.has_value());
    if (racer) {
      EXPECT_EQ(racer->workers(), *test.workers);
    }
  }
}

TEST(ExactRace, TheRacerAsksTheExactModelForTheFirstCompletePlanAndSearchesItOnlyWhenItsTurnComes) {
  const ExactRacer racer(3);
  PlannerStrategy strategy = planning_depth_settings(depth_preset(PlanningDepth::Quick)).strategy;
  PlannerOptions options;
  // The stop callback reads this flag after configure has returned, so the flag must outlive
  // `options`.
  std::atomic<bool> primary_ended{false};
  int turns_asked = 0;
  // The turn callback answers false at the first ask (1 > 1) and true at the second (2 > 1). The
  // checks below therefore fail if configure asks by itself or if the first answer is remembered.
  racer.configure(strategy, options, 7.5, primary_ended, [&] { return ++turns_asked > 1; });
  EXPECT_TRUE(strategy.global_construction);
  EXPECT_EQ(strategy.solver_workers, 3);
  EXPECT_TRUE(options.large_global_construction);
  EXPECT_TRUE(options.first_complete_global_construction) << "a small frontier would get the heavier partial model";
  EXPECT_EQ(options.global_construction_time_limit_s, 7.5);
  ASSERT_TRUE(options.before_global_search);
  EXPECT_FALSE(options.before_global_search());
  EXPECT_TRUE(options.before_global_search());
  EXPECT_FALSE(options.should_stop());
  primary_ended = true;
  EXPECT_TRUE(options.should_stop()) << "a primary search that ended on its own ends the racer";
  EXPECT_TRUE(options.is_cancelled());
}

TEST(ExactRace, TheRacerWaitsOutTheFirstSecondAndTheContradictionProofUnlessTheRaceIsDecided) {
  const ExactRacer racer(1);
  {
    // The racer waits as number 1 of the two searches; number 0 stands for the heuristic search.
    SearchRace race(2, {});
    double now = 0.0;
    // Each look at the clock is a quarter of a second later.
    EXPECT_TRUE(racer.wait_for_start(race, 1, [&] { return now += 0.25; }, [] { return true; }));
    EXPECT_GE(now, EXACT_RACE_DELAY_S);
  }
  {
    SearchRace race(2, {});
    ASSERT_TRUE(race.claim_win(0));
    double now = 0.0;
    // Steps of a hundredth let the racer read the clock a few times before it notices the win and
    // still stay below the delay.
    EXPECT_FALSE(racer.wait_for_start(race, 1, [&] { return now += 0.01; }, [] { return true; }));
    EXPECT_LT(now, EXACT_RACE_DELAY_S) << "a race the heuristic search has won needs no model";
  }
  {
    bool cancelled = false;
    // The race reads `cancelled` by reference, so the clock callback can cancel in the middle of
    // the wait.
    SearchRace race(2, [&cancelled] { return cancelled; });
    double now = 0.0;
    EXPECT_FALSE(racer.wait_for_start(
        race, 1,
        [&] {
          // The test uses the time before the step: the looks returning 0.25, 0.5 and 0.75 leave
          // it false, and the fourth sets it, as 0.75 > 0.5.
          cancelled = now > 0.5;
          return now += 0.25;
        },
        [] { return true; }));
  }
  {
    // The run's proof of a contradiction needs the solver's workers first: the racer waits
    // past its second until the proof has ended.
    SearchRace race(2, {});
    double now = 0.0;
    int looks = 0;
    // The proof counts as ended at its eleventh look (11 > 10). At one quarter-second step per
    // look that is about 2.75 s, so the bound of 2.0 leaves some slack.
    EXPECT_TRUE(racer.wait_for_start(race, 1, [&] { return now += 0.25; }, [&] { return ++looks > 10; }));
    EXPECT_GT(now, 2.0);
  }
}

}  // namespace
}  // namespace zorvek
