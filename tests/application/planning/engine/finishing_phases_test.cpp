/*
 * Exercises the steps that run after the first placing of lessons: the budget split of the partial
 * rescue, the start of the quality phase, the fallback after a failed room check, the global
 * coverage repair and the global daily balance. Some tests drive a whole run through
 * run_construction and watch its callbacks, while others call one phase directly on a prepared
 * plan. A scripted model stands in for the solver and records its requests, so both the questions
 * asked and the use made of the answers can be checked. A plan lives in two places, the
 * workspace's placements and the list of assignment records, and the tests of refused results
 * compare one or both with a copy taken beforehand.
 */
#include "application/checks/check_service.h"
#include "application/planning/engine/global_coverage.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"

#include "application/planning/cpsat/cp_solver_result.h"
#include "application/planning/cpsat/solver_error.h"
#include "application/planning/engine/daily_balance_phase.h"
#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/finishing_phases.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/engine/placed_records.h"
#include "tests/support/lesson_relation_rules.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace zorvek {
namespace {

using testing::BatchSchool;

// The global daily balance as the pipelines that run it hand it its settings.
const DailyBalanceSettings& BALANCE = depth_pipeline(PlanningDepth::Normal).daily_balance;
// The coverage repair's share of the time as the placing step hands it.
const double COVERAGE_SHARE = depth_pipeline(PlanningDepth::Normal).placing.coverage_share;

// The limit is the strategy's rescue budget divided by the number of profiles, rounded down and
// then raised to eight if it is smaller. A count of zero must not divide by zero; it gives the
// same limit as one profile would.
TEST(FinishingPhasesTest, ThePartialRescueSharesItsBudgetButGivesEachProfileAtLeastEight) {
  struct Case {
    PlannerStrategy strategy;
    int profiles;
    int limit;
  };
  // A copy of the normal strategy with another budget shows that the limit follows the strategy's
  // field and not its identifier.
  PlannerStrategy custom = PlannerStrategy::normal();
  custom.partial_rescue_budget = 256;
  // Quick with no profile returns its whole budget of 64; spread over ten profiles that would be
  // 6, so the floor of 8 applies. Deep gives one profile 1024, and 1024 / 200 = 5 is raised to 8
  // as well. The custom budget needs no floor: 256 / 2 = 128.
  for (const Case& test : {Case{PlannerStrategy::normal(), 3, 170}, Case{PlannerStrategy::quick(), 10, 8},
                           Case{PlannerStrategy::quick(), 0, 64}, Case{PlannerStrategy::deep(), 1, 1024},
                           Case{PlannerStrategy::deep(), 200, 8}, Case{custom, 2, 128}}) {
    EXPECT_EQ(partial_rescue_limit(test.strategy, test.profiles), test.limit)
        << test.strategy.identifier.toStdString() << " " << test.profiles;
  }
}

// Classes "k1" (teacher t1), "k3" (t2) and "k4" (t3), each card its own subject.
class FinishingRunTest : public ::testing::Test {
 protected:
  FinishingRunTest() {
    school.add_class("k3");
    school.add_class("k4");
    testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  }

  // Changes made to the school reach a run through valid_project(), so a test fills in its cards
  // before it builds a workspace from it.
  BatchSchool school;
};

// Twenty cards in two classes with different teachers fit easily, so both runs end complete and
// the quality flag is the one difference between them.
TEST_F(FinishingRunTest, TheQualityPhaseStartsOnceForACompletePlanAndNeverWithoutQuality) {
  const QStringList ids =
      school.add_own_subject_cards("a", "k1", "t1", 10) + school.add_own_subject_cards("b", "k3", "t2", 10);
  for (const bool improve : {false, true}) {
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    int started = 0;
    // The stage texts and the marker pushed by begin_quality_phase go into one list, which makes
    // their relative order testable and not just their presence.
    QStringList stages;
    IncrementalPlacementPlanner planner(
        detached, PlannerStrategy::normal(),
        {.progress = [&](int, int, const QString& stage) { stages.push_back(stage); },
         .improve_quality = improve,
         .begin_quality_phase = [&] {
           ++started;
           stages.push_back(u"begin"_qs);
         }});
    const IncrementalPlanOutcome outcome = run_construction(planner, ids);
    ASSERT_EQ(outcome.assignments.size(), 20u);
    EXPECT_EQ(started, improve ? 1 : 0);
    // indexOf gives -1 when the marker was never pushed, which is the expected outcome without
    // quality improvement.
    const qsizetype begin = stages.indexOf(u"begin"_qs);
    if (!improve) {
      EXPECT_EQ(begin, -1);
      EXPECT_FALSE(stages.contains(u"Az első teljes órarendi terv elkészült"_qs));
      continue;
    }
    // An assertion and not an expectation, because the next lines index the list at begin - 1 and
    // begin + 1. The callback has to come right after the report of the first complete plan and
    // right before the first fine-tuning report.
    ASSERT_GT(begin, 0);
    EXPECT_EQ(stages[begin - 1], "Az első teljes órarendi terv elkészült");
    EXPECT_EQ(stages[begin + 1], "Az elkészült órarend finomhangolása");
  }
}

// The begin_quality_phase callback belongs to complete plans. A plan that stays partial gets the
// gap reduction for partial plans instead, and its result must still evaluate without errors.
TEST_F(FinishingRunTest, APartialPlanIsRescuedWithoutStartingTheQualityPhase) {
  // Thirty-one cards for the thirty cells of one class: one is always left over.
  const QStringList ids = school.add_own_subject_cards("a", "k1", "t1", 31);
  // The improve_quality option is left at its default here, so it is the left-over card that this
  // test varies against the complete plan above.
  PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
  int started = 0;
  QStringList stages;
  IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick(),
                                      {.progress = [&](int, int, const QString& stage) { stages.push_back(stage); },
                                       .begin_quality_phase = [&] { ++started; }});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);
  EXPECT_EQ(outcome.assignments.size(), 30u);
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(stages.contains(u"A szabályos részterv lyukasóráinak csökkentése"_qs));
  EXPECT_TRUE(detached.checks().evaluate_placement_snapshot(detached.ordered_placements()).errors.empty());
}

