#include "application/planning/services/feasibility_service.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/feasibility_breakdown.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/units/compound_layouts.h"
#include "domain/errors.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/application/planning/batch_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace zorvek {
namespace {

using testing::BatchSchool;

// The one-profile school with ten free lessons of class k1 (30 slots a week).
class FeasibilityServiceTest : public ::testing::Test {
 protected:
  FeasibilityServiceTest() {
    for (int index = 0; index < 10; ++index) {
      school.add_card(QStringLiteral("c%1").arg(index), {.teacher = index % 2 ? "t1" : "t2",
                                                         .subject = index % 3 ? "math" : "art"});
    }
  }
  PlanningSnapshot snapshot(const PlanningScope& scope = {.whole_project = true}) {
    live = school.valid_project();
    return build_planning_snapshot(live, scope, {.profile_id = "p"});
  }
  BatchSchool school;
  ProjectAggregate live;
};

TEST_F(FeasibilityServiceTest, TenFreeCardsAreAllPlacedByACheckedWitnessPlanAndTheProjectStaysAsItWas) {
  const PlanningSnapshot frozen = snapshot();
  const QString before = semantic_project_fingerprint(live);
  std::vector<QString> stages;
  int timed_phases = 0;
  const FeasibilityResult result = FeasibilityService().run(
      frozen, {.budget = SearchBudget::quick(),
               .progress = [&](int, int, const QString& stage) { stages.push_back(stage); },
               .timed_phase_started = [&] { ++timed_phases; }});

  EXPECT_EQ(result.status, FeasibilityStatus::Feasible);
  EXPECT_EQ(result.message_hu, "Minden vizsgált órakártyához készült ellenőrzött elhelyezési terv.");
  EXPECT_EQ(result.snapshot_fingerprint, frozen.fingerprint);
  EXPECT_EQ(result.scope, frozen.scope);
  EXPECT_EQ(result.breakdown, (FeasibilityBreakdown{.eligible_total = 10, .planned_now = 10}));
  EXPECT_TRUE(result.evidence.empty());
  EXPECT_GT(result.elapsed_ms, 0.0);
  ASSERT_TRUE(result.witness_plan.has_value());
  const BatchPlacementPlan& plan = *result.witness_plan;
  EXPECT_EQ(plan.items.size(), 10u);
  EXPECT_EQ(plan.after_placements.size(), 10u);
  EXPECT_TRUE(plan.before_placements.empty());
  EXPECT_EQ(plan.expected_cards.size(), 10u);
  EXPECT_EQ(plan.profile_id, "p");
  EXPECT_EQ(plan.scope, "project");
  EXPECT_EQ(plan.snapshot_fingerprint, frozen.fingerprint);
  EXPECT_EQ(plan.resolved_scope, frozen.scope);
  EXPECT_TRUE(std::none_of(plan.issues.begin(), plan.issues.end(),
                           [](const CheckIssue& issue) { return issue.severity == "error"; }));
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front(), "Az órarendi adatok ellenőrzése");
  EXPECT_NE(std::find(stages.begin(), stages.end(), "Hiteles végellenőrzés"), stages.end());
  // The first complete plan starts the timed improvement phase, once.
  EXPECT_EQ(timed_phases, 1);

  // The plan applies to the project it was made from, which the run left untouched.
  EXPECT_EQ(semantic_project_fingerprint(live), before);
  EXPECT_TRUE(live.placements.empty());
  EXPECT_TRUE(frozen.project.placements.empty());
  EXPECT_NO_THROW(batch_plan_candidate(live, plan).validate());
}

// A normal run makes the whole quick run first and then its own; both stages reach a complete
// plan, and the caller hears of the first one once.
TEST_F(FeasibilityServiceTest, AStagedRunAnnouncesItsFirstCompletePlanOnceThoughEachStageReachesOne) {
  int complete_plans = 0;
  int timed_phases = 0;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot(), {.budget = SearchBudget::normal(),
                   .progress = [&](int, int, const QString& stage) {
                     complete_plans += stage == "Az első teljes órarendi terv elkészült";
                   },
                   .timed_phase_started = [&] { ++timed_phases; }});

  EXPECT_EQ(result.status, FeasibilityStatus::Feasible);
  EXPECT_EQ(complete_plans, 2);
  EXPECT_EQ(timed_phases, 1);
}

