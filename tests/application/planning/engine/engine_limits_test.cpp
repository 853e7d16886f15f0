// The bounds and switches of the search engine that a user never sees directly but that
// decide how much a run tries: the deep-only repair, the nogood table, the optimiser's
// stages and swap passes, the fixed-policy cells, and the authoritative check at the end of
// a construction run.

#include "application/planning/engine/deferred_card_repair.h"
#include "application/planning/engine/frontier_search.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/move_optimizer.h"
#include "application/planning/engine/nogood_table.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/global_placement_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zorvek {
namespace {

// On the global school, with its second class "k3" and its five subjects.
class EngineLimitsTest : public ::testing::Test {
 protected:
  // Twenty one-slot cards of class k1 and teacher t1, placed over the first four lessons.
  QStringList placed_cards() {
    const QStringList ids = school.add_cards("a", "k1", "t1", 20);
    for (int index = 0; index < 20; ++index) {
      school.place(ids[index], QStringLiteral("d%1").arg(index % 5 + 1), QStringLiteral("l%1").arg(index / 5 + 1));
    }
    return ids;
  }

  // The cell of a placed card in profile "p" as "day/lesson".
  static QString where(PlanningWorkspace& workspace, const QString& card_id) {
    const Placement* placement = workspace.project().placements.find(card_id);
    return placement ? placement->teaching_day_id + u'/' + placement->bell_period_id : QString();
  }

  testing::GlobalSchool school;
};

// Class k1 fills every cell but d3/l3 with teacher t1; class k3's planned card "y" (teacher
// t2) stands in d3/l3, the only cell where t1 is free. The deferred card "z" (t1, k3) fits
// only when "y" makes room.
TEST_F(EngineLimitsTest, TheDeepOnlyRepairRunsForTheDeepStrategiesAlone) {
  int number = 0;
  for (int day = 1; day <= 5; ++day) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      if (day == 3 && lesson == 3) continue;
      const QString id = QStringLiteral("k1-%1").arg(number++, 2, 10, QChar(u'0'));
      school.add_card(id, {.subject = QStringLiteral("s%1").arg(number % 5 + 1)});
      school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
    }
  }
  school.add_card("y", {.teacher = "t2", .class_id = "k3", .subject = "art"});
  school.place("y", "d3", "l3");
  school.add_card("z", {.teacher = "t1", .class_id = "k3", .subject = "s1"});
  struct Case {
    PlannerStrategy strategy;
    bool repairs;
  };
  for (const Case& test : {Case{PlannerStrategy::quick(), false}, Case{PlannerStrategy::normal(), false},
                           Case{PlannerStrategy::deep(), true}, Case{PlannerStrategy::very_deep(), true}}) {
    SCOPED_TRACE(test.strategy.identifier.toStdString() + " / " + std::to_string(test.strategy.single_repair_limit));
    PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
    IncrementalPlacementPlanner planner(workspace, test.strategy);
    planner.activate_profile("p");
    const GridCell y_cell = *workspace.grid("p").start_cell(workspace.project().placements.at("y"));
    ConstructionState state{.assignments = {{.lesson_id = "y", .profile_id = "p", .target = y_cell, .status = "allowed"}},
                            .total = 2};
    const OrderedMap<QString, Placement> before = workspace.placements();
    const QStringList left = DeferredCardRepair(planner).repair_deferred("p", {"z"}, state, /*deep_only=*/true);
    if (test.repairs) {
      EXPECT_TRUE(left.isEmpty());
      EXPECT_EQ(where(workspace, "z"), "d3/l3");
      EXPECT_NE(where(workspace, "y"), "d3/l3");
      ASSERT_EQ(state.assignments.size(), 2u);
      EXPECT_TRUE(state.assignments[1].message.startsWith("Egylépéses helycsere"));
    } else {
      EXPECT_EQ(left, QStringList{"z"});
      EXPECT_EQ(planner.explored_targets, 0);
      EXPECT_TRUE(workspace.project().placements == before);
    }
  }
}

