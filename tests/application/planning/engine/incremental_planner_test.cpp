/*
 * Drives the incremental planner both as a whole, through run_construction, and phase by phase,
 * along with the move optimizer that works on placements already made. The fixture holds a school
 * to which a test adds cards, rules and placements; the first call of workspace() then builds the
 * shared workspace from it. Tests that compare several runs or states build a workspace of their
 * own for each. The phases write placements into the workspace and report assignments and
 * deferrals through a ConstructionState or an outcome, so many checks here ask whether those two
 * accounts agree.
 */
#include "application/checks/check_service.h"
#include "application/planning/engine/assignment_records.h"
#include "application/planning/engine/card_day_rotation.h"
#include "application/planning/engine/group_policy_deferrals.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"

#include "application/planning/engine/frontier_search.h"
#include "application/planning/engine/move_optimizer.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/global_placement_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Keeps the order and any duplicates of the list.
QStringList ids_of(const std::vector<PlannedAssignment>& assignments) {
  QStringList ids;
  for (const PlannedAssignment& assignment : assignments) ids.push_back(assignment.lesson_id);
  return ids;
}

// The global school: a second class "k3" in profile "p", five subjects, and cards added n at a
// time for a class, each subject in turn.
class PlannerTest : public ::testing::Test {
 protected:
  // Built once, on the first call, from the project as it stands then; a test therefore sets up
  // its school before it first asks for the workspace. Later calls return the same object, so
  // changes made by a planner are seen through it.
  PlanningWorkspace& workspace() {
    if (!workspace_) workspace_ = std::make_unique<PlanningWorkspace>(school.valid_project(), PlanningView{.profile_id = "p"});
    return *workspace_;
  }

  testing::GlobalSchool school;
  std::unique_ptr<PlanningWorkspace> workspace_;
};

// The stop is already due when the candidate is asked for. Cells refused by the principles must
// drop out before a target is counted or the deadline is looked at, which is why the run neither
// explores anything nor reports a timeout.
TEST_F(PlannerTest, ACardWhoseEveryCellThePrinciplesProhibitCountsNothingEvenAfterTheDeadline) {
  // A slot of order 0 from 7:00 to 7:45; it comes before the first lesson and so becomes row 0 of
  // the grid.
  school.add_lesson_slot("l0", 0, 7 * 60, 7 * 60 + 45);
  school.add_card("a", {});
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick(), {.should_stop = [] { return true; }});
  // Only the zero lesson's cells: no rule asks for it, so the principles refuse them all.
  std::vector<GridCell> zero_cells;
  for (const GridCell& cell : planner.profile_cells("p")) {
    if (cell.row == 0) zero_cells.push_back(cell);
  }
  // With an empty list the candidate would be missing for a trivial reason, and the test would
  // prove nothing.
  ASSERT_FALSE(zero_cells.empty());
  const ProfileLoadIndex loads = ProfileLoadIndex::build(workspace().project(), "p", workspace().all_grid_starts());
  EXPECT_FALSE(planner.candidate("a", zero_cells, loads).has_value());
  EXPECT_EQ(planner.explored_targets, 0);
  EXPECT_FALSE(planner.timed_out);
}

TEST_F(PlannerTest, ThePreferredFormerCellWinsOverEveryOtherLegalCell) {
  school.add_card("a", {});
  PlannerOptions options;
  options.preferred_placements.emplace(
      "a", Placement{.id = "old", .lesson_card_id = "a", .teaching_day_id = "d4", .bell_period_id = "l5"});
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick(), std::move(options));
  const ProfileLoadIndex loads = ProfileLoadIndex::build(workspace().project(), "p", workspace().all_grid_starts());
  const std::optional<PlannerCandidate> found = planner.candidate("a", planner.profile_cells("p"), loads);
  ASSERT_TRUE(found.has_value());
  // Columns count from zero, so the fourth day, d4, is column 3.
  EXPECT_EQ(found->target.column, 3);
  EXPECT_EQ(workspace().viewed_grid().rows()[static_cast<std::size_t>(found->target.row)].period_id, "l5");
  // The rank's first element is 0 for the cell that matches the preferred placement.
  EXPECT_EQ(found->rank.front(), 0);
}