// The first preflight blocks c0 and any later one would not: a stage that made its own would
// place all ten cards.
TEST_F(FeasibilityServiceTest, AStagedRunMakesThePreflightOnceAndItsLaterStageKeepsTheFirstStagesFindings) {
  int preflights = 0;
  std::vector<FeasibilityBreakdown> stage_breakdowns;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot(),
      {.budget = SearchBudget::normal(),
       .depth_ended = [&](const SearchBudget&,
                          const FeasibilityResult& ending) { stage_breakdowns.push_back(ending.breakdown); },
       .preflight =
           [&](const ProjectAggregate& project, const QStringList& card_ids) {
             PlanningPreflightReport report = run_planning_preflight(project, card_ids);
             if (preflights++ == 0) {
               report.issues.push_back({.code = "subject_missing",
                                        .what_happened_hu = "Első jelentés",
                                        .blocker_hu = "x",
                                        .guidance_hu = "y",
                                        .card_ids = {"c0"}});
               report.blocked_card_ids = {"c0"};
             }
             return report;
           }});

  EXPECT_EQ(preflights, 1);
  ASSERT_EQ(stage_breakdowns.size(), 2u);
  for (const FeasibilityBreakdown& breakdown : stage_breakdowns) {
    EXPECT_EQ(breakdown.planned_now, 9);
    EXPECT_EQ(breakdown.manual_decision_required, 1);
  }
  EXPECT_EQ(result.breakdown.planned_now, 9);
}

// Card g may only take Monday's first lesson, where its teacher is held by a locked card, so
// no plan is complete, though nothing proves it before the search. The deeper stage goes on
// from the quick stage's plan, and when that ends incomplete it constructs again from scratch
// in the time left: on a school where not every card fits, the shallower plan can be a dead
// end that the deeper means spend their whole stage on. The better of its two plans ends the
// stage, and the run never ends below the quick stage.
TEST_F(FeasibilityServiceTest, ADeeperStageThatGoesOnFromAnIncompletePlanAlsoConstructsFromScratchAndKeepsTheBest) {
  school.add_class("k3");
  school.project.classes.mutable_at("k3").site_id = "s1";  // the plans are judged as whole projects
  school.add_card("busy", {.teacher = "t2", .class_id = "k3"}).is_locked = true;
  school.place("busy", "d1", "l1");
  school.add_group("g1", "Szakkör");
  school.add_card("g", {.teacher = "t2", .group = "g1"});
  school.add_rule("monday-first", "group_placement_policy", RuleTargets{.groups = {"g1"}}, "mandatory",
                  QJsonObject{{"mode", "allowed_periods"}, {"weekdays", QJsonArray{1}},
                              {"allowed_period_ids", QJsonArray{"l1"}}, {"week_mode", "every"},
                              {"buffer_periods", 0}});
  int data_checks = 0;
  std::vector<int> depth_placed;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot(), {.budget = scaled_in_time(SearchBudget::normal(), 0.1),
                   .progress = [&](int, int, const QString& stage) {
                     data_checks += stage == "Az órarendi adatok ellenőrzése";
                   },
                   .depth_ended = [&](const SearchBudget&, const FeasibilityResult& ending) {
                     depth_placed.push_back(ending.breakdown.planned_now);
                   }});

  ASSERT_EQ(depth_placed.size(), 2u);
  EXPECT_EQ(depth_placed.front(), 10);
  // The quick stage, the normal stage's continuation of it, and its construction from scratch.
  EXPECT_EQ(data_checks, 3);
  EXPECT_GE(depth_placed.back(), depth_placed.front());
  EXPECT_EQ(result.breakdown.planned_now, depth_placed.back());
  EXPECT_NE(result.status, FeasibilityStatus::Feasible);
}

