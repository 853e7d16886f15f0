/*
 * Runs the optimiser on frozen snapshots and checks the status, message and change set it returns,
 * then checks on its own the acceptance step that decides which states are kept. A run works on
 * its snapshot and leaves the live project alone; its change set is applied only if the
 * fingerprints of scope, protection and settings still match. Runs that cannot search or find
 * nothing better end with a status and a Hungarian message. The acceptance tests offer states one
 * by one to an OptimizationAcceptance, which remembers the best so far, so the order of the offers
 * matters there.
 */
#include "application/planning/services/optimization_service.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/optimization_acceptance.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/services/change_set_fingerprints.h"
#include "tests/application/planning/services/early_exit_cases.h"

#include "tests/support/lesson_relation_rules.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace zorvek {
namespace {

using testing::BatchSchool;

// The school with a Monday gap to close and a locked card on Friday.
class OptimizationServiceTest : public ::testing::Test {
 protected:
  OptimizationServiceTest() { school.add_monday_gap_and_locked_friday(); }
  // Adds the link as a mandatory lesson relation rule, so the two cards form one unit in snapshots
  // taken afterwards.
  void follows(const QString& id, const QString& first, const QString& second) {
    school.add_rule(id, "lesson_relation", {}, "mandatory", testing::immediately_follows_config(first, second));
  }
  // Also replaces the live project, which the tests compare with and apply change sets to. Cards
  // and rules must be added to the school before this call, or neither the run nor the live
  // project knows them.
  PlanningSnapshot snapshot(const PlanningScope& scope = {.whole_project = true, .unplaced_only = false}) {
    live = school.valid_project();
    return build_planning_snapshot(live, make_planning_scope(scope), {.profile_id = "p"});
  }
  OptimizationResult run(const PlanningSnapshot& frozen, const PlanningModeRunOptions& options = {}) {
    return OptimizationService().run(frozen, options);
  }
  BatchSchool school;
  ProjectAggregate live;
};

TEST_F(OptimizationServiceTest, AGapIsClosedByAChangeSetThatTheSessionCheckAccepts) {
  const PlanningSnapshot frozen = snapshot();
  const OptimizationResult result = run(frozen);
  ASSERT_EQ(result.status, OptimisationStatus::Improved) << result.message_hu.toStdString();
  ASSERT_TRUE(result.change_set.has_value());
  const PlanningChangeSet& change_set = *result.change_set;
  EXPECT_EQ(change_set.mode, PlanningMode::Optimisation);
  EXPECT_TRUE(result.message_hu.startsWith("Javított terv készült: ")) << result.message_hu.toStdString();
  EXPECT_TRUE(result.message_hu.contains("osztályok lyukasórái")) << result.message_hu.toStdString();
  ASSERT_TRUE(result.baseline_metrics.has_value());
  // The change set carries the same starting figures as the result, so a page can show before and
  // after from either of them.
  EXPECT_EQ(change_set.before_metrics, *result.baseline_metrics);
  // The total number of class gaps must really fall; the status and the message alone would not
  // prove that the gap was closed.
  EXPECT_GT(result.baseline_metrics->class_gaps, change_set.after_metrics.class_gaps);
  EXPECT_FALSE(change_set.changed_card_ids.contains("locked"));
  // A locked card is listed as protected without any protection having been asked for.
  EXPECT_TRUE(change_set.protected_card_ids.contains("locked"));
  EXPECT_GT(result.explored_states, 0);
  EXPECT_TRUE(result.advisor.empty());
  EXPECT_EQ(live.placements, frozen.project.placements) << "the run never touches the project";

  // The change set applies while the page's scope, protection and settings are the run's.
  testing::expect_applies_only_under_its_settings(live, change_set, materialize_movable_scope(frozen),
                                                  make_optimisation_settings({}),
                                                  make_optimisation_settings({.change_budget = 23}));
}

TEST_F(OptimizationServiceTest, AChangeSetThatMovesALockedOrProtectedCardIsNeverApplied) {
  const PlanningSnapshot frozen = snapshot();
  // The same protection goes into this scope and into the run. If they differed, the fingerprints
  // below would not match and the refusals would prove nothing.
  const MaterializedMovableScope scope = materialize_movable_scope(frozen, make_planning_protection({"a"}));
  const OptimizationResult result = run(frozen, {.protection = make_planning_protection({"a"})});
  ASSERT_EQ(result.status, OptimisationStatus::Improved) << result.message_hu.toStdString();
  const PlanningChangeSet& change_set = *result.change_set;
  EXPECT_FALSE(change_set.changed_card_ids.contains("a"));
  const ChangeSetFingerprints current = testing::expected_fingerprints(scope, make_optimisation_settings({}));
  PlanningWorkspace judged(live);
  // The change set as the run made it has to be accepted first, so that the refusals further down
  // come from the moved card.
  ASSERT_TRUE(planning_change_set_acceptable(judged.checks(), live, change_set, current));

  // Works on a copy, so each call starts from the run's real change set. It changes the card's day
  // in the resulting placements and leaves the period and the list of changed cards as they were.
  const auto moving = [&](const QString& card, bool forget_fixed_lists) {
    PlanningChangeSet forged = change_set;
    for (Placement& placement : forged.after_placements) {
      if (placement.lesson_card_id == card) placement.teaching_day_id = "d4";
    }
    // With both lists emptied the change set no longer says that the card is fixed, so a refusal
    // cannot rest on what it claims about itself.
    if (forget_fixed_lists) {
      forged.protected_card_ids.clear();
      forged.outside_fixed_card_ids.clear();
    }
    return forged;
  };
  EXPECT_FALSE(planning_change_set_acceptable(judged.checks(), live, moving("a", false), current));
  EXPECT_FALSE(planning_change_set_acceptable(judged.checks(), live, moving("locked", true), current))
      << "a lock of the live project holds whatever the change set lists";
}

TEST_F(OptimizationServiceTest, RunsThatCannotSearchEndEarlyWithTheirReason) {
  const SearchBudget no_states{.name = "x", .state_limit = 0, .max_cards = 100};
  // Two cards, "a" and "b", are movable, one more than this budget takes.
  const SearchBudget one_card{.name = "x", .state_limit = 100, .max_cards = 1};
  // Each case gives a name, the run options, whether the run is cancelled beforehand, and the
  // expected status and message. A used-up change budget means that nothing is movable, while a
  // missing state or card allowance means that nothing could be proven.
  const std::vector<testing::EarlyExitCase<OptimisationStatus>> cases = {
      {"cancelled", {}, true, OptimisationStatus::Cancelled, "A futás megszakítva; a projekt változatlan maradt."},
      {"no change budget", {.settings = make_optimisation_settings({.change_budget = 0})}, false,
       OptimisationStatus::NoMovable, "Nincs áthelyezhető óra az érintett körben."},
      {"no states", {.settings = make_optimisation_settings({.budget = no_states})}, false,
       OptimisationStatus::NotProven, "A tervezéshez nem áll rendelkezésre idő, ezért nem készült javított terv."},
      {"too many cards", {.settings = make_optimisation_settings({.budget = one_card})}, false,
       OptimisationStatus::NotProven,
       "A kijelölt órakártyák száma meghaladja a választott tervezési mód ajánlott méretét."},
  };
  testing::expect_early_exits(
      cases, snapshot(), [this](const PlanningSnapshot& frozen, const PlanningModeRunOptions& options) { return run(frozen, options); },
      [](const OptimizationResult& result) {
        // The scope is filled in even on these exits, so the page can show which cards were meant.
        // The starting figures are absent.
        EXPECT_EQ(result.movable_scope.movable_card_ids, (QStringList{"a", "b"}));
        EXPECT_FALSE(result.baseline_metrics.has_value());
      });
}

TEST_F(OptimizationServiceTest, APartOfALinkedUnitNeedsTheClosureAndAWholeUnitIsLeftToRegeneration) {
  school.add_card("first", {.teacher = "t1", .subject = "art"});
  school.add_card("second", {.teacher = "t1"});
  school.place("first", "d2", "l1");
  school.place("second", "d2", "l2");
  follows("pair", "first", "second");

  // Just one half of the pair is selected and the closure is not accepted. The run refuses this
  // instead of quietly moving or splitting the pair.
  const OptimizationResult part = run(snapshot({.whole_project = true, .card_ids = {"first"}, .unplaced_only = false}));
  EXPECT_EQ(part.status, OptimisationStatus::InvalidConfiguration);
  EXPECT_EQ(part.message_hu, "A kijelölés egy együtt kezelendő óracsoportnak csak egy részét tartalmazza. Előbb "
                             "engedélyezd a kapcsolt órák bevonását.");
  EXPECT_TRUE(part.movable_scope.closure_required);

  // With the closure accepted the scope is valid, but its cards are both in a linked unit, which
  // the optimiser does not move. The message therefore points the user to regeneration.
  const OptimizationResult whole =
      run(snapshot({.whole_project = true, .card_ids = {"first"}, .unplaced_only = false}),
          {.settings = make_optimisation_settings({.accept_scope_closure = true})});
  EXPECT_EQ(whole.status, OptimisationStatus::NoMovable) << whole.message_hu.toStdString();
  EXPECT_EQ(whole.message_hu, "A mozgatható órák kapcsolt egységek részei; ezeket az Optimalizálás jelenleg nem "
                              "mozgatja. Használd az Újratervezést.");
  // Unlike the early exits, this one does report the figures of the start.
  EXPECT_TRUE(whole.baseline_metrics.has_value());
}

TEST_F(OptimizationServiceTest, AnErrorThatNoMovableCardTakesPartInCannotBeOptimisedAway) {
  school.add_card("x1", {.teacher = "t1", .class_id = "k2"});
  school.add_card("x2", {.teacher = "t1", .class_id = "k2", .subject = "art"});
  // Both cards stand in the same cell with the same class and teacher, which is a mandatory clash.
  // The scope below holds just "a" and "b", so no allowed move can clear it.
  school.place("x1", "e3", "m3");
  school.place("x2", "e3", "m3");
  const OptimizationResult result = run(snapshot({.whole_project = true, .card_ids = {"a", "b"}, .unplaced_only = false}));
  EXPECT_EQ(result.status, OptimisationStatus::InvalidConfiguration);
  EXPECT_EQ(result.message_hu, "A kiinduló órarend hatókörön kívüli vagy védett kötelező hibát tartalmaz; ezt az "
                               "Optimalizálás nem mozgathatja.");
  ASSERT_TRUE(result.baseline_metrics.has_value());
  // The figures are given with the refusal, so the user can see that the errors were there before
  // the run.
  EXPECT_GT(result.baseline_metrics->mandatory_violations, 0);
}

TEST(OptimizationServiceGoalTest, ATimetableWithNothingToImproveSaysWhetherAnyScoredGoalExists) {
  // One lesson of k1 first thing every day: no gap, no imbalance, nothing to gain.
  BatchSchool school;
  for (int day = 1; day <= 5; ++day) {
    const QString id = QStringLiteral("c%1").arg(day);
    school.add_card(id, {.teacher = "t1"});
    school.place(id, QStringLiteral("d%1").arg(day), "l1");
  }
  // The project is built anew at each call, so the rule added between the two runs is seen by the
  // second.
  const auto run = [&] {
    const ProjectAggregate project = school.valid_project();
    return OptimizationService().run(build_planning_snapshot(
        project, make_planning_scope({.whole_project = true, .unplaced_only = false}), {.profile_id = "p"}));
  };
  const OptimizationResult unscored = run();
  EXPECT_EQ(unscored.status, OptimisationStatus::NoBetterPlan) << unscored.message_hu.toStdString();
  EXPECT_EQ(unscored.message_hu, "Nincs beállítva pontozott ajánlott minőségi cél; az Optimalizálásnak jelenleg nincs "
                                 "mérhető javítási célja.");
  EXPECT_TRUE(unscored.baseline_metrics.has_value());

  // Every lesson is in the first period, so a limit at "l6" is met from the start. The rule gives
  // the optimiser a scored goal without giving it anything to improve: the status stays the same
  // and the message changes.
  school.add_rule("latest", "target_latest_period", {.classes = {"k1"}}, "recommended",
                  {{"period_id", "l6"}, {"limit_mode", "finish"}, {"week_mode", "A"}});
  const OptimizationResult scored = run();
  EXPECT_EQ(scored.status, OptimisationStatus::NoBetterPlan) << scored.message_hu.toStdString();
  EXPECT_EQ(scored.message_hu, "Az órarend minden pontozott és alapelvi célt teljesít; nincs javítandó eltérés.");
}

TEST_F(OptimizationServiceTest, ACancellationDuringTheSearchKeepsTheExploredCountAndNoChangeSet) {
  PlanningModeRunOptions options;
  // The lambda holds its own copy of the event, and setting that copy has to stop the run, so
  // copies must share one state. The stage is recognised by the start of its text; if that wording
  // changes, the event is never set and this test fails.
  options.progress = [event = options.cancel_event](int, int, const QString& stage) {
    if (stage.startsWith("Mozgásos javítás")) event.set();
  };
  const OptimizationResult result = run(snapshot(), options);
  EXPECT_EQ(result.status, OptimisationStatus::Cancelled);
  // A count above zero shows that the search had begun, which tells this case from a run cancelled
  // beforehand.
  EXPECT_GT(result.explored_states, 0);
  EXPECT_FALSE(result.change_set.has_value());
}

// The acceptance test on its own: k1 has a gap on Monday and Tuesday, and "far" of class k3
// can travel without any effect on the quality.
class OptimizationAcceptanceTest : public ::testing::Test {
 protected:
  OptimizationAcceptanceTest() {
    school.add_class("k3");
    const std::pair<const char*, const char*> cards[] = {{"a", "d1"}, {"c", "d2"}};
    for (const auto& [id, day] : cards) {
      school.add_card(id, {.teacher = "t1"});
      school.place(id, day, "l1");
      // The second lesson is placed at "l3", which leaves "l2" empty on both days. Moving "a2" or
      // "c2" to "l2" closes one gap with one changed unit.
      school.add_card(QString(id) + "2", {.teacher = "t2", .subject = "art"});
      school.place(QString(id) + "2", day, "l3");
    }
    school.add_card("far", {.teacher = "t1", .class_id = "k3"});
    school.place("far", "d3", "l5");
    // The workspace comes first, since the evaluator, the frame and the judged start below are all
    // made from it.
    workspace = std::make_unique<PlanningWorkspace>(school.valid_project(), PlanningView{.profile_id = "p"});
    principles = std::make_unique<TimetablePrinciplesEvaluator>(workspace->project());
    // The scope is empty, so each card counts as a unit of its own.
    frame = std::make_unique<ObjectiveFrame>(workspace->project(), scope);
    start = judge_timetable(*workspace, *principles, workspace->placements());
  }
  // The optimiser offers the state that its workspace holds.
  bool offer(OptimizationAcceptance& acceptance, const std::vector<std::tuple<QString, QString, QString>>& moves) {
    // Each offer begins from the start and not from the last state offered, so the moves listed
    // are the whole difference from the start.
    OrderedMap<QString, Placement> candidate = start.placements;
    for (const auto& [card, day, slot] : moves) {
      candidate.mutable_at(card).teaching_day_id = day;
      candidate.mutable_at(card).bell_period_id = slot;
    }
    // The candidate must be in the workspace before the check, because both arguments below are
    // read from the workspace. Otherwise the previous state would be judged under the new offer's
    // name.
    workspace->restore_placements(candidate);
    return acceptance.accept_candidate(
        workspace->placements(), workspace->checks().evaluate_placement_snapshot(workspace->ordered_placements()));
  }
  BatchSchool school;
  MaterializedMovableScope scope;
  // Declared before the evaluator and the frame that are made from its project, so it is also
  // destroyed after them.
  std::unique_ptr<PlanningWorkspace> workspace;
  std::unique_ptr<TimetablePrinciplesEvaluator> principles;
  std::unique_ptr<ObjectiveFrame> frame;
  JudgedTimetable start;
};

TEST_F(OptimizationAcceptanceTest, TheChangeBudgetCountsUnitsAgainstTheStart) {
  OptimizationAcceptance one(*frame, *principles, start, 1);
  EXPECT_FALSE(offer(one, {{"a2", "d1", "l2"}, {"c2", "d2", "l2"}})) << "two units for a budget of one";
  EXPECT_TRUE(offer(one, {{"a2", "d1", "l2"}}));
  // The state kept by now is just one unit away from this one. Counting from the kept state would
  // let the plan drift past the budget step by step.
  EXPECT_FALSE(offer(one, {{"a2", "d1", "l2"}, {"c2", "d2", "l2"}})) << "still two units away from the start";
  // A new acceptance with nothing kept yet takes the very state that the budget of one refused.
  OptimizationAcceptance two(*frame, *principles, start, 2);
  EXPECT_TRUE(offer(two, {{"a2", "d1", "l2"}, {"c2", "d2", "l2"}}));
}

TEST_F(OptimizationAcceptanceTest, AnEqualKeyIsRefusedAndTheSameQualityWithASmallerChangeIsKept) {
  OptimizationAcceptance acceptance(*frame, *principles, start, 3);
  // Moving "a2" closes the gap, while "far" travels two days for no gain. That leaves room for a
  // plan of equal quality with less change.
  ASSERT_TRUE(offer(acceptance, {{"a2", "d1", "l2"}, {"far", "d5", "l5"}}));
  // Only a strictly better key replaces the kept state, so offering the same state again is
  // refused.
  EXPECT_FALSE(offer(acceptance, {{"a2", "d1", "l2"}, {"far", "d5", "l5"}})) << "an equal key";
  EXPECT_TRUE(offer(acceptance, {{"a2", "d1", "l2"}})) << "the same quality, one unit and day fewer";
  // One unit, two period steps: profile q's third lesson starts between l2 and l3.
  EXPECT_EQ(acceptance.best_objective().key().change, (std::pair{1, 2}));
  // The smaller plan replaces the kept one completely; nothing of the earlier move of "far"
  // remains.
  EXPECT_EQ(acceptance.best().placements.at("far"), start.placements.at("far"));
  EXPECT_FALSE(offer(acceptance, {})) << "the start ranks below the kept improvement";
}

TEST_F(OptimizationAcceptanceTest, AStateThatTheSessionWouldRefuseToApplyIsNeverKept) {
  // "a" moved after "a2": one gap fewer, which the objective ranks first, but a later start
  // that costs the students more than the gap did, which the session's key ranks first.
  OrderedMap<QString, Placement> later = start.placements;
  // "a2" stands at "l3", so "a" at "l4" follows it directly and Monday's gap is gone, but the
  // class now starts at "l3" instead of "l1".
  later.mutable_at("a").bell_period_id = "l4";
  const JudgedTimetable judged = judge_timetable(*workspace, *principles, later);
  // The next two assertions make sure that the two keys really disagree about this state. If they
  // agreed, the refusal below would not show that both are asked.
  ASSERT_TRUE(optimisation_objective(*frame, start.placements, judged).key() <
              optimisation_objective(*frame, start.placements, start).key());
  ASSERT_TRUE(change_set_quality_key(start.check, start.quality) < change_set_quality_key(judged.check, judged.quality));

  OptimizationAcceptance acceptance(*frame, *principles, start, 3);
  EXPECT_FALSE(offer(acceptance, {{"a", "d1", "l4"}}));
  // Moving "a2" to "l2" closes the same gap without a later start. It is accepted, so the refusal
  // before it neither used up the budget nor changed the kept state.
  EXPECT_TRUE(offer(acceptance, {{"a2", "d1", "l2"}}));
}

}  // namespace
}  // namespace zorvek