TEST_F(PlannerTest, CardsWithTheSameResourcesShareTheirStableOffset) {
  const LessonCard a = school.add_card("a", {.teacher = "t1", .room = "r1"});
  const LessonCard b = school.add_card("b", {.teacher = "t1", .room = "r1"});
  // Differs from the other two only in its teacher, so the offset has to depend on that too. The
  // values themselves are not pinned, only whether they are equal.
  const LessonCard c = school.add_card("c", {.teacher = "t2", .room = "r1"});
  EXPECT_EQ(stable_offset(a), stable_offset(b));
  EXPECT_NE(stable_offset(b), stable_offset(c));
}

TEST_F(PlannerTest, TheStreamingOrderInterleavesClassesWithARotatingStart) {
  struct Case {
    std::vector<std::pair<QString, QString>> cards;  // (card, class)
    QStringList expected;
  };
  school.add_class("k4");
  const std::vector<Case> cases{
      {{{"x1", "k1"}, {"x2", "k1"}, {"x3", "k1"}, {"y1", "k3"}}, {"x1", "y1", "x2", "x3"}},
      {{{"x1", "k1"}, {"x2", "k1"}, {"y1", "k3"}, {"y2", "k3"}, {"z1", "k4"}, {"z2", "k4"}},
       {"x1", "y1", "z1", "y2", "z2", "x2"}},
  };
  // Each round takes one card from each class that still has any, and the next round starts one
  // class later. In the second case round one gives x1, y1, z1; round two starts at k3 and gives
  // y2, z2, x2. In the first case round two starts at k3, finds it empty and takes x2, and x3 is
  // left for the third.
  for (const Case& test : cases) {
    BatchSchool fresh;
    fresh.add_class("k3");
    fresh.add_class("k4");
    QStringList ids;
    // Each card its own teacher, so that the pressures tie and the ids decide within a class.
    for (const auto& [id, class_id] : test.cards) {
      testing::put(fresh.project.teachers, Teacher{.id = "t-" + id, .name = id});
      fresh.add_card(id, {.teacher = "t-" + id, .class_id = class_id});
      ids.push_back(id);
    }
    PlanningWorkspace detached(fresh.valid_project());
    const IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick());
    EXPECT_EQ(planner.streaming_order(ids), test.expected);
  }
}

TEST_F(PlannerTest, AStopBeforeTheFirstCardReturnsEveryCardAndLeavesCompletedAlone) {
  const QStringList ids = school.add_cards("a", "k1", "t1", 6);
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick(), {.should_stop = [] { return true; }});
  // The phase is called directly here, not through run_construction, so the test makes the profile
  // active itself.
  planner.activate_profile("p");
  ConstructionState state{.total = 6};
  // What is left over comes back in the streaming order, not in the order of the request.
  EXPECT_EQ(planner.place_large_singleton_cards("p", ids, state), planner.streaming_order(ids));
  // Cards that were never tried must not count as completed, or they would look handled although
  // they are neither placed nor deferred.
  EXPECT_TRUE(state.completed.isEmpty());
  EXPECT_TRUE(workspace().project().placements.empty());
}