// A preflight that cannot finish stops a staged run in its first stage, before any search.
TEST_F(FeasibilityServiceTest, AStagedRunWhosePreflightFailsStopsBeforeAnySearchWithTheSameMessage) {
  int preflights = 0;
  std::vector<FeasibilityResult> stage_endings;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot(),
      {.budget = SearchBudget::normal(),
       .depth_ended = [&](const SearchBudget&, const FeasibilityResult& ending) { stage_endings.push_back(ending); },
       .preflight = [&](const ProjectAggregate&, const QStringList&) -> PlanningPreflightReport {
         ++preflights;
         throw ZorvekError("unreadable relations");
       }});

  EXPECT_EQ(preflights, 1);
  EXPECT_EQ(result.status, FeasibilityStatus::InvalidConfiguration);
  EXPECT_EQ(result.message_hu.toStdString(),
            "A kapcsolatok ellenőrzése nem fejezhető be. Nyisd meg a Kapcsolatok oldalt, és ellenőrizd a kijelölt "
            "órákat.");
  EXPECT_FALSE(result.witness_plan.has_value());
  EXPECT_EQ(result.explored_states, 0);
  EXPECT_EQ(result.breakdown, feasibility_breakdown(snapshot()));
  ASSERT_EQ(stage_endings.size(), 2u);
  for (const FeasibilityResult& ending : stage_endings) {
    EXPECT_EQ(ending.status, FeasibilityStatus::InvalidConfiguration);
    EXPECT_EQ(ending.message_hu, result.message_hu);
  }
}

TEST_F(FeasibilityServiceTest, AScopeAboveTheCardLimitIsRefusedBeforeAnySearch) {
  for (int index = 10; index < 5001; ++index) school.add_card(QStringLiteral("c%1").arg(index), {});
  const PlanningSnapshot frozen = snapshot();
  ASSERT_EQ(frozen.scope.unplaced_card_ids.size(), 5001);
  const FeasibilityResult result = FeasibilityService().run(frozen, {.budget = SearchBudget::quick()});
  EXPECT_EQ(result.status, FeasibilityStatus::NotProven);
  EXPECT_EQ(result.message_hu, "A kijelölt órakártyák száma meghaladja a választott tervezési mód ajánlott méretét.");
  EXPECT_FALSE(result.witness_plan.has_value());
  EXPECT_EQ(result.explored_states, 0);
  EXPECT_EQ(result.breakdown.search_unresolved, 5001);
}

TEST_F(FeasibilityServiceTest, EarlyExitsCarryTheirOwnStatusAndMessage) {
  struct Case {
    const char* what;
    SearchBudget budget;
    bool cancel;
    FeasibilityStatus status;
    QString message;
  };
  const Case cases[] = {
      {"cancelled", SearchBudget::quick(), true, FeasibilityStatus::Cancelled,
       "A vizsgálat megszakítva; a projekt változatlan maradt."},
      {"no state budget", {.name = "x", .state_limit = 0, .max_cards = 100}, false, FeasibilityStatus::NotProven,
       "A tervezéshez nem áll rendelkezésre idő. Ettől még lehet megfelelő órarend."},
      {"no time at all", {.name = "x", .state_limit = 100, .max_cards = 100, .hard_time_limit_s = 0.0}, false,
       FeasibilityStatus::NotProven, "Az időkeret lejárt; ez nem bizonyított lehetetlenség."},
  };
  const PlanningSnapshot frozen = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CancellationEvent event;
    if (c.cancel) event.set();
    const FeasibilityResult result = FeasibilityService().run(frozen, {.budget = c.budget, .cancel_event = event});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message_hu, c.message);
    EXPECT_FALSE(result.witness_plan.has_value());
    EXPECT_EQ(result.snapshot_fingerprint, frozen.fingerprint);
  }
}

TEST_F(FeasibilityServiceTest, ACancellationDuringTheSearchDropsWhateverThePlannerFound) {
  CancellationEvent event;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot(), {.budget = SearchBudget::quick(), .cancel_event = event, .progress = [&](int done, int, const QString&) {
                     if (done > 0) event.set();
                   }});
  EXPECT_EQ(result.status, FeasibilityStatus::Cancelled);
  EXPECT_FALSE(result.witness_plan.has_value());
}

TEST_F(FeasibilityServiceTest, NothingToPlaceIsFeasibleAndAllLockedCardsCountApart) {
  for (int index = 0; index < 10; ++index) school.project.lesson_cards.mutable_at(QStringLiteral("c%1").arg(index)).is_locked = true;
  const FeasibilityResult result = FeasibilityService().run(snapshot(), {.budget = SearchBudget::quick()});
  EXPECT_EQ(result.status, FeasibilityStatus::Feasible);
  EXPECT_EQ(result.message_hu, "A hatókörben nincs elhelyezetlen órakártya.");
  EXPECT_EQ(result.breakdown, (FeasibilityBreakdown{.locked_excluded = 10}));
}