// The room-safety check: when the improved plan's lessons cannot all get a room, the plan
// falls back to what construction made, placements and records alike.
TEST_F(FinishingRunTest, AFailedRoomCheckRestoresTheConstructionResult) {
  // The former placements that construction honours first make a late block the quality
  // phase shifts earlier.
  const QStringList ids = school.add_own_subject_cards("a", "k1", "t1", 6);
  // Six cards in two blocks of three: indices 0 to 2 go to d1 and 3 to 5 to d2, and index % 3 + 3
  // gives the lessons l3, l4 and l5 on each day. The free l1 and l2 leave the quality phase room
  // to improve.
  std::map<QString, Placement> former;
  for (int index = 0; index < 6; ++index) {
    former.emplace(ids[index], Placement{.id = "old" + ids[index], .lesson_card_id = ids[index],
                                         .teaching_day_id = index < 3 ? "d1" : "d2",
                                         .bell_period_id = QStringLiteral("l%1").arg(index % 3 + 3)});
  }
  // Each call builds its own workspace from the same school and the same former placements, so the
  // three runs differ just in the two flags. The workspace ends with the call, which is why the
  // placements are returned as a copy beside the outcome.
  const auto run = [&](bool improve, bool rooms_fail) {
    auto detached = std::make_unique<PlanningWorkspace>(school.valid_project(), PlanningView{.profile_id = "p"});
    // Room assignment is switched on because the test is about the room check at the end of the
    // run.
    detached->assign_rooms = true;
    // The searches ask about one card at a time; the final check asks about every roomless one.
    detached->room_feasibility = [rooms_fail](const ProjectAggregate&, const QStringList& affected) {
      return !rooms_fail || affected.size() <= 1;
    };
    IncrementalPlacementPlanner planner(*detached, PlannerStrategy::normal(),
                                        {.preferred_placements = former, .improve_quality = improve});
    IncrementalPlanOutcome outcome = run_construction(planner, ids);
    return std::make_pair(std::move(outcome), detached->project().placements);
  };
  // Without quality improvement the run ends with what construction made, which is the state that
  // the failed check has to bring back.
  const auto [constructed, constructed_placements] = run(false, false);
  const auto [improved, improved_placements] = run(true, false);
  // These two assertions keep the test meaningful: if the quality phase changed nothing, the
  // restored plan would equal the constructed one even without any fallback.
  ASSERT_GT(improved.lns_improvements, 0);
  ASSERT_NE(improved.assignments, constructed.assignments);
  const auto [restored, restored_placements] = run(true, true);
  EXPECT_EQ(restored.assignments, constructed.assignments);
  EXPECT_EQ(restored_placements.size(), constructed_placements.size());
  // Day and lesson are compared instead of whole placements, so a restored placement may differ in
  // its other fields. The size check before the loop rules out extra placements, and at() throws
  // if a card is missing.
  for (const PlannedAssignment& assignment : constructed.assignments) {
    const Placement& now = restored_placements.at(assignment.lesson_id);
    const Placement& then = constructed_placements.at(assignment.lesson_id);
    EXPECT_EQ(std::tie(now.teaching_day_id, now.bell_period_id), std::tie(then.teaching_day_id, then.bell_period_id));
  }
}

// The global attempt step is a callback that gets the planner and the state of the run. It has to
// find the cards ready for placing, and what it places must survive the construction that follows.
TEST_F(FinishingRunTest, TheGlobalAttemptStepSeesTheSchedulableCardsAndItsPlacementsStay) {
  const QStringList ids = school.add_own_subject_cards("a", "k1", "t1", 6);
  // A card with a pending week mode is not schedulable. It is handed to the run with the others,
  // yet must be absent from the list that the step sees.
  school.add_card("pending", {.week_mode = "pending"});
  PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
  QStringList seen;
  bool deferred_before = false;
  IncrementalPlacementPlanner planner(
      detached, PlannerStrategy::deep(),
      {.improve_quality = false, .global_attempt = [&](IncrementalPlacementPlanner& self, FinishingRun& run) {
         // The callback copies what it sees into locals of the test, because the run's state is
         // gone by the time the expectations are checked.
         seen = run.schedulable_ids;
         deferred_before = run.pre_pass_deferred;
         // Rows and columns count from zero, so column 4 is the fifth day, d5. The late corner is
         // a cell that the final plan can be checked for by name.
         const GridCell corner{.row = *self.session().grid("p").row_of_period("l6"), .column = 4};
         // A failing ASSERT leaves just this lambda and not the test, so the run would then go on
         // without a03 being placed by the step.
         ASSERT_TRUE(self.session().move_lesson("a03", corner, "p", std::nullopt));
         // Moving the lesson in the workspace is not enough: the step also has to add the record
         // and mark the card as completed, so that the run's bookkeeping agrees with the
         // workspace.
         run.state.assignments.push_back({.lesson_id = "a03", .profile_id = "p", .target = corner, .status = "allowed"});
         run.state.completed.insert("a03");
       }});
  const IncrementalPlanOutcome outcome = run_construction(planner, QStringList(ids) << "pending");
  EXPECT_EQ(seen, ids);
  EXPECT_TRUE(deferred_before);
  // Six records for six cards: a03 from the step and the other five from construction, with no
  // second record for a03 and none for the pending card.
  EXPECT_EQ(outcome.assignments.size(), 6u);
  EXPECT_EQ(detached.project().placements.at("a03").bell_period_id, "l6");
  EXPECT_EQ(detached.project().placements.at("a03").teaching_day_id, "d5");
}