TEST_F(PlannerTest, ReplacingAMissingCardLeavesTheListAndRestoreRemovedPutsCardsBack) {
  school.add_card("a", {});
  school.add_card("b", {.teacher = "t2", .class_id = "k3"});
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick());
  planner.activate_profile("p");
  std::vector<PlannedAssignment> list{{.lesson_id = "a", .profile_id = "p", .target = {.row = 1, .column = 0}},
                                      {.lesson_id = "b", .profile_id = "p", .target = {.row = 2, .column = 3}}};
  const std::vector<PlannedAssignment> before = list;
  // The list is matched by lesson id; an id that is not in it is neither appended nor put over
  // another entry.
  replace_assignment(list, {.lesson_id = "zz", .profile_id = "p"});
  EXPECT_EQ(list, before);

  // Neither card is placed yet: moving an assignment to its own target is what first puts it on
  // the grid.
  for (const PlannedAssignment& assignment : list) ASSERT_TRUE(planner.move_assignment(assignment, assignment.target));
  const OrderedMap<QString, Placement> placed = workspace().placements();
  // Moved elsewhere meanwhile, and back.
  ASSERT_TRUE(planner.move_assignment(list[0], {.row = 4, .column = 4}));
  // One card now stands in the wrong cell and the other has no placement, so the restore has to
  // deal with both situations from the same list.
  ASSERT_TRUE(planner.remove_assignment(list[1]));
  planner.restore_removed(list);
  for (const PlannedAssignment& assignment : list) {
    const Placement& now = workspace().project().placements.at(assignment.lesson_id);
    // Only the day and the period are compared; the id and the timestamps of the record are left
    // out.
    EXPECT_EQ(now.teaching_day_id, placed.at(assignment.lesson_id).teaching_day_id);
    EXPECT_EQ(now.bell_period_id, placed.at(assignment.lesson_id).bell_period_id);
    EXPECT_EQ(now.teaching_period_id, placed.at(assignment.lesson_id).teaching_period_id);
  }
}

TEST_F(PlannerTest, ARequestOfOnlyLockedOrMissingCardsChangesNothing) {
  // add_card returns a reference, so the flag is set on the card itself.
  school.add_card("locked", {}).is_locked = true;
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick());
  const IncrementalPlanOutcome outcome = run_construction(planner, {"locked", "missing", "missing"});
  EXPECT_TRUE(outcome.assignments.empty());
  EXPECT_TRUE(outcome.deferrals.empty());
  // The repeated id counts once: locked and missing make two cards, both completed without an
  // assignment or a deferral.
  EXPECT_EQ(outcome.completed_cards, 2);
  EXPECT_EQ(outcome.target_cards, 2);
  EXPECT_FALSE(outcome.timed_out);
}

TEST_F(PlannerTest, APendingWeekCardIsDeferredBeforeAnyPhase) {
  school.add_card("pending", {.week_mode = "pending"});
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick());
  const IncrementalPlanOutcome outcome = run_construction(planner, {"pending"});
  ASSERT_EQ(outcome.deferrals.size(), 1u);
  EXPECT_EQ(outcome.deferrals[0].reason_code, "pending_week");
  EXPECT_EQ(outcome.deferrals[0].title, "Az A/B hét még nincs eldöntve");
  // No target was looked at, which shows that the card was set aside before the search.
  EXPECT_EQ(outcome.explored_targets, 0);
}

TEST_F(PlannerTest, AStopAtTheStartExplainsEveryCardAsTheSearchLimit) {
  const QStringList ids = school.add_cards("a", "k1", "t1", 3);
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick(), {.should_stop = [] { return true; }});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);
  EXPECT_TRUE(outcome.assignments.empty());
  // Here the stop did cut off a search that was due, so the outcome says timed out and each card
  // carries the reason for it.
  EXPECT_TRUE(outcome.timed_out);
  ASSERT_EQ(outcome.deferrals.size(), 3u);
  for (const PlanningDeferral& deferral : outcome.deferrals) {
    EXPECT_EQ(deferral.reason_code, "search_limit");
    EXPECT_EQ(deferral.title, "A keresési idő lejárt");
    EXPECT_EQ(deferral.profile_id, "p");
  }
}