TEST_F(FeasibilityServiceTest, ALinkedUnitWithAMissingMemberIsQuarantinedWithItsTexts) {
  school.add_group("g", "Angol A");
  school.add_group("h", "Angol B");
  school.add_card("g1", {.teacher = "t1", .group = "g"});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});

  // The incomplete unit is itself an error of the starting timetable; it names no planned
  // card, so the run keeps it and says so.
  const std::string kept_error =
      " A kiinduló órarend 1 már meglévő ütközése változatlanul megmarad, és az Ellenőrzésekben továbbra is látható.";
  const FeasibilityResult only_broken =
      FeasibilityService().run(snapshot({.card_ids = {"g1"}}), {.budget = SearchBudget::quick()});
  EXPECT_EQ(only_broken.status, FeasibilityStatus::InvalidConfiguration);
  EXPECT_EQ(only_broken.message_hu.toStdString(),
            "A vizsgált órák kapcsolati beállítása hiányos, ezért ezekhez még nem készíthető elhelyezési terv." +
                kept_error);
  ASSERT_EQ(only_broken.evidence.size(), 1u);
  EXPECT_EQ(only_broken.evidence[0].category, "parallel_unit_incomplete");
  EXPECT_EQ(only_broken.evidence[0].affected_card_ids, QStringList{"g1"});
  EXPECT_EQ(only_broken.breakdown.configuration_required, 1);

  const FeasibilityResult mixed = FeasibilityService().run(snapshot(), {.budget = SearchBudget::quick()});
  EXPECT_EQ(mixed.status, FeasibilityStatus::PartiallyFeasible);
  EXPECT_EQ(mixed.message_hu.toStdString(),
            "A hibásan összekapcsolt órák kimaradtak, a többi órához elkészült a használható terv." + kept_error);
  ASSERT_TRUE(mixed.witness_plan.has_value());
  EXPECT_EQ(mixed.witness_plan->items.size(), 10u);
  EXPECT_EQ(mixed.breakdown,
            (FeasibilityBreakdown{.eligible_total = 11, .planned_now = 10, .remaining_after_apply = 1,
                                  .configuration_required = 1}));
}

// The same teacher and class twice in one slot: a teacher and a class overlap.
TEST_F(FeasibilityServiceTest, AStartingOverlapAwayFromThePlanIsKeptAndReported) {
  school.add_card("x1", {.teacher = "t1", .subject = "art"});
  school.add_card("x2", {.teacher = "t1", .subject = "art"});
  school.place("x1", "d5", "l6");
  school.place("x2", "d5", "l6");
  const FeasibilityResult result = FeasibilityService().run(snapshot(), {.budget = SearchBudget::quick()});
  EXPECT_EQ(result.status, FeasibilityStatus::Feasible);
  EXPECT_EQ(result.message_hu.toStdString(),
            "Minden vizsgált órakártyához készült ellenőrzött elhelyezési terv. A kiinduló órarend 2 már meglévő "
            "ütközése változatlanul megmarad, és az Ellenőrzésekben továbbra is látható.");
  ASSERT_TRUE(result.witness_plan.has_value());
  // The placed pair stays where it was; locked or not, only the planned cards move.
  for (const Placement& placement : result.witness_plan->after_placements) {
    if (placement.lesson_card_id == "x1" || placement.lesson_card_id == "x2") {
      EXPECT_EQ(placement.teaching_day_id, "d5");
      EXPECT_EQ(placement.bell_period_id, "l6");
    }
  }
}

