/*
 * Runs whole constructions on a generated two-class school and checks when the global model is
 * tried and what it leaves in the workspace. The stages reported through the progress callback are
 * the evidence: if GLOBAL_START is in the log, the model was started. What a run returns is then
 * compared with the placements in the session, since the planner writes into the workspace it was
 * given. The last test needs no school: it feeds a table of inputs to global_attempt_shape and
 * compares the limits that come back.
 */
#include "application/checks/check_service.h"
#include "application/planning/engine/global_attempt.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"

#include "tests/application/planning/global_placement_fixture.h"

#include <gtest/gtest.h>

#include <mutex>

namespace zorvek {
namespace {

using testing::GlobalSchool;

// The stage texts that a run reported, in order; the global solver's watcher reports from its
// own thread, so the list is guarded.
struct StageLog {
  std::mutex mutex;
  QStringList stages;

  // The callback keeps a pointer to this log, so the log has to outlive the planner that holds the
  // callback; the tests declare it first for that reason.
  PlannerProgress callback() {
    return [this](int, int, const QString& stage) {
      const std::lock_guard lock(mutex);
      stages.push_back(stage);
    };
  }
};

// Has to match the reported text letter for letter. The tests that expect it to be absent would
// pass for the wrong reason if the wording changed; the first test, which expects it to be
// present, catches that.
const QString GLOBAL_START = "A teljes órarend lehetőségeinek összeállítása";

TEST(GlobalAttempt, ADeepRunPlacesAFrontierThatFitsWholeWithTheGlobalModel) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(25);
  const auto session = school.workspace();
  StageLog log;
  // The model's answer is what is tested, not how fast it comes on this machine: the solve is
  // bounded by its work, and the attempt reports the stage of its first complete candidate.
  IncrementalPlacementPlanner planner(
      *session, PlannerStrategy::deep(),
      {.progress = log.callback(), .improve_quality = false, .global_attempt_work_limit = 4.0});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);
  EXPECT_EQ(outcome.assignments.size(), 50u);
  EXPECT_TRUE(outcome.deferrals.empty());
  EXPECT_TRUE(log.stages.contains(GLOBAL_START));
  EXPECT_TRUE(log.stages.contains("Az első teljes jelölt elkészült; hiteles ellenőrzés következik"));
  // The outcome and the workspace are two records of the same plan: the cell each assignment names
  // must be the cell where the stored placement really starts, read on the grid of the
  // assignment's own profile.
  for (const PlannedAssignment& assignment : outcome.assignments) {
    const Placement& placed = session->project().placements.at(assignment.lesson_id);
    const ProfileGrid& grid = session->grid(assignment.profile_id);
    EXPECT_EQ(grid.start_cell(placed), assignment.target) << assignment.lesson_id.toStdString();
  }
  // The check service judges the finished plan from the placements alone, independently of what
  // the planner reported.
  EXPECT_TRUE(session->checks().evaluate_placement_snapshot(session->ordered_placements()).errors.empty());
}

TEST(GlobalAttempt, OnlyADeepRunWithoutPrePassDeferralsTriesTheGlobalModel) {
  struct Case {
    const char* name;
    PlannerStrategy strategy;
    bool with_pending_card;
  };
  const Case cases[] = {{"quick", PlannerStrategy::quick(), false},
                        {"normal", PlannerStrategy::normal(), false},
                        {"deep with a pending card", PlannerStrategy::deep(), true}};
  // Each case breaks one condition: the first two lack the deep strategy, the third has it but
  // brings a card that is deferred before the search.
  for (const Case& test : cases) {
    GlobalSchool school;
    QStringList ids = school.add_two_class_frontier(16);
    if (test.with_pending_card) {
      school.add_card("pending", {.teacher = "t3", .class_id = "k3", .week_mode = "pending"});
      ids.push_back("pending");
    }
    const auto session = school.workspace();
    StageLog log;
    IncrementalPlacementPlanner planner(*session, test.strategy, {.progress = log.callback(), .improve_quality = false});
    const IncrementalPlanOutcome outcome = run_construction(planner, ids);
    EXPECT_FALSE(log.stages.contains(GLOBAL_START)) << test.name;
    // Two classes of 16 cards make 32. In the third case 33 cards are requested, and the pending
    // one must not be among those placed.
    EXPECT_EQ(outcome.assignments.size(), 32u) << test.name;
  }
}