TEST_F(PlannerTest, TwoClassesOfTwentyCardsArePlacedWholeAndTheSameWayTwice) {
  QStringList ids = school.add_cards("a", "k1", "t1", 20);
  ids.append(school.add_cards("b", "k3", "t2", 20));
  std::vector<PlannedAssignment> first;
  for (int round = 0; round < 2; ++round) {
    // A fresh workspace in each round, so that the second run starts from the same empty grid and
    // not from the first run's plan.
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    // The construction alone: the quality phases stop on the clock, so on a loaded machine two
    // runs may polish the same plan to a different point.
    IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick(), {.improve_quality = false});
    const IncrementalPlanOutcome outcome = run_construction(planner, ids);
    EXPECT_EQ(outcome.assignments.size(), 40u);
    EXPECT_TRUE(outcome.deferrals.empty());
    EXPECT_EQ(outcome.completed_cards, 40);
    EXPECT_TRUE(detached.checks().evaluate_placement_snapshot(detached.ordered_placements()).errors.empty());
    if (round == 0) {
      first = outcome.assignments;
    } else {
      // Compares the lists entry by entry, so the order of the assignments has to repeat as well
      // as their targets.
      EXPECT_EQ(outcome.assignments, first);
    }
  }
}

TEST_F(PlannerTest, FiveSinglesAreSearchedAndSixAreStreamed) {
  struct Case {
    int count;
    bool searched;
  };
  // The two sides of the limit: up to it the cards of a profile go to the complete search, and one
  // card more sends them to streaming.
  for (const Case test : {Case{5, true}, Case{6, false}}) {
    BatchSchool fresh;
    QStringList ids;
    for (int index = 0; index < test.count; ++index) {
      const QString id = QStringLiteral("c%1").arg(index);
      fresh.add_card(id, {.subject = index % 2 == 0 ? "math" : "art"});
      ids.push_back(id);
    }
    PlanningWorkspace detached(fresh.valid_project(), PlanningView{.profile_id = "p"});
    IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick());
    ConstructionState state{.total = test.count};
    // An empty list means that no card was left unplaced, whichever way was taken.
    EXPECT_TRUE(FrontierSearch(planner).place_profile_frontier(ids, state).isEmpty()) << test.count;
    EXPECT_EQ(static_cast<int>(state.assignments.size()), test.count);
    // Forward checking re-validates domains only inside the complete search.
    EXPECT_EQ(planner.propagated_values > 0, test.searched) << test.count;
  }
}

// After a stop anywhere in the run, the workspace holds exactly the entry placements plus the
// run's assignments: no half-applied search state survives any phase.
TEST_F(PlannerTest, AStopInAnyPhaseLeavesExactlyTheReportedAssignments) {
  QStringList ids = school.add_cards("a", "k1", "t1", 12);
  ids.append(school.add_cards("b", "k3", "t1", 4));  // one teacher for both: some cards need repairs
  school.add_card("pre", {.teacher = "t3", .class_id = "k3"});
  school.place("pre", "d1", "l1");
  // The stop is counted in polls, not in time, so each value cuts the run at a repeatable point.
  // With 3, the first three polls let it go on and the fourth stops it, as does each later one.
  for (int stop_after : {1, 3, 7, 15, 40, 90, 200}) {
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    const OrderedMap<QString, Placement> entry = detached.placements();
    int calls = 0;
    IncrementalPlacementPlanner planner(detached, PlannerStrategy::normal(),
                                        {.should_stop = [&] { return ++calls > stop_after; }});
    const IncrementalPlanOutcome outcome = run_construction(planner, ids);
    const OrderedMap<QString, Placement>& now = detached.project().placements;
    // Only "pre" was there on entry, so a run that reports 5 assignments must leave 6 placements;
    // one more would be a trial that was not taken back.
    EXPECT_EQ(now.size(), entry.size() + outcome.assignments.size()) << stop_after;
    EXPECT_EQ(now.at("pre"), entry.at("pre")) << stop_after;
    for (const PlannedAssignment& assignment : outcome.assignments) {
      // find gives a null pointer for a card without a placement, so the pointer is asserted
      // before it is read.
      const Placement* placement = now.find(assignment.lesson_id);
      ASSERT_NE(placement, nullptr) << stop_after;
      EXPECT_EQ(detached.grid("p").start_cell(*placement), assignment.target) << stop_after;
    }
    // Every requested card is placed or explained.
    const QStringList placed = ids_of(outcome.assignments);
    QSet<QString> handled(placed.begin(), placed.end());
    for (const PlanningDeferral& deferral : outcome.deferrals) handled.insert(deferral.lesson_id);
    // The set holds each card once, whether placed or deferred. With 12 and 4 cards requested it
    // must reach 16; a smaller number means that a card was lost without an explanation.
    EXPECT_EQ(handled.size(), ids.size()) << stop_after;
  }
}