TEST_F(FeasibilityServiceTest, LockedPlacedCardsStayWhereTheyAreAndLockedUnplacedOnesAreLeftOut) {
  school.add_card("fixed", {.teacher = "t1"}).is_locked = true;
  school.place("fixed", "d1", "l1");
  school.add_card("held", {.teacher = "t2"}).is_locked = true;
  const FeasibilityResult result = FeasibilityService().run(snapshot(), {.budget = SearchBudget::quick()});
  EXPECT_EQ(result.status, FeasibilityStatus::Feasible);
  EXPECT_EQ(result.breakdown.locked_excluded, 1);
  ASSERT_TRUE(result.witness_plan.has_value());
  const auto& after = result.witness_plan->after_placements;
  const auto fixed = std::find_if(after.begin(), after.end(), [](const Placement& p) { return p.lesson_card_id == "fixed"; });
  ASSERT_NE(fixed, after.end());
  EXPECT_EQ(fixed->teaching_day_id, "d1");
  EXPECT_EQ(fixed->bell_period_id, "l1");
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const Placement& p) { return p.lesson_card_id == "held"; }));
}

// Teacher t1 teaches class k3 in every slot of the week with locked lessons: a new lesson of
// t1 for class k1 has no slot left, and the search proves it without running out of budget.
TEST_F(FeasibilityServiceTest, ACardWithNoFreeSlotAtAllIsInfeasibleWithErrorEvidence) {
  school.project.lesson_cards.clear();
  school.add_class("k3");
  for (int day = 1; day <= 5; ++day) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      const QString id = QStringLiteral("busy%1%2").arg(day).arg(lesson);
      school.add_card(id, {.teacher = "t1", .class_id = "k3"}).is_locked = true;
      school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
    }
  }
  school.add_card("new", {.teacher = "t1"});
  const FeasibilityResult result = FeasibilityService().run(snapshot(), {.budget = SearchBudget::quick()});
  EXPECT_EQ(result.status, FeasibilityStatus::Infeasible) << result.message_hu.toStdString();
  EXPECT_EQ(result.message_hu.toStdString(), "A kötelező feltételek mellett nincs megfelelő időpont.");
  EXPECT_FALSE(result.witness_plan.has_value());
  EXPECT_EQ(result.breakdown.no_target_found, 1);
  ASSERT_EQ(result.evidence.size(), 1u);
  EXPECT_EQ(result.evidence[0].affected_card_ids, QStringList{"new"});
  EXPECT_EQ(result.advisor.size(), 1u);
}

// With a single active room, two roomless lessons of different classes and teachers, which
// would otherwise share a slot, are planned at different times when the run assigns rooms:
// the working copy's room test is the automatic room assignment.
TEST_F(FeasibilityServiceTest, ARunThatAssignsRoomsNeverPlansMoreRoomlessLessonsAtOnceThanThereAreRooms) {
  school.project.lesson_cards.clear();
  school.add_class("k3");
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t2", .class_id = "k3"});
  school.project.rooms.mutable_at("r2").active = false;
  live = school.valid_project();
  const PlanningSnapshot frozen = build_planning_snapshot(live, {.whole_project = true},
                                                          {.profile_id = "p", .assign_rooms = true});
  const FeasibilityResult result = FeasibilityService().run(frozen, {.budget = SearchBudget::quick()});
  ASSERT_EQ(result.status, FeasibilityStatus::Feasible) << result.message_hu.toStdString();
  const std::vector<Placement>& after = result.witness_plan->after_placements;
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NE(std::tie(after[0].teaching_day_id, after[0].bell_period_id),
            std::tie(after[1].teaching_day_id, after[1].bell_period_id));

  const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(live, frozen.context);
  ProjectAggregate crowded = live;
  for (const char* card : {"a", "b"}) {
    crowded.placements.insert_or_assign(card, Placement{.id = QStringLiteral("p-%1").arg(card), .lesson_card_id = card,
                                                        .teaching_day_id = "d1", .bell_period_id = "l1"});
  }
  EXPECT_FALSE(batch_candidate_rooms_feasible(*workspace, crowded, {"a"}));
  crowded.placements.mutable_at("b").teaching_day_id = "d2";
  EXPECT_TRUE(batch_candidate_rooms_feasible(*workspace, crowded, {"a"}));
}