TEST_F(EngineLimitsTest, RepairsTakeTheirOutgoingCardsByResourceClassAndLateLessonFirst) {
  school.add_card("z", {.teacher = "t1", .class_id = "k3"});
  school.add_class("k4");
  // Shares the teacher; shares only the class (late and early); shares nothing.
  school.add_card("teacher", {.teacher = "t1", .class_id = "k4"});
  school.add_card("class-late", {.teacher = "t2", .class_id = "k3"});
  school.add_card("class-early", {.teacher = "t2", .class_id = "k3", .subject = "art"});
  school.add_card("other", {.teacher = "t2", .class_id = "k4", .subject = "art"});
  school.add_card("linked", {.teacher = "t1", .class_id = "k3", .subject = "art"});
  school.place("teacher", "d1", "l2");
  school.place("class-late", "d2", "l6");
  school.place("class-early", "d2", "l2");
  school.place("other", "d3", "l1");
  school.place("linked", "d4", "l1");
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::deep());
  std::vector<PlannedAssignment> assignments;
  for (const char* id : {"other", "class-early", "linked", "teacher", "class-late"}) {
    assignments.push_back({.lesson_id = id, .profile_id = "p", .status = "allowed",
                           .connection_id = QString(id) == u"linked" ? "unit" : ""});
  }
  assignments.push_back({.lesson_id = "elsewhere", .profile_id = "q", .status = "allowed"});

  QStringList order;
  for (const PlannedAssignment& assignment : DeferredCardRepair(planner).repair_movable_assignments("z", "p", assignments, 24)) {
    order.push_back(assignment.lesson_id);
  }
  EXPECT_EQ(order, (QStringList{"teacher", "class-late", "class-early", "other"}));
  EXPECT_EQ(DeferredCardRepair(planner).repair_movable_assignments("z", "p", assignments, 2).size(), 2u);
}

TEST(NogoodTableTest, AFullTableStillAnswersButTakesNoMore) {
  NogoodTable table(2);
  table.remember("s1", {"single:a"});
  table.remember("s2", {"single:b"});
  table.remember("s3", {"single:c"});
  EXPECT_EQ(table.size(), 2);
  ASSERT_NE(table.find("s1"), nullptr);
  EXPECT_EQ(*table.find("s2"), NogoodTable::Conflict{"single:b"});
  EXPECT_EQ(table.find("s3"), nullptr);
  // Full means full: not even a stored state takes a new conflict.
  table.remember("s1", {"single:x"});
  EXPECT_EQ(*table.find("s1"), NogoodTable::Conflict{"single:a"});
}

TEST_F(EngineLimitsTest, TheFrontierBoundsFollowTheConstructionStrategy) {
  struct Case {
    PlannerStrategy strategy;
    int nogoods;
    int width;
  };
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  for (const Case& test : {Case{PlannerStrategy::quick(), 2048, 4}, Case{PlannerStrategy::normal(), 2048, 4},
                           Case{PlannerStrategy::deep(), 8192, 6}, Case{PlannerStrategy::very_deep(), 8192, 6}}) {
    IncrementalPlacementPlanner planner(workspace, test.strategy);
    EXPECT_EQ(FrontierSearch(planner).nogood_limit(), test.nogoods) << test.strategy.single_repair_limit;
    EXPECT_EQ(FrontierSearch(planner).branch_width(), test.width) << test.strategy.single_repair_limit;
  }
}