// A stand-in for the global model: it puts every required card back where the preferred
// placements had it and places the extra cards it is told to at fixed cells.
struct FakeGlobalModel {
  // Consulted last, so a card that is also among the preferred placements goes back to its former
  // cell and its entry here has no effect.
  std::map<QString, std::pair<QString, QString>> extra{};  // card → (day, lesson)
  // Consulted first, so an entry here wins over the card's preferred placement.
  std::map<QString, std::pair<QString, QString>> moved{};  // required cards placed elsewhere
  // Passed on as given, whatever the model really placed. A test can thus have the same cells
  // reported as a complete or as an incomplete answer.
  bool complete = false;
  // What the exact model (no partial answer allowed) reports, placing nothing, when given.
  std::optional<QString> exact_diagnostic{};
  // Holds a copy of every request in the order asked. The tests call the model through lambdas
  // that capture it by reference, so the requests are collected in the test's own object.
  std::vector<GlobalPlacementRequest> requests{};

  // Answers a request by moving lessons in the session itself and listing them as candidates. The
  // caller therefore has a changed workspace in its hands and must put the old placements back if
  // it refuses the answer.
  GlobalPlacementResult operator()(PlanningWorkspace& session, const GlobalPlacementRequest& request) {
    requests.push_back(request);
    GlobalPlacementResult result{.used = true, .complete = complete};
    // Stands for an exact solve that ends with a given status. It returns before any lesson is
    // moved, while a request that allows a partial answer is still served in the normal way.
    if (exact_diagnostic && !request.allow_partial) {
      result.diagnostic = *exact_diagnostic;
      return result;
    }
    const ProfileGrid& grid = session.grid("p");
    const auto place = [&](const QString& id, const QString& day, const QString& slot) {
      const GridCell cell{.row = *grid.row_of_period(slot), .column = *grid.column_of_day(day)};
      // A move that the session refuses leaves the card out of both the candidates and the count,
      // so placed_count matches the lessons really moved.
      if (!session.move_lesson(id, cell, "p", std::nullopt)) return;
      result.candidates.push_back({.atom_id = id,
                                   .lesson_ids = {id},
                                   .members = {{.lesson_id = id, .profile_id = "p", .target = cell}},
                                   .status = "allowed"});
      ++result.placed_count;
    };
    // A card found in none of the three sources is skipped without a word, which is how the model
    // leaves a card unplaced. With no extra cells given, the answer holds just the cards that had
    // a preferred placement.
    for (const QString& id : request.lesson_ids) {
      if (moved.contains(id)) {
        place(id, moved.at(id).first, moved.at(id).second);
      } else if (request.preferred_placements && request.preferred_placements->contains(id)) {
        const Placement& before = request.preferred_placements->at(id);
        place(id, before.teaching_day_id, before.bell_period_id);
      } else if (extra.contains(id)) {
        place(id, extra.at(id).first, extra.at(id).second);
      }
    }
    return result;
  }
};

// Supplies a real partial plan and the bookkeeping that goes with it, so that the coverage and
// balance steps can be called directly, without the other phases of a run changing the plan in
// between.
class CoverageTest : public FinishingRunTest {
 protected:
  // Thirty-four cards placed by a construction run, and two more left out, of class "k4"
  // unless told otherwise.
  void construct(int count = 34, const QString& x1_class = "k4", const QString& x2_class = "k4") {
    // At most twenty cards go to k1 and the rest to k3: 34 gives 20 and 14, 40 gives 20 and 20, 31
    // gives 20 and 11. With thirty cells for a class, both keep at least ten free, so a left-out
    // card of either class can still find a cell.
    placed = school.add_own_subject_cards("a", "k1", "t1", std::min(count, 20)) +
             school.add_own_subject_cards("b", "k3", "t2", std::max(0, count - 20));
    frontier = placed + QStringList{"x1", "x2"};
    // Both left-out cards share teacher t3 even when their classes differ, so they can never be
    // taught at the same time.
    for (const auto& [id, class_id] : {std::pair{"x1", x1_class}, std::pair{"x2", x2_class}}) {
      testing::put(school.project.subjects, NamedEntity{.id = QString(id), .name = QString(id), .code = QString(id)});
      school.add_card(id, {.teacher = "t3", .class_id = class_id, .subject = id});
    }
    detached = std::make_unique<PlanningWorkspace>(school.valid_project(), PlanningView{.profile_id = "p"});
    // The builder gets neither a global model nor quality improvement, so the baseline comes from
    // construction alone. It is given just the cards in placed and never hears of x1 and x2.
    IncrementalPlacementPlanner builder(*detached, PlannerStrategy::quick(), {.improve_quality = false});
    state.assignments = run_construction(builder, placed).assignments;
    ASSERT_EQ(static_cast<qsizetype>(state.assignments.size()), placed.size());
    // The coverage step takes the records, the completed set, the deferred cards and the total as
    // separate arguments. They are filled in here so that they agree: 34 completed cards and two
    // deferred ones make a total of 36.
    for (const QString& id : placed) state.completed.insert(id);
    deferred.add_all("p", {"x1", "x2"});
    state.total = static_cast<int>(frontier.size());
  }