// The group lesson may only take Monday's first lesson, which its teacher already teaches
// elsewhere. A search that ran its course proves that and keeps the planner's own reason; one
// that ran out of states only failed to find a place, and says so.
TEST_F(FeasibilityServiceTest, ANoTargetReasonOfABoundedSearchIsReworded) {
  school.add_class("k3");
  school.add_card("busy", {.teacher = "t2", .class_id = "k3"}).is_locked = true;
  school.place("busy", "d1", "l1");
  school.add_group("g1", "Szakkör");
  school.add_card("g", {.teacher = "t2", .group = "g1"});
  school.add_rule("monday-first", "group_placement_policy", RuleTargets{.groups = {"g1"}}, "mandatory",
                  QJsonObject{{"mode", "allowed_periods"}, {"weekdays", QJsonArray{1}},
                              {"allowed_period_ids", QJsonArray{"l1"}}});
  struct Case {
    int state_limit;
    QString code;
    QString title;
    QString guidance;
  };
  const Case cases[] = {
      {SearchBudget::quick().state_limit, "group_policy_no_allowed_target", "Nincs hely az engedélyezett idősávban",
       "Bővítsd az engedélyezett tanítási órákat, vagy oldd fel az érintett tanár-, terem- és osztályütközést."},
      {1, "search_limit", "További keresés szükséges", "Próbáld meg a Normál vagy Alapos tervezési módot."},
  };
  for (const Case& test : cases) {
    SearchBudget budget = SearchBudget::quick();
    budget.state_limit = test.state_limit;
    const FeasibilityResult result = FeasibilityService().run(snapshot(), {.budget = budget});
    ASSERT_TRUE(result.witness_plan.has_value()) << result.message_hu.toStdString();
    const std::vector<BatchPlacementSkip>& skipped = result.witness_plan->skipped;
    const auto skip = std::find_if(skipped.begin(), skipped.end(),
                                   [](const BatchPlacementSkip& entry) { return entry.lesson_id == "g"; });
    ASSERT_NE(skip, skipped.end()) << test.state_limit;
    EXPECT_EQ(skip->reason_code, test.code);
    EXPECT_EQ(skip->title, test.title);
    EXPECT_EQ(skip->guidance, test.guidance);
    // The detail and the rule behind it survive the rewording.
    EXPECT_EQ(skip->related_rule_ids, QStringList{"monday-first"});
    if (test.code == "search_limit") {
      EXPECT_EQ(skip->reason, "A választott tervezési keretben még nem készült szabályos elhelyezés; ettől az óra "
                              "nem bizonyítottan elhelyezhetetlen.");
      EXPECT_EQ(result.status, FeasibilityStatus::PartiallyFeasible);
      EXPECT_EQ(result.message_hu, "A tervező elérte a választott mód határát; az eddig elkészült szabályos terv "
                                   "használható.");
    } else {
      EXPECT_EQ(result.status, FeasibilityStatus::PartiallyFeasible);
      EXPECT_EQ(result.breakdown.no_target_found, 1);
    }
  }
}

// The group lesson may only take Monday's first lesson, which its teacher already teaches
// elsewhere, so the quick stage of a normal run ends its placing with one card left: it hands
// its plan over at once, without the quality phases of a partial plan or a further round, and
// the normal stage goes on from it.
TEST_F(FeasibilityServiceTest, AStagedRunWhoseFirstStageStallsStartsTheNextStageAtOnce) {
  school.add_class("k3");
  school.project.classes.mutable_at("k3").site_id = "s1";
  school.add_card("busy", {.teacher = "t2", .class_id = "k3"}).is_locked = true;
  school.place("busy", "d1", "l1");
  school.add_group("g1", "Szakkör");
  school.add_card("g", {.teacher = "t2", .group = "g1"});
  school.add_rule("monday-first", "group_placement_policy", RuleTargets{.groups = {"g1"}}, "mandatory",
                  QJsonObject{{"mode", "allowed_periods"}, {"weekdays", QJsonArray{1}},
                              {"allowed_period_ids", QJsonArray{"l1"}}, {"week_mode", "every"}, {"buffer_periods", 0}});
  std::vector<QString> quick_stages;
  std::vector<QString> depths;
  const FeasibilityResult result = FeasibilityService().run(
      snapshot(), {.budget = SearchBudget::normal(),
                   .progress = [&](int, int, const QString& stage) {
                     if (depths.empty()) quick_stages.push_back(stage);
                   },
                   .depth_ended = [&](const SearchBudget& budget, const FeasibilityResult& ending) {
                     depths.push_back(budget.strategy);
                     if (depths.size() == 1) {
                       EXPECT_EQ(ending.breakdown.planned_now, 10);
                     }
                   }});

  EXPECT_EQ(depths, (std::vector<QString>{"quick", "normal"}));
  EXPECT_EQ(result.breakdown.planned_now, 10);
  ASSERT_FALSE(quick_stages.empty());
  EXPECT_EQ(quick_stages.back(), "Hiteles végellenőrzés");
  // What a quick run on its own does with its partial plan, the handing-over stage leaves.
  for (const char* quality_stage :
       {"A szabályos részterv lyukasóráinak csökkentése", "Az órarend tömörítése áthelyezésekkel és cserékkel"}) {
    EXPECT_EQ(std::count(quick_stages.begin(), quick_stages.end(), QString::fromUtf8(quality_stage)), 0)
        << quality_stage;
  }
}