TEST_F(EngineLimitsTest, EachOptimiserStrategyRunsItsStagesAndSwapAttempts) {
  const QStringList ids = placed_cards();
  struct Case {
    PlannerStrategy strategy;
    std::set<QString> stages;
    int swaps;
  };
  for (const Case& test :
       {Case{PlannerStrategy::quick(), {"Mozgásos javítás 1/1"}, 0},
        Case{PlannerStrategy::normal(), {"Mozgásos javítás 1/2", "Mozgásos javítás 2/2"}, 4},
        Case{PlannerStrategy::deep(),
             {"Mozgásos javítás 1/4", "Mozgásos javítás 2/4", "Mozgásos javítás 3/4", "Mozgásos javítás 4/4"},
             4 + 12}}) {
    SCOPED_TRACE(test.strategy.identifier.toStdString());
    PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
    const OrderedMap<QString, Placement> before = workspace.placements();
    int trials = 0;
    int moves = 0;
    std::set<QString> stages;
    IncrementalMoveOptimizer optimiser(
        workspace, test.strategy,
        {.accept_candidate = [&](const OrderedMap<QString, Placement>&, const PlacementPreview&) {
           ++trials;
           return false;
         },
         .progress =
             [&](int done, int total, const QString& text) {
               ++moves;
               stages.insert(text);
               EXPECT_EQ(total, 20);
               EXPECT_LE(done, total);
             }});
    const IncrementalOptimisationOutcome outcome = optimiser.run(ids);
    EXPECT_EQ(stages, test.stages);
    // Every tried move is reported; every other trial is a valid swap of two cards.
    EXPECT_EQ(trials - moves, test.swaps);
    EXPECT_EQ(outcome.accepted_moves + outcome.accepted_swaps, 0);
    EXPECT_TRUE(workspace.project().placements == before);
  }
}

TEST_F(EngineLimitsTest, MandatoryAllowedPeriodPoliciesLeaveOnlyTheCellsEveryOneAllows) {
  school.add_group("g1", "Szakkör");
  const auto policy = [&](const QString& id, const QJsonArray& weekdays, const QJsonArray& periods,
                          const QString& week, const QString& level = "mandatory") {
    school.add_rule(id, "group_placement_policy", RuleTargets{.groups = {"g1"}}, level,
                    QJsonObject{{"mode", "allowed_periods"}, {"weekdays", weekdays},
                                {"allowed_period_ids", periods}, {"week_mode", week}});
  };
  policy("mon-wed", {1, 2, 3}, {"l1", "l2", "l3"}, "every");
  policy("tue-thu", {2, 3, 4}, {"l2", "l3", "l4"}, "A");
  policy("advice", {5}, {"l6"}, "every", "recommended");
  school.add_card("one", {.teacher = "t2", .group = "g1"});
  school.add_card("two", {.teacher = "t2", .group = "g1", .duration = 2});
  school.add_card("week-b", {.teacher = "t2", .group = "g1", .week_mode = "B"});
  school.add_card("plain", {});
  struct Case {
    QString card;
    QStringList cells;
  };
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick());
  planner.activate_profile("p");
  const ProfileGrid& grid = workspace.grid("p");
  const std::vector<GridCell> all = planner.profile_cells("p");
  for (const Case& test : {Case{"one", {"d2/l2", "d3/l2", "d2/l3", "d3/l3"}},
                           // The second slot of a start in l3 lies outside the first policy.
                           Case{"two", {"d2/l2", "d3/l2"}},
                           // A week-A policy does not bind a week-B card.
                           Case{"week-b", {"d1/l1", "d2/l1", "d3/l1", "d1/l2", "d2/l2", "d3/l2", "d1/l3", "d2/l3",
                                           "d3/l3"}}}) {
    QStringList cells;
    for (const GridCell& cell : planner.policy_cells(test.card, all)) {
      cells.push_back(grid.days()[static_cast<std::size_t>(cell.column)]->id + u'/' +
                      *grid.rows()[static_cast<std::size_t>(cell.row)].period_id);
    }
    EXPECT_EQ(cells, test.cells) << test.card.toStdString();
  }
  EXPECT_EQ(planner.policy_cells("plain", all).size(), all.size());
}