// The kept evaluation of the whole plan follows the placements: a clash put in is seen, and
// taking it out again is seen too.
TEST_F(PlannerTest, TheWholePlanEvaluationFollowsEveryChangeOfThePlacements) {
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t1", .class_id = "k3"});
  // The cards share teacher t1 but belong to different classes, so they clash only when they fall
  // on the same day and period.
  school.place("a", "d1", "l1");
  school.place("b", "d2", "l1");
  PlanningWorkspace& detached = workspace();
  IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick());
  const OrderedMap<QString, Placement> apart = detached.placements();
  EXPECT_TRUE(planner.evaluate_whole_plan().errors.empty());

  OrderedMap<QString, Placement> clash = apart;
  // Both cards are now on d1 in l1, which asks the teacher to be in two lessons at once.
  clash.mutable_at("b").teaching_day_id = "d1";
  detached.restore_placements(clash);
  EXPECT_FALSE(planner.evaluate_whole_plan().errors.empty());
  // The kept evaluation must find as many errors as one made from scratch on the same placements.
  EXPECT_EQ(planner.evaluate_whole_plan().errors.size(),
            detached.checks().evaluate_placement_snapshot(detached.ordered_placements()).errors.size());

  detached.restore_placements(apart);
  EXPECT_TRUE(planner.evaluate_whole_plan().errors.empty());
  // The same clash, this time made by moving one lesson instead of restoring the whole map: the
  // two ways of changing placements must both reach the kept evaluation.
  ASSERT_TRUE(detached.move_lesson("b", GridCell{.row = 0, .column = 0}, "p", std::nullopt));
  EXPECT_FALSE(planner.evaluate_whole_plan().errors.empty());
}

TEST_F(PlannerTest, ADeferredCardIsRepairedByMovingACompetingCard) {
  // One teacher, one slot left in the class's week for two cards of different classes.
  const QStringList ids = school.add_cards("a", "k1", "t1", 29);
  school.add_card("z", {.teacher = "t1", .class_id = "k3"});
  PlanningWorkspace& detached = workspace();
  IncrementalPlacementPlanner planner(detached, PlannerStrategy::normal());
  // With 29 cards of t1 in one class and one in the other, the thirty lessons need thirty
  // different times of the same teacher. A single cell badly used would leave a card over, so the
  // run must end with no deferral.
  const IncrementalPlanOutcome outcome = run_construction(planner, QStringList(ids) << "z");
  EXPECT_EQ(outcome.assignments.size(), 30u);
  EXPECT_TRUE(outcome.deferrals.empty());
}