  // Runs one coverage repair with a fresh planner. The step changes the fixture's state in place
  // when it accepts an answer, and the improvement counter is copied out because the planner ends
  // with this call.
  void cover(FakeGlobalModel& model) {
    IncrementalPlacementPlanner planner(*detached, PlannerStrategy::normal(),
                                        {.global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
                                          return model(session, request);
                                        }});
    GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred, state.completed,
                                                    state.total, COVERAGE_SHARE);
    lns_improvements = planner.lns_improvements;
  }

  QStringList placed;
  QStringList frontier;
  std::unique_ptr<PlanningWorkspace> detached;
  ConstructionState state;
  DeferredByProfile deferred;
  int lns_improvements = 0;
};

// Thirty-four cards come back to their cells and x1 is added, so 35 placed cards beat the 34 of
// the baseline. The answer is taken although x2 is still missing: a repair need not be complete to
// count.
TEST_F(CoverageTest, ACoverageRepairThatPlacesOneMoreCardIsTaken) {
  construct();
  FakeGlobalModel model{.extra = {{"x1", {"d1", "l1"}}}};
  cover(model);
  ASSERT_EQ(model.requests.size(), 1u);
  // The cards already placed are required, so a partial answer may leave out x1 or x2 but may not
  // trade a placed lesson for one of them.
  EXPECT_EQ(model.requests[0].required_lesson_ids.size(), placed.size());
  EXPECT_TRUE(model.requests[0].allow_partial);
  EXPECT_EQ(model.requests[0].candidate_limit, 80);
  EXPECT_EQ(state.assignments.size(), 35u);
  // The message appears on all 35 records and not just on x1's, because an accepted answer
  // replaces the whole list.
  for (const PlannedAssignment& assignment : state.assignments) EXPECT_EQ(assignment.message, "Globális lefedettség-javítás");
  EXPECT_TRUE(state.completed.contains("x1"));
  EXPECT_EQ(deferred.cards("p"), QStringList{"x2"});
  EXPECT_EQ(lns_improvements, 1);
  EXPECT_TRUE(detached->project().placements.contains("x1"));
}

// The model returns the same 34 cards, and an equal count is no gain. Placements, records,
// deferred cards and the counter must all read as if no solve had taken place.
TEST_F(CoverageTest, ACoverageRepairThatPlacesNoMoreCardsLeavesTheBaselineWhole) {
  construct();
  const OrderedMap<QString, Placement> baseline = detached->placements();
  const std::vector<PlannedAssignment> records = state.assignments;
  FakeGlobalModel model;
  cover(model);
  ASSERT_EQ(model.requests.size(), 1u);
  EXPECT_EQ(detached->project().placements, baseline);
  EXPECT_EQ(state.assignments, records);
  EXPECT_EQ(deferred.cards("p"), (QStringList{"x1", "x2"}));
  EXPECT_EQ(lns_improvements, 0);
}

// Both answers place more cards than the baseline, 35 and 36, so the count alone would have them
// accepted. What refuses them is the cancellation in one case and the new errors in the other.
TEST_F(CoverageTest, ACoverageRepairCancelledDuringTheSolveOrBringingAnErrorLeavesTheBaselineWhole) {
  construct();
  const OrderedMap<QString, Placement> baseline = detached->placements();
  const std::vector<PlannedAssignment> records = state.assignments;
  // x1 and x2 at one cell: two lessons of class k4 and teacher t3 at once, errors that the
  // baseline does not have.
  struct Case {
    const char* name;
    std::map<QString, std::pair<QString, QString>> extra;
    bool cancel;
  };
  for (const Case& test : {Case{"cancelled", {{"x1", {"d1", "l1"}}}, true},
                           Case{"clash", {{"x1", {"d1", "l1"}}, {"x2", {"d1", "l1"}}}, false}}) {
    // Cancellation is reported only once the model has been called. Reported from the start, it
    // could stop the step before the solve, and the path that discards a finished answer would not
    // be reached.
    bool solving = false;
    FakeGlobalModel model{.extra = test.extra};
    IncrementalPlacementPlanner planner(
        *detached, PlannerStrategy::normal(),
        {.is_cancelled = [&] { return test.cancel && solving; },
         .global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
           solving = true;
           return model(session, request);
         }});
    // Both cases work on the same fixture state. That holds because a refused repair leaves it
    // untouched, which the expectations below confirm after each case.
    GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred, state.completed,
                                                    state.total, COVERAGE_SHARE);
    ASSERT_EQ(model.requests.size(), 1u) << test.name;
    EXPECT_EQ(detached->project().placements, baseline) << test.name;
    EXPECT_EQ(state.assignments, records) << test.name;
    EXPECT_EQ(planner.lns_improvements, 0) << test.name;
  }
}

// With 46 cards, two of k1 cannot be placed, so 30 + 14 = 44 are. The coverage repair serves
// completeness and not quality, so it has to run whether or not quality improvement is asked for.
TEST_F(FinishingRunTest, CoverageRunsForAPartialPlanUnderQuickEvenWithoutQuality) {
  // Thirty-two cards of k1 for its thirty cells, and fourteen of k3.
  const QStringList ids =
      school.add_own_subject_cards("a", "k1", "t1", 32) + school.add_own_subject_cards("b", "k3", "t2", 14);
  for (const bool improve : {false, true}) {
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    FakeGlobalModel model{.extra = {}};
    IncrementalPlacementPlanner planner(detached, PlannerStrategy::quick(),
                                        {.improve_quality = improve,
                                         .global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
                                           return model(session, request);
                                         }});
    const IncrementalPlanOutcome outcome = run_construction(planner, ids);
    EXPECT_EQ(outcome.assignments.size(), 44u) << improve;
    ASSERT_EQ(model.requests.size(), 1u) << improve;
    // The whole frontier is sent in its original order, left-out cards included, while the
    // required list holds just the 44 placed ones.
    EXPECT_EQ(model.requests[0].lesson_ids, ids) << improve;
    EXPECT_EQ(model.requests[0].required_lesson_ids.size(), 44) << improve;
    EXPECT_EQ(model.requests[0].construction_time_limit_s, PlannerStrategy::quick().global_repair_time_limit_s);
    EXPECT_EQ(outcome.deferrals.size(), 2u) << improve;
  }
}