// A mandatory daily minimum is judged only on the whole plan, so the run places the linked
// pair and then takes it back whole; the card placed before the run stays.
TEST_F(EngineLimitsTest, TheAuthoritativeCheckRemovesALinkedUnitWholeAndKeepsEarlierPlacements) {
  school.add_card("first", {.teacher = "t2", .class_id = "k3"});
  school.add_card("second", {.teacher = "t2", .class_id = "k3", .subject = "art"});
  school.relate("pair", "immediately_follows", "first", "second");
  school.add_card("before", {.teacher = "t2", .class_id = "k3", .subject = "s1"});
  school.place("before", "d1", "l1");
  school.add_card("solo", {.teacher = "t1"});
  school.add_rule("minimum", "teacher_daily_min", RuleTargets{.teachers = {"t2"}}, "mandatory",
                  QJsonObject{{"min_lessons_per_day", 4}});
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  const Placement kept = workspace.project().placements.at("before");
  QStringList stages;
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.progress = [&](int, int, const QString& stage) { stages.push_back(stage); }, .improve_quality = false});
  const IncrementalPlanOutcome outcome = run_construction(planner, {"first", "second", "solo"});
  ASSERT_TRUE(stages.contains("Az első terv hiteles ellenőrzése"));
  ASSERT_EQ(outcome.assignments.size(), 1u);
  EXPECT_EQ(outcome.assignments[0].lesson_id, "solo");
  QStringList deferred;
  for (const PlanningDeferral& deferral : outcome.deferrals) deferred.push_back(deferral.lesson_id);
  std::sort(deferred.begin(), deferred.end());
  EXPECT_EQ(deferred, (QStringList{"first", "second"}));
  EXPECT_FALSE(workspace.project().placements.contains("first"));
  EXPECT_FALSE(workspace.project().placements.contains("second"));
  EXPECT_EQ(workspace.project().placements.at("before"), kept);
}

// A run that is cancelled, as a search is that another one beat, ends after the phase it was
// in: nobody keeps its plan, and the reasons for the cards it left take the longest where it
// left the most. A run out of time explains them.
TEST_F(EngineLimitsTest, ACancelledRunEndsWithoutExplainingTheCardsItLeft) {
  school.add_card("w", {.teacher = "t2", .class_id = "k3", .subject = "s1"});
  school.add_card("z", {.teacher = "t2", .class_id = "k3", .subject = "s2"});
  for (const bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "out of time");
    PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
    // Cancelled once the run has sorted out the cards it schedules.
    bool reported = false;
    IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick(),
                                        {.should_stop = [] { return true; },
                                         .is_cancelled = [&] { return cancelled && reported; },
                                         .remaining_time_s = [] { return std::optional<double>(10.0); },
                                         .progress = [&](int, int, const QString&) { reported = true; },
                                         .improve_quality = false});
    const IncrementalPlanOutcome outcome = run_construction(planner, {"w", "z"});
    EXPECT_TRUE(outcome.assignments.empty());
    EXPECT_EQ(outcome.deferrals.size(), cancelled ? 0u : 2u);
  }
}

// Each report of the planner's phases also tells how many cards the plan holds at that moment,
// which the progress does not: it counts the cards a phase has dealt with, placed or not. Class
// k1 holds every cell with teacher t1, so "z" (t1) has no cell, and the plan ends with one card
// more than the thirty it began with.
TEST_F(EngineLimitsTest, EveryReportTellsTheCardsThePlanHoldsNotTheCardsDealtWith) {
  int number = 0;
  for (int day = 1; day <= 5; ++day) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      const QString id = QStringLiteral("k1-%1").arg(number++, 2, 10, QChar(u'0'));
      school.add_card(id, {.subject = QStringLiteral("s%1").arg(number % 5 + 1)});
      school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
    }
  }
  school.add_card("z", {.teacher = "t1", .class_id = "k3", .subject = "s1"});
  school.add_card("free", {.teacher = "t2", .class_id = "k3", .subject = "art"});
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  std::vector<std::pair<int, int>> done_and_placed;
  std::vector<int> reported;
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.progress =
           [&](int done, int, const QString&) {
             done_and_placed.emplace_back(done, static_cast<int>(workspace.project().placements.size()));
           },
       .plan_at_report = [&](const OrderedMap<QString, Placement>& placements) {
         reported.push_back(static_cast<int>(placements.size()));
       },
       .improve_quality = false});
  const IncrementalPlanOutcome outcome = run_construction(planner, {"free", "z"});
  ASSERT_EQ(outcome.assignments.size(), 1u);
  ASSERT_EQ(reported.size(), done_and_placed.size());
  for (std::size_t index = 0; index < reported.size(); ++index) {
    EXPECT_EQ(reported[index], done_and_placed[index].second) << "report " << index;
  }
  EXPECT_EQ(reported.back(), 31);
}

}  // namespace
}  // namespace zorvek