TEST_F(PlannerTest, AnAfterSourcePolicyExplainsWhetherTheSourceClassesAreStillIncomplete) {
  school.add_group("g1", "Szakkör");
  school.add_card("g", {.teacher = "t2", .group = "g1"});
  school.add_card("reg", {});
  school.add_rule("pol", "group_placement_policy", RuleTargets{.groups = {"g1"}}, "mandatory",
                  QJsonObject{{"mode", "after_source_classes"}});
  {
    // Built while "reg" has no placement yet; the inner block keeps this workspace apart from the
    // later one.
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick());
    const std::optional<PlanningDeferral> deferral = GroupPolicyDeferrals(planner).group_policy_deferral("g", "p");
    ASSERT_TRUE(deferral.has_value());
    EXPECT_EQ(deferral->reason_code, "group_source_schedule_incomplete");
    // The related lesson is the regular card still off the grid, the one to be placed first.
    EXPECT_EQ(deferral->related_lesson_ids, QStringList{"reg"});
    EXPECT_EQ(deferral->related_rule_ids, QStringList{"pol"});
  }
  // The only change between the two halves: with the class's regular card placed, the reason turns
  // from an incomplete schedule to no room after it.
  school.place("reg", "d1", "l1");
  PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
  IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick());
  const std::optional<PlanningDeferral> deferral = GroupPolicyDeferrals(planner).group_policy_deferral("g", "p");
  ASSERT_TRUE(deferral.has_value());
  EXPECT_EQ(deferral->reason_code, "group_after_source_no_target");
  EXPECT_EQ(deferral->title, "Nincs hely a tanórák után");
  // A card without a group falls under no group policy, so there is nothing to explain.
  EXPECT_FALSE(GroupPolicyDeferrals(planner).group_policy_deferral("reg", "p").has_value());
}

// Parallel lessons run at the same time, so the teacher shared by "a" and "b" would have to be in
// r1 and r2 at once. Card "c" has another teacher and only belongs to the unit.
TEST_F(PlannerTest, AParallelPairWithOneTeacherInTwoRoomsExplainsTheRoomClash) {
  school.add_card("a", {.teacher = "t1", .room = "r1"});
  school.add_card("b", {.teacher = "t1", .class_id = "k3", .room = "r2", .subject = "art"});
  school.add_card("c", {.teacher = "t2", .class_id = "k3", .subject = "art"});
  const LinkedPlanningUnit unit{.identifier = "u",
                               .kind = "parallel",
                               .rule_name = "Párhuzam",
                               .lesson_ids = {"a", "b", "c"},
                               .rule_ids = {"rel"},
                               .relations = {CompoundRelation{.kind = "parallel", .rule_id = "rel",
                                                              .card_ids = {"a", "b", "c"}}}};
  IncrementalPlacementPlanner planner(workspace(), PlannerStrategy::quick());
  const PlanningDeferral clash = GroupPolicyDeferrals(planner).compound_no_target_deferral(unit, "a", "p");
  EXPECT_EQ(clash.reason_code, "linked_unit_blocked");
  EXPECT_EQ(clash.title, "A közös tanárhoz eltérő termek tartoznak");
  EXPECT_TRUE(clash.reason.startsWith("T1 két párhuzamos órán"));
  // The other members of the unit, without the card that the deferral is about.
  EXPECT_EQ(clash.related_lesson_ids, (QStringList{"b", "c"}));

  ConstructionState state;
  GroupPolicyDeferrals(planner).defer_compound_unit(unit, state);
  // One deferral for each member: the unit is put off as a whole, and all three cards count as
  // completed. The third is for "c", which names "a" and "b".
  ASSERT_EQ(state.deferrals.size(), 3u);
  EXPECT_EQ(state.completed.size(), 3);
  EXPECT_EQ(state.deferrals[2].related_lesson_ids, (QStringList{"a", "b"}));
}