// A SolverError means that the solver cannot be used, and the plan found so far is kept without
// it. Another exception has to reach the caller, but even then the workspace must be back at the
// baseline.
TEST_F(CoverageTest, AFailingSolverLeavesTheBaselineWholeAndOnlyASolverFailureIsSwallowed) {
  construct();
  const OrderedMap<QString, Placement> baseline = detached->placements();
  const std::vector<PlannedAssignment> records = state.assignments;
  for (const bool solver_failure : {true, false}) {
    int calls = 0;
    IncrementalPlacementPlanner planner(
        *detached, PlannerStrategy::normal(),
        {.global_solve = [&](PlanningWorkspace&, const GlobalPlacementRequest&) -> GlobalPlacementResult {
           ++calls;
           if (solver_failure) throw SolverError("A megoldó nem tölthető be.");
           throw std::runtime_error("other");
         }});
    if (solver_failure) {
      GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred, state.completed,
                                      state.total, COVERAGE_SHARE);
      // The same planner is used for the balance after the failed repair, which makes one call for
      // each step. An incomplete answer would bring a second balance attempt; an exception does
      // not.
      DailyBalancePhase(planner).improve_global_daily_balance(state.assignments, state.total, BALANCE);
      EXPECT_EQ(calls, 2);  // no second balance attempt after a failed solver
    } else {
      EXPECT_THROW(GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred,
                                                   state.completed, state.total, COVERAGE_SHARE),
                   std::runtime_error);
    }
    EXPECT_EQ(detached->project().placements, baseline) << solver_failure;
    EXPECT_EQ(state.assignments, records) << solver_failure;
  }
}

TEST_F(CoverageTest, TheRepairSpendsAtMostItsShareOfTheTimeLeftAndStartsNoSolveTooShortToHelp) {
  construct();
  const OrderedMap<QString, Placement> baseline = detached->placements();
  struct Case {
    double remaining;
    std::optional<double> time_limit;  // none: the model is not asked
  };
  // The share is 0.9 of the time left. Of 100 s that is 90 s, which the limit of one solve cuts to
  // 20 s; of 10 s it is 9 s, below that limit and used in full; of 0.2 s it is 0.18 s, too short
  // to start a solve.
  for (const Case test : {Case{100.0, 20.0}, Case{10.0, 9.0}, Case{0.2, std::nullopt}}) {
    FakeGlobalModel model;
    IncrementalPlacementPlanner planner(*detached, PlannerStrategy::normal(),
                                        {.remaining_time_s = [&]() -> std::optional<double> { return test.remaining; },
                                         .global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
                                           return model(session, request);
                                         }});
    GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred, state.completed,
                                                    state.total, COVERAGE_SHARE);
    // The number of requests is asserted first, because the next check reads the first element,
    // which does not exist in the case without a solve.
    ASSERT_EQ(model.requests.size(), test.time_limit ? 1u : 0u) << test.remaining;
    if (test.time_limit) {
      EXPECT_DOUBLE_EQ(model.requests[0].construction_time_limit_s, *test.time_limit);
    }
    EXPECT_EQ(detached->project().placements, baseline) << test.remaining;
  }
}

// Two rules bound the number of solves: the step stops when its share of the time is used up, and
// it remembers neighbourhoods that brought nothing so as not to repeat them. Each case makes one
// of the two decisive.
TEST_F(CoverageTest, NeighbourhoodsStopWhenTheirShareOfTheTimeIsSpentAndNoFailedOneIsSolvedAgain) {
  // x1 competes with the twenty k1 cards, x2 with the fourteen k3 ones: neighbourhoods of at
  // most 33 cards hold one of them each.
  construct(34, "k1", "k3");
  struct Case {
    const char* name;
    std::map<QString, std::pair<QString, QString>> extra;
    double seconds_per_solve;
    std::size_t solves;
  };
  // The whole timetable is tried first (its exact and partial solve), then the neighbourhoods:
  // x1's solve succeeds, so a second pass comes; x2's neighbourhood is the same as in the
  // first pass and is not solved again. With 50 s per solve the 90 s share of 100 s is spent
  // by the whole timetable's exact and partial solves, which take 100 s.
  for (const Case& test : {Case{"memo", {{"x1", {"d5", "l6"}}}, 1.0, 6u}, Case{"share", {}, 50.0, 2u}}) {
    // The first case places x1 and thereby changes the workspace, the state and the deferred
    // cards. All three are saved here and put back at the end of the loop, so the second case
    // starts from the same 34 cards.
    const OrderedMap<QString, Placement> baseline = detached->placements();
    const std::vector<PlannedAssignment> records = state.assignments;
    const ConstructionState saved_state = state;
    const DeferredByProfile saved_deferred = deferred;
    // A clock that moves only when the model is called, so the test does not depend on the speed
    // of the machine. At 50 s a solve, 50 s are used after the first, below the share of 90 s, so
    // the second still starts; after it 100 s are used and no third does.
    double now = 0.0;
    FakeGlobalModel model{.extra = test.extra};
    IncrementalPlacementPlanner planner(
        *detached, PlannerStrategy::normal(),
        {.remaining_time_s = [&]() -> std::optional<double> { return 100.0 - now; },
         .global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
           now += test.seconds_per_solve;
           return model(session, request);
         },
         .coverage_neighbourhood_limit = 33});
    GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred, state.completed,
                                                    state.total, COVERAGE_SHARE);
    // Collects which left-out cards the requests contained, in order. It serves the failure
    // message alone, where it shows which neighbourhood was solved too often or not at all.
    QStringList seen;
    for (const GlobalPlacementRequest& request : model.requests) {
      for (const char* id : {"x1", "x2"}) {
        if (request.lesson_ids.contains(id)) seen.push_back(id);
      }
    }
    EXPECT_EQ(model.requests.size(), test.solves) << test.name << " " << seen.join(u',').toStdString();
    detached->restore_placements(baseline);
    state = saved_state;
    deferred = saved_deferred;
  }
}