// The exact racer's turn to search: asked once, before anything is placed, whether the model
// was built and searched (50 cards) or the frontier is too small for a model (16 cards), so that
// a racer never goes on with the construction before its turn.
TEST(GlobalAttempt, TheTurnToSearchIsAskedOnceBeforeAnythingIsPlacedWithOrWithoutAModel) {
  // Per class, so the frontiers are 16 and 50 cards.
  for (const int per_class : {8, 25}) {
    SCOPED_TRACE(per_class);
    GlobalSchool school;
    const QStringList ids = school.add_two_class_frontier(per_class);
    const auto session = school.workspace();
    int asked = 0;
    std::size_t placed_when_asked = 0;
    PlannerStrategy strategy = PlannerStrategy::deep();
    strategy.global_construction = true;
    PlannerOptions options{.improve_quality = false,
                           .large_global_construction = true,
                           .global_construction_time_limit_s = 60.0,
                           .first_complete_global_construction = true};
    // Captures the counters and the session by reference; they live in the same loop pass as the
    // planner and are declared before it. Returning true lets the search go on.
    options.before_global_search = [&] {
      ++asked;
      placed_when_asked = session->project().placements.size();
      return true;
    };
    IncrementalPlacementPlanner planner(*session, strategy, std::move(options));
    const IncrementalPlanOutcome outcome = run_construction(planner, ids);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(placed_when_asked, 0u);
    EXPECT_EQ(outcome.assignments.size(), static_cast<std::size_t>(2 * per_class));
  }
}

TEST(GlobalAttempt, ACancelledDeepRunKeepsNothingOfTheGlobalModel) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(16);
  const auto session = school.workspace();
  StageLog log;
  // Cancelled as soon as the model begins to build its domains.
  const auto cancelled = [&] {
    // Takes the same mutex as the progress callback, which has released it by the time it returns,
    // so a poll that follows a report on the same thread does not block.
    const std::lock_guard lock(log.mutex);
    return log.stages.contains(GLOBAL_START);
  };
  IncrementalPlacementPlanner planner(*session, PlannerStrategy::deep(),
                                      {.should_stop = cancelled, .is_cancelled = cancelled, .progress = log.callback()});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);
  // A cancelled run gives back nothing at all, neither in the outcome nor in the workspace, even
  // though cards could have been placed before the cancel.
  EXPECT_TRUE(outcome.assignments.empty());
  EXPECT_TRUE(session->project().placements.empty());
}

TEST(GlobalAttempt, ALargeFrontierGoesToTheModelOnlyWithALargeBudgetAndThenExactUntilTheFirstSolution) {
  struct Case {
    const char* name;
    PlannerStrategy strategy;
    qsizetype frontier;
    bool pre_pass_deferred;
    bool large_budget;
    bool first_complete_at_any_size;
    // Without a value, no global attempt is made at all.
    std::optional<GlobalAttemptShape> expected;
  };
  // The usual shape keeps its 12 seconds even when a large budget of 300 is offered, as the row
  // with 240 cards and a large budget shows.
  const GlobalAttemptShape usual{.time_limit_s = 12.0, .allow_partial = true, .first_complete_only = false};
  const GlobalAttemptShape large{.time_limit_s = 300.0, .allow_partial = false, .first_complete_only = true};
  // The three flags in a row are the pre-pass deferral, the large budget and the first complete
  // solution at any size. The rows at 240 and 241 cards pin both sides of the size limit; with the
  // last flag set, 200 cards already get the large shape.
  const Case cases[] = {
      {"240 cards", PlannerStrategy::deep(), 240, false, false, false, usual},
      {"240 cards, large budget", PlannerStrategy::deep(), 240, false, true, false, usual},
      {"241 cards", PlannerStrategy::deep(), 241, false, false, false, std::nullopt},
      {"241 cards, large budget", PlannerStrategy::deep(), 241, false, true, false, large},
      {"very deep shares the deep tables", PlannerStrategy::very_deep(), 241, false, true, false, large},
      {"the exact racer's 200 cards", PlannerStrategy::deep(), 200, false, true, true, large},
      {"the exact racer's 300 cards", PlannerStrategy::deep(), 300, false, true, true, large},
      {"the racer after a pre-pass deferral", PlannerStrategy::deep(), 200, true, true, true, std::nullopt},
      {"normal", PlannerStrategy::normal(), 40, false, true, false, std::nullopt},
      {"quick", PlannerStrategy::quick(), 40, false, true, false, std::nullopt},
      {"a pre-pass deferral", PlannerStrategy::deep(), 40, true, true, false, std::nullopt},
      {"no card", PlannerStrategy::deep(), 0, false, true, false, std::nullopt},
  };
  for (const Case& test : cases) {
    const std::optional<GlobalAttemptShape> shape = global_attempt_shape(
        test.strategy, test.frontier, test.pre_pass_deferred, test.large_budget, 300.0, test.first_complete_at_any_size);
    // Asserted, not just expected, because the lines below read both optionals.
    ASSERT_EQ(shape.has_value(), test.expected.has_value()) << test.name;
    if (!shape) continue;
    EXPECT_EQ(shape->time_limit_s, test.expected->time_limit_s) << test.name;
    EXPECT_EQ(shape->allow_partial, test.expected->allow_partial) << test.name;
    EXPECT_EQ(shape->first_complete_only, test.expected->first_complete_only) << test.name;
  }
}

}  // namespace
}  // namespace zorvek