TEST_F(PlannerTest, TheOptimisersRefusedTrialsLeaveThePlacementMapIdentical) {
  const QStringList ids = school.add_cards("a", "k1", "t1", 6);
  int day = 1;
  // The day is taken before it is raised: 1 gives d2, 4 gives d5, 5 gives d1 and 6 gives d2 again.
  // The first and the sixth card would thus share d2 in l4.
  for (const QString& id : ids) school.place(id, QStringLiteral("d%1").arg(day++ % 5 + 1), "l4");
  // Moves the first card out of the sixth one's cell. On d2 there is now a lesson in l1 and one in
  // l4 with nothing between them, which gives the optimizer something to improve.
  school.project.placements.mutable_at("a00").bell_period_id = "l1";
  PlanningWorkspace& detached = workspace();
  const OrderedMap<QString, Placement> before = detached.placements();
  int asked = 0;
  IncrementalMoveOptimizer optimiser(detached, PlannerStrategy::normal(),
                                     {.accept_candidate = [&](const OrderedMap<QString, Placement>&,
                                                              const PlacementPreview&) {
                                       // Counts the questions, so that the test can tell refused
                                       // trials from a run that tried nothing.
                                       ++asked;
                                       return false;
                                     }});
  const IncrementalOptimisationOutcome outcome = optimiser.run(ids);
  EXPECT_GT(asked, 0);
  EXPECT_EQ(outcome.accepted_moves + outcome.accepted_swaps, 0);
  // Compares the whole map, records included, so a refused trial has to put back exactly what it
  // changed.
  EXPECT_TRUE(detached.project().placements == before);
}

TEST_F(PlannerTest, AnAcceptedMoveKeepsThePlacementRecord) {
  school.add_card("a", {});
  // The last lesson of the day with nothing before it, a place from which the optimizer finds a
  // better cell.
  school.place("a", "d1", "l6");
  PlanningWorkspace& detached = workspace();
  const Placement before = detached.project().placements.at("a");
  IncrementalMoveOptimizer optimiser(detached, PlannerStrategy::quick(),
                                     {.accept_candidate = [](const OrderedMap<QString, Placement>&,
                                                             const PlacementPreview&) { return true; }});
  // The card is named twice, yet exactly one move is accepted.
  const IncrementalOptimisationOutcome outcome = optimiser.run({"a", "a"});
  ASSERT_EQ(outcome.accepted_moves, 1);
  const Placement& after = detached.project().placements.at("a");
  // A move changes where the lesson is, not which record it is: the id and both timestamps stay as
  // they were.
  EXPECT_EQ(after.id, before.id);
  EXPECT_EQ(after.created_at, before.created_at);
  EXPECT_EQ(after.updated_at, before.updated_at);
  // Compared as a pair, since a move may change the day, the period or both.
  EXPECT_NE(std::make_pair(after.teaching_day_id, after.bell_period_id),
            std::make_pair(before.teaching_day_id, before.bell_period_id));
}

TEST_F(PlannerTest, AStateBudgetOfOneHundredExhaustsTheOptimiser) {
  const QStringList ids = school.add_cards("a", "k1", "t1", 20);
  for (int index = 0; index < 20; ++index) {
    // Fills the first four lessons of five days, one card to a cell: index 7 goes to d3 in l2,
    // index 19 to d5 in l4.
    school.place(ids[index], QStringLiteral("d%1").arg(index % 5 + 1), QStringLiteral("l%1").arg(index / 5 + 1));
  }
  // Stays false throughout, so a cancel cannot be what ends the run.
  std::atomic<bool> cancelled = false;
  IncrementalMoveOptimizer optimiser(workspace(), PlannerStrategy::deep(),
                                     {.is_cancelled = [&] { return cancelled.load(); },
                                      .accept_candidate = [](const OrderedMap<QString, Placement>&,
                                                             const PlacementPreview&) { return false; },
                                      .max_explored_targets = 100});
  const IncrementalOptimisationOutcome outcome = optimiser.run(ids);
  // A used-up state budget is reported apart from a timeout, so a caller can tell which of the two
  // limits ended the run.
  EXPECT_TRUE(outcome.state_exhausted);
  EXPECT_FALSE(outcome.timed_out);
  // At least 100, not exactly: the count may pass the budget before the run notices it.
  EXPECT_GE(outcome.explored_targets, 100);
}

}  // namespace
}  // namespace zorvek