// With one card left out, a partial answer that keeps all required cards can gain only by placing
// that card, and then it is complete. Once the exact model has proven that no complete answer
// exists, the partial model has nothing to add.
TEST_F(CoverageTest, AOneCardNeighbourhoodWithoutATimetableAsksThePartialModelNothing) {
  // x1 competes with the twenty k1 cards, x2 with the fourteen k3 ones: neighbourhoods of at
  // most 33 cards hold one of them each. Only the whole timetable, with both cards left
  // out, still goes on to the partial model after the exact one found none.
  construct(34, "k1", "k3");
  for (const bool proven : {false, true}) {
    FakeGlobalModel model;
    // The diagnostic is the status name for an infeasible model, which is a proof. Without it the
    // exact solve merely ends incomplete, which leaves the question open.
    if (proven) model.exact_diagnostic = cp_solver_status_name(CpSolverStatus::Infeasible);
    IncrementalPlacementPlanner planner(*detached, PlannerStrategy::normal(),
                                        {.global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
                                           return model(session, request);
                                         },
                                         .coverage_neighbourhood_limit = 33});
    GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred, state.completed,
                                                    state.total, COVERAGE_SHARE);
    std::vector<qsizetype> left_out_by_partial_solves;
    for (const GlobalPlacementRequest& request : model.requests) {
      if (request.allow_partial) {
        left_out_by_partial_solves.push_back(request.lesson_ids.size() - request.required_lesson_ids.size());
      }
    }
    // Each number is the count of cards that a partial solve was free to leave out. With a proof
    // just the whole timetable goes on, since one of its two cards might still fit alone. Without
    // a proof the neighbourhoods of x1 and of x2 each add a partial solve with one card.
    const std::vector<qsizetype> expected = proven ? std::vector<qsizetype>{2} : std::vector<qsizetype>{2, 1, 1};
    EXPECT_EQ(left_out_by_partial_solves, expected) << proven;
  }
}

// A plan handed on with a consecutive pair of k4's left out, which the ejection chains do not
// move and whose neighbourhood only a solve longer than the first one places: the run goes on
// placing with a longer limit instead of settling for the partial plan's gap reduction, and
// the complete plan breaks no mandatory rule.
TEST_F(CoverageTest, ARunHandedAnIncompletePlanGoesOnPlacingBeforeTheGapReduction) {
  // Forty-two cards: too many for the two left out to have the whole timetable solved at once.
  construct(40);
  school.relate("pair", "immediately_follows", "x1", "x2").config = testing::immediately_follows_config("x1", "x2");
  // The relation was added after construct had built its workspace, so a new one is made from the
  // project that contains the rule, and the forty assignments are moved into it again.
  detached = std::make_unique<PlanningWorkspace>(school.valid_project(), PlanningView{.profile_id = "p"});
  for (const PlannedAssignment& assignment : state.assignments) {
    ASSERT_TRUE(detached->move_lesson(assignment.lesson_id, assignment.target, "p", std::nullopt));
  }
  // Read from the default options and not written as a number, so the test stays valid if that
  // default changes.
  const double first_solve_s = PlannerOptions{}.coverage_neighbourhood_time_limit_s;
  for (const PlannerStrategy& strategy : {PlannerStrategy::normal(), PlannerStrategy::deep()}) {
    const std::string name = strategy.identifier.toStdString();
    // Each strategy gets its own workspace with the same forty placements, because a run changes
    // the one it works on and completes it.
    PlanningWorkspace workspace(detached->project(), PlanningView{.profile_id = "p"});
    FakeGlobalModel placing{.extra = {{"x1", {"d1", "l1"}}, {"x2", {"d1", "l2"}}}, .complete = true};
    FakeGlobalModel failing;
    double longest_pair_solve_s = 0.0;
    QStringList stages;
    IncrementalPlacementPlanner planner(
        workspace, strategy,
        {.progress = [&](int, int, const QString& stage) { stages.push_back(stage); },
         .begin_quality_phase = [] {},
         .global_solve =
             [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
               // Requests without x1 are answered by putting the required cards back and adding
               // none. For the pair, the answer depends on the limit: at first_solve_s or below it
               // brings no gain, above it x1 goes to l1 and x2 to l2 of d1, which satisfies the
               // rule that x2 follows at once.
               if (!request.lesson_ids.contains("x1")) return failing(session, request);
               longest_pair_solve_s = std::max(longest_pair_solve_s, request.construction_time_limit_s);
               return request.construction_time_limit_s > first_solve_s ? placing(session, request)
                                                                        : failing(session, request);
             },
         // Neighbourhoods of the pair and its competitors, never the whole frontier at once.
         .coverage_neighbourhood_limit = 8,
         .starting_assignments = state.assignments});
    // The planner is handed all 42 cards, of which forty already have a starting assignment. The
    // outcome has to cover the whole frontier and not just the two cards added.
    const IncrementalPlanOutcome outcome = run_construction(planner, frontier);
    EXPECT_GT(longest_pair_solve_s, first_solve_s) << name;
    EXPECT_EQ(static_cast<qsizetype>(outcome.assignments.size()), frontier.size()) << name;
    EXPECT_TRUE(outcome.deferrals.empty()) << name;
    EXPECT_FALSE(stages.contains(u"A szabályos részterv lyukasóráinak csökkentése"_qs)) << name;
    EXPECT_TRUE(stages.contains(u"Az első teljes órarendi terv elkészült"_qs)) << name;
    EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty()) << name;
  }
}