// g1 is placed on Monday's first lesson although its teacher may not teach then; its parallel
// partner h1 is new, so the placed unit would be planned again around a broken placement.
TEST_F(FeasibilityServiceTest, AStartingMandatoryViolationInThePlannedAreaRefusesTheRun) {
  school.project.lesson_cards.clear();
  school.add_group("g", "Angol A");
  school.add_group("h", "Angol B");
  school.add_card("g1", {.teacher = "t1", .group = "g"});
  school.add_card("h1", {.teacher = "t2", .group = "h"});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  school.add_rule("away", "teacher_unavailable_time", {.teachers = {"t1"}}, "mandatory",
                  QJsonObject{{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "09:00"}});
  school.place("g1", "d1", "l1");
  const FeasibilityResult refused = FeasibilityService().run(snapshot(), {.budget = SearchBudget::quick()});
  EXPECT_EQ(refused.status, FeasibilityStatus::InvalidConfiguration);
  EXPECT_EQ(refused.message_hu.toStdString(),
            "A kiinduló órarend kötelező szabálysértést tartalmaz; előbb ezeket kell javítani.");
  ASSERT_FALSE(refused.evidence.empty());
  EXPECT_EQ(refused.evidence[0].title_hu, "Kiinduló kötelező szabálysértés");
  EXPECT_EQ(refused.evidence[0].severity, "error");
  EXPECT_EQ(refused.evidence[0].target_kind, "rule");
  EXPECT_EQ(refused.evidence[0].target_id, "away");
  EXPECT_FALSE(refused.witness_plan.has_value());

  // With nothing left to place, the same violation is reported as a current one.
  school.place("h1", "d1", "l1");
  const FeasibilityResult placed = FeasibilityService().run(snapshot(), {.budget = SearchBudget::quick()});
  EXPECT_EQ(placed.status, FeasibilityStatus::InvalidConfiguration);
  ASSERT_FALSE(placed.evidence.empty());
  EXPECT_EQ(placed.evidence[0].title_hu, "A jelenlegi elhelyezés megsérti a szabályt");
  EXPECT_EQ(placed.advisor.size(), placed.evidence.size());
}

TEST_F(FeasibilityServiceTest, APreparedPreflightIsUsedOnlyForExactlyTheCardsTheRunChecks) {
  PlanningSnapshot frozen = snapshot();
  PlanningPreflightReport prepared = run_planning_preflight(frozen.project, frozen.scope.unplaced_card_ids);
  prepared.issues.push_back({.code = "subject_missing", .what_happened_hu = "Kész jelentés", .blocker_hu = "x",
                             .guidance_hu = "y", .card_ids = {"c0"}});
  prepared.blocked_card_ids = {"c0"};
  frozen.prepared_preflight = prepared;
  const FeasibilityResult reused = FeasibilityService().run(frozen, {.budget = SearchBudget::quick()});
  EXPECT_EQ(reused.breakdown.planned_now, 9);
  EXPECT_EQ(reused.breakdown.manual_decision_required, 1);

  prepared.selected_card_ids.removeAll("c9");
  frozen.prepared_preflight = prepared;
  const FeasibilityResult recomputed = FeasibilityService().run(frozen, {.budget = SearchBudget::quick()});
  EXPECT_EQ(recomputed.status, FeasibilityStatus::Feasible);
  EXPECT_EQ(recomputed.breakdown.planned_now, 10);
}

}  // namespace
}  // namespace zorvek
