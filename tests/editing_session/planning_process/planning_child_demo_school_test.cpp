// The program's own planning child entry, started as a real process, on the largest
// demonstration school.
#include "application/planning/process/runtime.h"

#include "application/planning/services/feasibility_service.h"
#include "bench/largest_demo_school.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/editing_session/planning_process/child_processes.h"
#include "tests/support/planning_run_comparison.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

namespace zorvek {
namespace {

using testing::skipped_cards;
using testing::wait_until;

// The cards a plan places, in card order.
QStringList planned_cards(const BatchPlacementPlan& plan) {
  QStringList cards;
  for (const Placement& placement : plan.after_placements) cards.push_back(placement.lesson_card_id);
  std::sort(cards.begin(), cards.end());
  return cards;
}

// The school with every 40th unlocked placement taken off, and a scope of exactly those cards:
// they came from a valid timetable, so the quick budget places them by construction well
// inside its time limits, and both runs end with every card placed, not by the clock. (The school's other
// unplaced cards do not all fit, and the search for them would end on the clock.)
struct LiveProject {
  ProjectAggregate project;
  QStringList removed;
};

const LiveProject& live() {
  static const LiveProject state = [] {
    LiveProject result{.project = largest_demo_school(), .removed = {}};
    int position = 0;
    for (const auto& [id, placement] : result.project.placements) {
      if (position++ % 40 == 0 && !result.project.lesson_cards.at(id).is_locked) result.removed.push_back(id);
    }
    for (const QString& id : result.removed) result.project.placements.erase(id);
    return result;
  }();
  return state;
}

const PlanningSnapshot& snapshot() {
  static const PlanningSnapshot frozen = build_planning_snapshot(
      live().project, make_planning_scope({.current_view = false, .card_ids = live().removed}),
      PlanningViewContext{.profile_id = live().project.selected_schedule_profile_id});
  return frozen;
}

struct Outcome {
  QStringList terminal;
  std::optional<FeasibilityResult> result;
  int progress = 0;
};

void record(PlanningProcessRuntime& runtime, Outcome& outcome) {
  QObject::connect(&runtime, &PlanningProcessRuntime::progress,
                   [&outcome](int, PlanningMode, int, int, const QString&) { ++outcome.progress; });
  QObject::connect(&runtime, &PlanningProcessRuntime::completed,
                   [&outcome](int, PlanningMode, const PlanningRunResult& result) {
                     outcome.terminal.push_back(QStringLiteral("completed"));
                     outcome.result = std::get<FeasibilityResult>(result);
                   });
  QObject::connect(&runtime, &PlanningProcessRuntime::failed, [&outcome](int, const QString& message) {
    outcome.terminal.push_back(QStringLiteral("failed: ") + message);
  });
  QObject::connect(&runtime, &PlanningProcessRuntime::cancelled,
                   [&outcome](int) { outcome.terminal.push_back(QStringLiteral("cancelled")); });
}

bool no_child_left() { return testing::living_children().empty(); }

// The quick depth without its clock limits: a loaded machine must not stop one of two runs
// that are compared on their hard limit.
SearchBudget untimed_quick() {
  SearchBudget budget = SearchBudget::quick();
  budget.soft_time_limit_s.reset();
  budget.hard_time_limit_s.reset();
  return budget;
}

const PlanningProcessTarget REAL_CHILD{.program = QStringLiteral(ZORVEK_TEST_PLANNING_CHILD), .arguments = {"real"}};

TEST(PlanningChildDemoSchoolTest, ARunToItsEndInTheChildGivesTheResultOfTheSameRunInThisProcess) {
  ASSERT_FALSE(snapshot().scope.unplaced_card_ids.isEmpty());
  PlanningProcessRuntime runtime(nullptr, REAL_CHILD);
  Outcome outcome;
  record(runtime, outcome);
  runtime.start(1, PlanningMode::Placement, snapshot(), {}, {.budget = untimed_quick()});
  ASSERT_TRUE(wait_until([&] { return !outcome.terminal.isEmpty(); }, 60'000));
  ASSERT_EQ(outcome.terminal, QStringList{"completed"});
  EXPECT_GT(outcome.progress, 1);

  // Both runs place every card by construction; where the quality phases then move them
  // depends on how much of their time slices a loaded machine leaves them, so the two plans
  // agree on what they place and leave out, not on every position.
  const FeasibilityResult here = FeasibilityService().run(snapshot(), {.budget = untimed_quick()});
  const FeasibilityResult& there = *outcome.result;
  EXPECT_EQ(there.status, here.status);
  EXPECT_EQ(there.snapshot_fingerprint, snapshot().fingerprint);
  EXPECT_EQ(there.scope, here.scope);
  EXPECT_EQ(there.breakdown, here.breakdown);
  EXPECT_EQ(there.message_hu, here.message_hu);
  EXPECT_EQ(there.evidence, here.evidence);
  EXPECT_EQ(there.advisor, here.advisor);
  ASSERT_EQ(there.witness_plan.has_value(), here.witness_plan.has_value());
  if (here.witness_plan) {
    EXPECT_EQ(planned_cards(*there.witness_plan), planned_cards(*here.witness_plan));
    EXPECT_EQ(skipped_cards(*there.witness_plan), skipped_cards(*here.witness_plan));
    EXPECT_TRUE(there.witness_plan->skipped == here.witness_plan->skipped);
    EXPECT_TRUE(there.witness_plan->expected_cards == here.witness_plan->expected_cards);
    EXPECT_EQ(there.witness_plan->items.size(), here.witness_plan->items.size());
  }
  EXPECT_GT(there.breakdown.planned_now, 0);
  ASSERT_TRUE(wait_until(no_child_left));
}

TEST(PlanningChildDemoSchoolTest, ARunCancelledHalfwayEndsCancelledLeavesTheProjectAsItWasAndNoProcessBehind) {
  PlanningProcessRuntime runtime(nullptr, REAL_CHILD);
  Outcome outcome;
  record(runtime, outcome);
  runtime.start(2, PlanningMode::Placement, snapshot(), {}, {.budget = SearchBudget::quick()});
  // Halfway: the child has read its request and reported from inside the planner.
  ASSERT_TRUE(wait_until([&] { return outcome.progress >= 3 || !outcome.terminal.isEmpty(); }, 60'000));
  ASSERT_TRUE(outcome.terminal.isEmpty()) << "the run ended before it could be cancelled";
  ASSERT_TRUE(runtime.cancel(2));
  ASSERT_TRUE(wait_until([&] { return !outcome.terminal.isEmpty(); }));
  EXPECT_EQ(outcome.terminal, QStringList{"cancelled"});
  EXPECT_FALSE(outcome.result);
  EXPECT_TRUE(wait_until(no_child_left)) << "a child remains after the cancel";
  // Whatever the ended child had still written is read and dropped: no result follows the cancel.
  runtime.poll();
  QCoreApplication::processEvents();
  EXPECT_EQ(outcome.terminal, QStringList{"cancelled"});
  EXPECT_FALSE(outcome.result);
}

}  // namespace
}  // namespace zorvek