// The model could place x1 if it were asked, so an unchanged plan shows that the step ended before
// any solve. The same call with 34 assignments does ask.
TEST_F(CoverageTest, ARunOfThirtyOneAssignmentsNeverAsksTheGlobalModel) {
  construct(31);
  const OrderedMap<QString, Placement> baseline = detached->placements();
  FakeGlobalModel model{.extra = {{"x1", {"d1", "l1"}}}};
  cover(model);
  EXPECT_TRUE(model.requests.empty());
  EXPECT_EQ(detached->project().placements, baseline);
}

// The fake returns the cells that the plan already has, so neither answer can be better and the
// plan must stay. What varies is whether the first answer is called complete, which decides if a
// second attempt follows.
TEST_F(CoverageTest, TheGlobalDailyBalanceTriesASecondAttemptAndKeepsOnlyAStrictlyBetterPlan) {
  construct();
  const OrderedMap<QString, Placement> baseline = detached->placements();
  const std::vector<PlannedAssignment> records = state.assignments;
  for (const bool complete : {false, true}) {
    FakeGlobalModel model{.complete = complete};
    IncrementalPlacementPlanner planner(*detached, PlannerStrategy::normal(),
                                        {.global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
                                          return model(session, request);
                                        }});
    DailyBalancePhase(planner).improve_global_daily_balance(state.assignments, state.total, BALANCE);
    // The same cells again are no strictly better plan.
    EXPECT_EQ(detached->project().placements, baseline) << complete;
    EXPECT_EQ(state.assignments, records) << complete;
    // A complete first answer ends the search even though it is then refused for bringing no gain.
    // An incomplete one leads to a second request that drops the bound on the spread of daily
    // loads and may use between 5 and 12 seconds.
    ASSERT_EQ(model.requests.size(), complete ? 1u : 2u);
    const GlobalPlacementRequest& first = model.requests[0];
    EXPECT_FALSE(first.allow_partial);
    EXPECT_TRUE(first.first_complete_only);
    EXPECT_TRUE(first.require_first_period_start);
    EXPECT_TRUE(first.include_non_core_student_compactness);
    EXPECT_EQ(first.maximum_student_daily_load_spread, 2);
    EXPECT_EQ(first.construction_time_limit_s, 12.0);
    // The balance works on the placed cards alone: the request holds 34 of them, although the
    // total passed in also counts x1 and x2.
    EXPECT_EQ(first.lesson_ids.size(), placed.size());
    if (!complete) {
      EXPECT_FALSE(model.requests[1].maximum_student_daily_load_spread.has_value());
      EXPECT_LE(model.requests[1].construction_time_limit_s, 12.0);
      EXPECT_GE(model.requests[1].construction_time_limit_s, 5.0);
    }
  }
}

// A complete plan of more movable cards than a large frontier is left to the quality passes
// without asking the global model at every depth, also by a very thorough run that has the
// large global construction's time: the model's search of the whole timetable again could not
// improve a complete plan within it.
TEST_F(FinishingRunTest, NoRunAsksTheGlobalModelToBalanceALargeCompletePlan) {
  // The division rounds down, so one more class makes the plan strictly larger than the limit.
  // Were the limit 100, 100 / 30 + 1 = 4 classes would give 120 lessons.
  const int classes = LARGE_GLOBAL_FRONTIER_LIMIT / 30 + 1;  // each with a full week of thirty lessons
  for (int index = 0; index < classes; ++index) {
    const QString class_id = QStringLiteral("c%1").arg(index);
    // Every class has its own teacher, so the full weeks can lie side by side without a clash.
    const QString teacher = QStringLiteral("ct%1").arg(index);
    school.add_class(class_id);
    testing::put(school.project.teachers, Teacher{.id = teacher, .name = teacher.toUpper()});
    const QStringList ids = school.add_own_subject_cards(class_id + u'-', class_id, teacher, 30);
    // The thirty cells are filled day by day: cell 0 is d1 l1, cell 7 is d2 l2 and cell 29 is d5
    // l6.
    for (int cell = 0; cell < 30; ++cell) {
      school.place(ids[cell], QStringLiteral("d%1").arg(cell / 6 + 1), QStringLiteral("l%1").arg(cell % 6 + 1));
    }
  }
  // Guards the premise: below the limit, an absent request would say nothing about large plans.
  ASSERT_GT(school.project.placements.size(), static_cast<std::size_t>(LARGE_GLOBAL_FRONTIER_LIMIT));
  struct Case {
    PlannerStrategy strategy;
    bool large_construction;
  };
  for (const auto& [strategy, large_construction] :
       {Case{PlannerStrategy::normal(), false}, Case{PlannerStrategy::deep(), false},
        Case{PlannerStrategy::very_deep(), true}}) {
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    std::vector<PlannedAssignment> records = testing::placed_records(detached);
    const OrderedMap<QString, Placement> entry = detached.placements();
    // The model would report a complete answer if it were asked, so the empty request list comes
    // from the phase's own decision.
    FakeGlobalModel model{.complete = true};
    IncrementalPlacementPlanner planner(
        detached, strategy,
        {.global_solve = [&](PlanningWorkspace& session,
                             const GlobalPlacementRequest& request) { return model(session, request); },
         .large_global_construction = large_construction,
         .global_construction_time_limit_s = 150.0});
    DailyBalancePhase(planner).improve_global_daily_balance(records, static_cast<int>(records.size()), BALANCE);
    EXPECT_TRUE(model.requests.empty()) << strategy.identifier.toStdString();
    EXPECT_EQ(detached.project().placements, entry) << strategy.identifier.toStdString();
  }
}

// A gain needs three things here: a complete answer, a strictly smaller quality key and no
// cancellation. The first block withholds the last of them, the rest of the test grants all three.
TEST_F(FinishingRunTest, TheGlobalDailyBalanceTakesAStrictlyBetterCompleteResolve) {
  // Two classes with three lessons a day, and one more lesson of k1 after a free fourth.
  QStringList cards;
  for (const auto& [class_id, teacher] : {std::pair{"k1", "t1"}, std::pair{"k3", "t2"}}) {
    for (int day = 1; day <= 5; ++day) {
      for (int lesson = 1; lesson <= 3; ++lesson) {
        const QString id = QStringLiteral("%1-%2-%3").arg(class_id).arg(day).arg(lesson);
        testing::put(school.project.subjects, NamedEntity{.id = id, .name = id, .code = id});
        school.add_card(id, {.teacher = teacher, .class_id = class_id, .subject = id});
        school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
        cards.push_back(id);
      }
    }
  }
  for (const char* id : {"late", "other"}) {
    testing::put(school.project.subjects, NamedEntity{.id = id, .name = id, .code = id});
  }
  school.add_card("late", {.teacher = "t1", .subject = "late"});
  // On d1 class k1 now has l1, l2, l3 and l5, a gap at l4 that the model closes by moving this one
  // lesson.
  school.place("late", "d1", "l5");
  school.add_card("other", {.teacher = "t2", .class_id = "k3", .subject = "other"});
  // Lies directly after k3's three lessons of d2 and so adds no gap. It brings the plan to 2 * 5 *
  // 3 + 2 = 32 lessons.
  school.place("other", "d2", "l4");
  cards << "late" << "other";
  {
    // Cancelled while the model solves: the plan found stays, records and placements alike.
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    const OrderedMap<QString, Placement> entry = detached.placements();
    bool solving = false;
    // The same answer that is accepted further down, so its refusal here is due to the
    // cancellation alone.
    FakeGlobalModel model{.moved = {{"late", {"d1", "l4"}}}, .complete = true};
    IncrementalPlacementPlanner planner(detached, PlannerStrategy::normal(),
                                        {.is_cancelled = [&] { return solving; },
                                         .global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
                                           solving = true;
                                           return model(session, request);
                                         }});
    std::vector<PlannedAssignment> records;
    // The phase changes records and placements together, so the records have to start out in step
    // with the workspace. Each target is the start cell that the grid gives for the placement.
    for (const Placement& placement : detached.ordered_placements()) {
      records.push_back({.lesson_id = placement.lesson_card_id, .profile_id = "p",
                         .target = *detached.grid("p").start_cell(placement), .status = "allowed"});
    }
    const std::vector<PlannedAssignment> entry_records = records;
    DailyBalancePhase(planner).improve_global_daily_balance(records, static_cast<int>(records.size()), BALANCE);
    ASSERT_EQ(model.requests.size(), 1u);
    EXPECT_EQ(detached.project().placements, entry);
    EXPECT_EQ(records, entry_records);
  }
  PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
  std::vector<PlannedAssignment> records;
  for (const Placement& placement : detached.ordered_placements()) {
    records.push_back({.lesson_id = placement.lesson_card_id, .profile_id = "p",
                       .target = *detached.grid("p").start_cell(placement), .status = "allowed"});
  }
  FakeGlobalModel model{.moved = {{"late", {"d1", "l4"}}}, .complete = true};
  int stages = 0;
  IncrementalPlacementPlanner planner(detached, PlannerStrategy::normal(),
                                      {.progress = [&](int, int, const QString& stage) {
                                         // Counts one exact stage text, so that the expectation
                                         // below catches both a missing and a repeated report.
                                         stages += stage == u"Az osztálynapok tömörítése elkészült"_qs ? 1 : 0;
                                       },
                                       .global_solve = [&](PlanningWorkspace& session, const GlobalPlacementRequest& request) {
                                         return model(session, request);
                                       }});
  // Taken before the phase runs, since the key is computed from the current plan and the phase
  // changes it. A smaller key means a better plan.
  const PlanQualityKey before = planner.authoritative_quality_key(planner.evaluate_whole_plan());
  DailyBalancePhase(planner).improve_global_daily_balance(records, static_cast<int>(records.size()), BALANCE);
  ASSERT_EQ(model.requests.size(), 1u);
  EXPECT_EQ(model.requests[0].lesson_ids.size(), cards.size());
  EXPECT_TRUE(planner.authoritative_quality_key(planner.evaluate_whole_plan()) < before);
  EXPECT_EQ(detached.project().placements.at("late").bell_period_id, "l4");
  // Records and placements must agree after the change as well: each record carries the new
  // message, also for lessons that kept their cell, and its target is the cell where the workspace
  // has the lesson.
  for (const PlannedAssignment& record : records) {
    EXPECT_EQ(record.message, "Lyukasórák és késői napkezdések globális csökkentése");
    EXPECT_EQ(detached.grid("p").start_cell(detached.project().placements.at(record.lesson_id)), record.target);
  }
  EXPECT_EQ(planner.lns_neighborhoods, 1);
  EXPECT_EQ(planner.lns_improvements, 1);
  EXPECT_EQ(stages, 1);
}

}  // namespace
}  // namespace zorvek
