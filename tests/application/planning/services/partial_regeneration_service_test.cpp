#include "application/planning/services/partial_regeneration_service.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/continued_stage.h"
#include "application/planning/services/optimization_objective.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/services/change_set_fingerprints.h"
#include "tests/application/planning/services/early_exit_cases.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;
using namespace Qt::StringLiterals;

class PartialRegenerationServiceTest : public ::testing::Test {
 protected:
  PartialRegenerationServiceTest() {
    school.add_class("k3");
    school.project.classes.mutable_at("k3").site_id = "s1";
  }
  PlanningSnapshot snapshot(const PlanningScope& scope = {.whole_project = true, .unplaced_only = false}) {
    live = school.valid_project();
    return build_planning_snapshot(live, make_planning_scope(scope), {.profile_id = "p"});
  }
  RegenerationResult run(const PlanningSnapshot& frozen, const PlanningModeRunOptions& options = {}) {
    return PartialRegenerationService().run(frozen, options);
  }
  void placed(const QString& id, const testing::CheckProject::CardSpec& spec, const QString& day,
              const QString& slot) {
    school.add_card(id, spec);
    school.place(id, day, slot);
  }
  // One first lesson a day for k1 (taught by t1) and k3 (by t2): nothing a re-plan could
  // do better.
  void one_lesson_a_day() {
    for (int day = 1; day <= 5; ++day) {
      placed(QStringLiteral("a%1").arg(day), {.teacher = "t1"}, QStringLiteral("d%1").arg(day), "l1");
      placed(QStringLiteral("b%1").arg(day), {.teacher = "t2", .class_id = "k3"}, QStringLiteral("d%1").arg(day), "l1");
    }
  }
  // Two teacher overlaps, on Tuesday and Wednesday: mending both moves at least two units.
  void two_teacher_overlaps() {
    placed("x1", {.teacher = "t1", .subject = "art"}, "d2", "l2");
    placed("x2", {.teacher = "t1", .class_id = "k3", .subject = "art"}, "d2", "l2");
    placed("y1", {.teacher = "t2", .subject = "art"}, "d3", "l2");
    placed("y2", {.teacher = "t2", .class_id = "k3", .subject = "art"}, "d3", "l2");
  }
  BatchSchool school;
  ProjectAggregate live;
};

TEST_F(PartialRegenerationServiceTest, AFullRegenerationBackIntoTheSameCellsIsCompleteWithNoChange) {
  one_lesson_a_day();
  const PlanningSnapshot frozen = snapshot();
  const OptimisationSettings settings = make_optimisation_settings({.full_regeneration = true});
  const RegenerationResult result = run(frozen, {.settings = settings});
  ASSERT_EQ(result.status, RegenerationStatus::Complete) << result.message_hu.toStdString();
  EXPECT_EQ(result.message_hu, "Minden korábban elhelyezett érintett kártya elhelyezve maradt; a védett és a "
                               "hatókörön kívüli elhelyezések változatlanok.");
  ASSERT_TRUE(result.change_set.has_value());
  const PlanningChangeSet& change_set = *result.change_set;
  EXPECT_TRUE(change_set.changes.empty());
  EXPECT_EQ(change_set.after_placements, change_set.before_placements) << "stack orders and ids kept";
  EXPECT_EQ(change_set.mode, PlanningMode::Regeneration);

  // The closure is always accepted, and the change set carries the settings that say so.
  OptimisationSettings effective = settings;
  effective.accept_scope_closure = true;
  EXPECT_EQ(change_set.settings_fingerprint, effective.fingerprint());
  testing::expect_applies_only_under_its_settings(live, change_set, materialize_movable_scope(frozen, {}, true),
                                                  effective, settings);
}

TEST_F(PartialRegenerationServiceTest, StartingErrorsOnMovableCardsAreRepairedAroundThemOnly) {
  one_lesson_a_day();
  // Two teacher overlaps on Tuesday; "u" waits unplaced elsewhere and stays so.
  placed("x1", {.teacher = "t1", .subject = "art"}, "d2", "l2");
  placed("x2", {.teacher = "t1", .class_id = "k3", .subject = "art"}, "d2", "l2");
  placed("y1", {.teacher = "t2", .subject = "art"}, "d3", "l2");
  placed("y2", {.teacher = "t2", .class_id = "k3", .subject = "art"}, "d3", "l2");
  school.add_card("u", {.teacher = "t2", .class_id = "k3"});
  const PlanningSnapshot frozen = snapshot();

  const RegenerationResult result = run(frozen);
  ASSERT_EQ(result.status, RegenerationStatus::Complete) << result.message_hu.toStdString();
  EXPECT_TRUE(result.message_hu.startsWith("2 kötelező hibát kijavított; ")) << result.message_hu.toStdString();
  const PlanningChangeSet& change_set = *result.change_set;
  for (const QString& id : change_set.changed_card_ids) {
    EXPECT_TRUE(QStringList({"x1", "x2", "y1", "y2"}).contains(id)) << id.toStdString();
  }
  EXPECT_FALSE(change_set.changed_card_ids.isEmpty());
  EXPECT_EQ(change_set.after_metrics.mandatory_violations, 0);
  EXPECT_TRUE(std::none_of(change_set.after_placements.begin(), change_set.after_placements.end(),
                           [](const Placement& placement) { return placement.lesson_card_id == "u"; }));

  // Repairing both overlaps moves at least two units: a budget of one cannot hold it.
  const RegenerationResult tight = run(frozen, {.settings = make_optimisation_settings({.change_budget = 1})});
  EXPECT_EQ(tight.status, RegenerationStatus::NoPlan);
  // The run says which bound kept its plan out, and what to change.
  EXPECT_TRUE(tight.message_hu.contains("a változtatási keretnél (1); a projekt változatlan. Emeld a változtatási "
                                        "keretet"))
      << tight.message_hu.toStdString();
  EXPECT_FALSE(tight.change_set.has_value());
}

// A run that keeps the timetable as it was says which bound kept its plan out: an error that
// lies only between cards the run may not move (protected, or outside its scope) outlasts any
// search or change budget, and a budget too small for the repair is named with its size. Each
// case is one lesson a day for two classes plus the cards that make its fault.
TEST_F(PartialRegenerationServiceTest, ARunThatKeepsTheTimetableNamesTheBoundThatKeptItsPlanOut) {
  struct Case {
    const char* what;
    std::function<void()> build;
    PlanningScope scope;
    PlanningModeRunOptions options;
    QString expected;  // a part of the message
  };
  const PlanningScope whole{.whole_project = true, .unplaced_only = false};
  // Quick has no shallower stage before it: each case is one search.
  const OptimisationSettings quick = make_optimisation_settings({.budget = SearchBudget::quick()});
  const QString beyond_targets = u"Kötelező szabály sérül olyan órák között, amelyeket ez a futás nem mozdíthat"_s;
  const Case cases[] = {
      {"a teacher overlap between two protected cards",
       [this] {
         placed("x1", {.teacher = "t1", .subject = "art"}, "d2", "l2");
         placed("x2", {.teacher = "t1", .class_id = "k3", .subject = "art"}, "d2", "l2");
       },
       whole, {.protection = make_planning_protection({"x1", "x2"}), .settings = quick}, beyond_targets},
      {"a class overlap outside the scope",
       [this] {
         placed("x1", {.teacher = "t1", .subject = "art"}, "d2", "l2");
         placed("x2", {.teacher = "t2", .subject = "art"}, "d2", "l2");
       },
       PlanningScope{.whole_project = true, .class_ids = {"k3"}, .unplaced_only = false}, {.settings = quick},
       beyond_targets},
      {"a repair that needs more than the change budget",
       [this] { two_teacher_overlaps(); },
       whole, {.settings = make_optimisation_settings({.budget = SearchBudget::quick(), .change_budget = 1})},
       u"többet a változtatási keretnél (1); a projekt változatlan. Emeld a változtatási keretet"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    school = BatchSchool();
    school.add_class("k3");
    school.project.classes.mutable_at("k3").site_id = "s1";
    one_lesson_a_day();
    c.build();
    const RegenerationResult result = run(snapshot(c.scope), c.options);
    EXPECT_FALSE(result.change_set.has_value());
    EXPECT_TRUE(result.status == RegenerationStatus::NoPlan || result.status == RegenerationStatus::NotProven);
    EXPECT_TRUE(result.message_hu.contains(c.expected)) << result.message_hu.toStdString();
    EXPECT_FALSE(result.message_hu.contains(u"korábban elhelyezett kártyát"_s)) << result.message_hu.toStdString();
  }
}

// A normal run is a quick stage and then the normal one, and the repair of two overlaps needs
// more than a change budget of one. Whichever stage runs out of its clock (each reading moves
// it on), the other one, on a clock that stands, meets the budget: the run had time, so what
// kept its plan out is the budget, and the run says so instead of the stage that ran out.
TEST_F(PartialRegenerationServiceTest, AStagedRunWithoutAPlanNamesTheBoundThatMoreTimeDoesNotLift) {
  one_lesson_a_day();
  two_teacher_overlaps();
  const PlanningSnapshot frozen = snapshot();
  struct Case {
    const char* what;
    double quick_step_s;   // how far each clock reading moves during the quick stage
    double normal_step_s;  // and during the normal stage
  };
  for (const Case& c : {Case{"the quick stage runs out of its clock", 0.5, 0.0},
                        Case{"the normal stage runs out of its clock", 0.0, 100.0}}) {
    SCOPED_TRACE(c.what);
    double now_s = 0.0;
    double step_s = c.quick_step_s;
    int stages = 0;
    const RegenerationResult result = run(
        frozen, {.settings = make_optimisation_settings({.budget = SearchBudget::normal(), .change_budget = 1}),
                 .progress = [&](int, int, const QString& stage) {
                   if (stage == u"Az érintett órák előkészítése" && ++stages == 2) step_s = c.normal_step_s;
                 },
                 .clock = [&] { return now_s += step_s; }});
    ASSERT_EQ(stages, 2) << "both stages searched";
    EXPECT_FALSE(result.change_set.has_value());
    EXPECT_TRUE(result.message_hu.contains(u"többet a változtatási keretnél (1)"_s)) << result.message_hu.toStdString();
  }
}

TEST_F(PartialRegenerationServiceTest, AnUnplacedSelectionGetsItsPlaceByMovingOnlySwapPartners) {
  // Every k1 cell but Friday's last is taken, and there t1 teaches k3: the new card of t1
  // can only get a cell that a k1 card of t2 gives up.
  for (int day = 1; day <= 5; ++day) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      if (day == 5 && lesson == 6) continue;
      placed(QStringLiteral("k1_%1_%2").arg(day).arg(lesson), {.teacher = "t2"}, QStringLiteral("d%1").arg(day),
             QStringLiteral("l%1").arg(lesson));
    }
  }
  placed("busy", {.teacher = "t1", .class_id = "k3"}, "d5", "l6");
  placed("elsewhere", {.teacher = "t1", .class_id = "k2"}, "e1", "m1");
  school.add_card("new", {.teacher = "t1", .subject = "art"});
  const PlanningSnapshot frozen = snapshot({.whole_project = true, .card_ids = {"new"}, .unplaced_only = false});

  const RegenerationResult result = run(frozen);
  ASSERT_EQ(result.status, RegenerationStatus::Complete) << result.message_hu.toStdString();
  EXPECT_EQ(result.message_hu, "A kijelölt órakártyák helyet kaptak; csak a szükséges cserepartnerek mozdulhattak, a "
                               "többi elhelyezés változatlan maradt.");
  const MaterializedMovableScope& scope = result.movable_scope;
  EXPECT_EQ(scope.requested_card_ids, (QStringList{"new"}));
  EXPECT_FALSE(scope.swap_partner_card_ids.isEmpty());
  EXPECT_FALSE(scope.swap_partner_card_ids.contains("elsewhere")) << "another profile";
  const PlanningChangeSet& change_set = *result.change_set;
  EXPECT_TRUE(change_set.changed_card_ids.contains("new"));
  for (const QString& id : change_set.changed_card_ids) {
    EXPECT_TRUE(id == "new" || scope.swap_partner_card_ids.contains(id)) << id.toStdString();
  }
}

TEST_F(PartialRegenerationServiceTest, RunsThatCannotPlanEndEarlyWithTheirReason) {
  one_lesson_a_day();
  const SearchBudget no_states{.name = "x", .state_limit = 0, .max_cards = 100};
  const std::vector<testing::EarlyExitCase<RegenerationStatus>> cases = {
      {"cancelled", {}, true, RegenerationStatus::Cancelled, "A futás megszakítva; a projekt változatlan maradt."},
      {"all protected", {.protection = make_planning_protection({"a1", "a2", "a3", "a4", "a5", "b1", "b2", "b3", "b4", "b5"})}, false,
       RegenerationStatus::NoPlan, "A hatókörben nincs újratervezhető órakártya."},
      {"no states", {.settings = make_optimisation_settings({.budget = no_states})}, false,
       RegenerationStatus::NotProven, "A tervezéshez nem áll rendelkezésre idő, ezért nem készült új terv."},
      {"no time", {.settings = make_optimisation_settings({.budget = {.name = "x", .state_limit = 100, .max_cards = 100,
                                                                      .hard_time_limit_s = 0.0}})},
       false, RegenerationStatus::NotProven,
       "Az időkeret lejárt; a projekt változatlan maradt, és teljes alkalmazható újratervezés nem bizonyított."},
  };
  testing::expect_early_exits(
      cases, snapshot(), [this](const PlanningSnapshot& frozen, const PlanningModeRunOptions& options) { return run(frozen, options); },
      [](const RegenerationResult&) {});
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// A full regeneration whose search stops long before it has placed every card again still
// offers what it placed, checked: every card that had a place keeps one, the new card the
// search placed is the change, and the advice says why the card it could not place stays out.
TEST_F(PartialRegenerationServiceTest, ARegenerationThatEndsIncompleteOffersItsCheckedPartOfThePlanAndItsAdvice) {
  one_lesson_a_day();
  school.add_card("new", {.teacher = "t2", .class_id = "k1", .subject = "art"});
  testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  school.add_card("away", {.teacher = "t3", .class_id = "k3", .subject = "art"});
  for (int day = 1; day <= 5; ++day) {
    school.add_rule(QStringLiteral("t3-%1").arg(day), "teacher_unavailable_time",
                    {.teachers = {"t3"}, .schedule_profiles = {"p"}}, "mandatory",
                    {{"weekday", day}, {"start_time", "07:00"}, {"end_time", "17:00"}});
  }
  SearchBudget budget = SearchBudget::quick();
  budget.state_limit = 3;  // far fewer targets than the twelve cards need
  const PlanningSnapshot frozen = snapshot();
  const RegenerationResult result =
      run(frozen, {.settings = make_optimisation_settings({.budget = budget, .full_regeneration = true})});

  ASSERT_EQ(result.status, RegenerationStatus::ImprovedScope) << result.message_hu.toStdString();
  EXPECT_EQ(result.message_hu, "A keresés nem készített teljes, szabályos tervet; az eddig elhelyezett órák ellenőrzött "
                               "része alkalmazható. A korábban elhelyezett, újra nem tervezett órák a helyükön "
                               "maradnak.");
  ASSERT_TRUE(result.change_set.has_value());
  const PlanningChangeSet& change_set = *result.change_set;
  EXPECT_EQ(change_set.changed_card_ids, QStringList{"new"});
  EXPECT_EQ(change_set.after_placements.size(), change_set.before_placements.size() + 1);
  PlanningWorkspace judged(live);
  EXPECT_TRUE(judged.checks().evaluate_placement_snapshot(change_set.after_placements).errors.empty());
  EXPECT_TRUE(planning_change_set_acceptable(judged.checks(), live, change_set,
                                             testing::carried_fingerprints(change_set)));
  ASSERT_FALSE(result.advisor.empty());
  EXPECT_EQ(result.advisor.front().affected_card_ids, QStringList{"away"});
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// Two physical education lessons of one class on one day: the timetable principles refuse
// such a placement, but no check does, so the starting timetable breaks no mandatory rule.
// The run starts from the check's count and repairs nothing that the check did not find.
TEST_F(PartialRegenerationServiceTest, TheStartingObjectiveCountsTheMandatoryViolationsOfTheCheck) {
  testing::put(school.project.subjects, NamedEntity{.id = "pe", .name = "Testnevelés", .code = "TES"});
  one_lesson_a_day();
  placed("pe1", {.teacher = "t2", .subject = "pe"}, "d1", "l2");
  placed("pe2", {.teacher = "t2", .subject = "pe"}, "d1", "l4");
  const PlanningSnapshot frozen = snapshot();

  PlanningWorkspace judged(live);
  const TimetablePrinciplesEvaluator principles(judged.project());
  const JudgedTimetable start = judge_timetable(judged, principles, live.placements);
  ASSERT_TRUE(start.check.errors.empty());
  ASSERT_GT(start.quality.principle_mandatory_violations, 0) << "the principles and the check disagree here";
  const ObjectiveFrame frame(judged.project(), materialize_movable_scope(frozen, {}, true));
  EXPECT_EQ(optimisation_objective(frame, live.placements, start).mandatory_violations, 0);

  const RegenerationResult result =
      run(frozen, {.settings = make_optimisation_settings({.full_regeneration = true})});
  ASSERT_TRUE(result.change_set.has_value()) << result.message_hu.toStdString();
  EXPECT_EQ(result.change_set->before_metrics.mandatory_violations, 0);
  EXPECT_EQ(result.change_set->after_metrics.mandatory_violations, 0);
  EXPECT_FALSE(result.message_hu.contains("kötelező hibát kijavított")) << result.message_hu.toStdString();
}

// A full regeneration whose search ends before it has anything better still ends with a plan:
// the starting timetable, unchanged, with every card in its cell.
TEST_F(PartialRegenerationServiceTest, AFullRegenerationThatFindsNothingBetterKeepsItsStartingPlan) {
  one_lesson_a_day();
  SearchBudget budget = SearchBudget::quick();
  budget.state_limit = 1;  // one target of the ten
  const PlanningSnapshot frozen = snapshot();
  const RegenerationResult result =
      run(frozen, {.settings = make_optimisation_settings({.budget = budget, .full_regeneration = true})});

  ASSERT_EQ(result.status, RegenerationStatus::Complete) << result.message_hu.toStdString();
  ASSERT_TRUE(result.change_set.has_value());
  EXPECT_TRUE(result.change_set->changes.empty());
  EXPECT_EQ(result.change_set->after_placements, result.change_set->before_placements);
  EXPECT_EQ(result.change_set->after_placements.size(), live.placements.size());
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// A whole-project run over a timetable with nothing placed, with the page's defaults (the
// unplaced cards not singled out, so the regeneration mode, and its change budget of 24): it
// places what a placement run places. Every card it places is new, and a new card disturbs no
// placement that the change budget guards.
TEST_F(PartialRegenerationServiceTest, AWholeProjectRunOverAnEmptyTimetablePlacesEveryCard) {
  testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  testing::put(school.project.teachers, Teacher{.id = "t4", .name = "T4"});
  const char* const subjects[] = {"math", "art"};
  for (int index = 0; index < 16; ++index) {
    school.add_card(QStringLiteral("a%1").arg(index),
                    {.teacher = index % 2 ? "t1" : "t3", .subject = subjects[(index / 2) % 2]});
    school.add_card(QStringLiteral("b%1").arg(index),
                    {.teacher = index % 2 ? "t2" : "t4", .class_id = "k3", .subject = subjects[(index / 2) % 2]});
  }
  const PlanningSnapshot frozen = snapshot();
  ASSERT_TRUE(frozen.project.placements.empty());
  const OptimisationSettings settings = make_optimisation_settings({.budget = scaled_in_time(SearchBudget::normal(), 0.1)});
  ASSERT_LT(settings.change_budget, 32) << "the page's default budget is below the card count";

  const RegenerationResult result = run(frozen, {.settings = settings});
  ASSERT_EQ(result.status, RegenerationStatus::Complete) << result.message_hu.toStdString();
  ASSERT_TRUE(result.change_set.has_value());
  EXPECT_EQ(result.change_set->after_placements.size(), 32U);
  PlanningWorkspace judged(live);
  EXPECT_TRUE(planning_change_set_acceptable(judged.checks(), live, *result.change_set,
                                             testing::carried_fingerprints(*result.change_set)));
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// A whole-project regeneration at normal over an empty timetable whose card "away" has no
// cell (its teacher is never available): the quick stage places the other ten at once and then
// only goes round the chains for the eleventh. The clock moves a hundredth of a second at
// every reading, so the stages' clocks run on the run's own work, whatever the machine's load.
class StagedRegenerationTest : public PartialRegenerationServiceTest {
 protected:
  struct Report {
    double at_s = 0.0;
    int done = 0;
    QString stage;
  };
  struct DepthEnding {
    QString strategy;
    RegenerationResult result;
  };

  StagedRegenerationTest() {
    testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
    for (int index = 0; index < 5; ++index) {
      school.add_card(QStringLiteral("a%1").arg(index), {.teacher = "t1"});
      school.add_card(QStringLiteral("b%1").arg(index), {.teacher = "t2", .class_id = "k3"});
    }
    school.add_card("away", {.teacher = "t3", .class_id = "k3", .subject = "art"});
    for (int day = 1; day <= 5; ++day) {
      school.add_rule(QStringLiteral("t3-%1").arg(day), "teacher_unavailable_time",
                      {.teachers = {"t3"}, .schedule_profiles = {"p"}}, "mandatory",
                      {{"weekday", day}, {"start_time", "07:00"}, {"end_time", "17:00"}});
    }
  }

  RegenerationResult run_staged() {
    frozen = snapshot();
    return run(frozen,
               {.settings = make_optimisation_settings({.budget = SearchBudget::normal(), .full_regeneration = true}),
                .progress = [this](int done, int, const QString& stage) {
                  reports.push_back({.at_s = now_s.load(), .done = done, .stage = stage});
                },
                .clock = [this] { return now_s.fetch_add(0.01) + 0.01; },
                .regeneration_depth_ended = [this](const SearchBudget& budget, const RegenerationResult& ending) {
                  endings.push_back({.strategy = budget.strategy, .result = ending});
                }});
  }

  // Where each stage starts: its report of the cards it prepares.
  std::vector<std::size_t> stage_starts() const {
    std::vector<std::size_t> starts;
    for (std::size_t index = 0; index < reports.size(); ++index) {
      if (reports[index].stage == u"Az érintett órák előkészítése") starts.push_back(index);
    }
    return starts;
  }

  // The regeneration's own ranking of a stage's proposal against the starting timetable.
  OptimizationObjectiveKey key_of(const PlanningChangeSet& change_set) const {
    PlanningWorkspace workspace(frozen.project);
    const TimetablePrinciplesEvaluator principles(workspace.project());
    OrderedMap<QString, Placement> after;
    for (const Placement& placement : change_set.after_placements) after.insert_or_assign(placement.lesson_card_id, placement);
    const MaterializedMovableScope scope = materialize_movable_scope(frozen, {}, /*accept_scope_closure=*/true);
    const ObjectiveFrame frame(workspace.project(), scope);
    return optimisation_objective(frame, frozen.project.placements, judge_timetable(workspace, principles, after)).key();
  }

  PlanningSnapshot frozen;
  std::atomic<double> now_s = 0.0;
  std::vector<Report> reports;
  std::vector<DepthEnding> endings;
};

// The quick stage hands over once it has gone its stall window (15 % of its 15 s) without
// placing more, instead of running to its soft limit of 12 s; the normal stage after it gets
// the rest of the run's time.
TEST_F(StagedRegenerationTest, AQuickStageThatStallsStartsTheNextStageBeforeItsClockRunsOut) {
  const RegenerationResult result = run_staged();
  ASSERT_EQ(result.status, RegenerationStatus::ImprovedScope) << result.message_hu.toStdString();
  const std::vector<std::size_t> starts = stage_starts();
  ASSERT_EQ(starts.size(), 3U) << "a quick stage, then the normal one's two runs";
  const double quick_placed_all_s = std::find_if(reports.begin(), reports.end(), [](const Report& report) {
                                      return report.done == 10;
                                    })->at_s;
  const double normal_started_s = reports[starts[1]].at_s;
  EXPECT_LT(normal_started_s, SearchBudget::quick().soft_time_limit_s.value());
  EXPECT_GE(normal_started_s, quick_placed_all_s + STALL_WINDOW_SHARE * SearchBudget::quick().hard_time_limit_s.value())
      << "the quick stage had its whole window to place the last card";
  ASSERT_EQ(endings.size(), 2U);
  EXPECT_EQ(endings[0].strategy, "quick");
  EXPECT_EQ(endings[0].result.status, RegenerationStatus::ImprovedScope) << "it hands over what it placed";
}

// The normal stage takes the quick stage's checked plan as its construction, reported at once
// with every card that plan holds, where a fresh construction would place card by card; and
// each depth's kept ending ranks no worse by the regeneration's key than the one before it.
TEST_F(StagedRegenerationTest, TheDeeperStageGoesOnFromTheShallowerPlanAndNeverEndsWorseByTheKey) {
  const RegenerationResult result = run_staged();
  ASSERT_EQ(result.status, RegenerationStatus::ImprovedScope) << result.message_hu.toStdString();
  const std::vector<std::size_t> starts = stage_starts();
  ASSERT_EQ(starts.size(), 3U);
  const auto construction = std::find_if(reports.begin() + static_cast<std::ptrdiff_t>(starts[1]), reports.end(),
                                         [](const Report& report) { return report.stage == u"Az órák helyének összeállítása"; });
  ASSERT_NE(construction, reports.end());
  EXPECT_EQ(construction->done, 10) << "the normal stage constructed the timetable again";

  ASSERT_EQ(endings.size(), 2U);
  ASSERT_TRUE(endings[0].result.change_set.has_value());
  ASSERT_TRUE(endings[1].result.change_set.has_value());
  EXPECT_EQ(endings[1].result.change_set->after_placements.size(), 10U);
  EXPECT_FALSE(key_of(*endings[0].result.change_set) < key_of(*endings[1].result.change_set));
  EXPECT_EQ(result.change_set, endings[1].result.change_set) << "the run's own ending is its deepest depth's";
}

// The quick stage's plan leaves "away" out, one card of eleven: far from complete, so it may
// be a dead end that the normal stage would spend its whole time on. The normal stage goes on
// from it only until that stalls, then constructs again from scratch in the time left, card by
// card, and ends with the better of its two plans, never below the quick stage's.
TEST_F(StagedRegenerationTest, ADeeperStageAfterAnIncompletePlanAlsoConstructsFromScratchAndKeepsTheBest) {
  const RegenerationResult result = run_staged();
  ASSERT_EQ(result.status, RegenerationStatus::ImprovedScope) << result.message_hu.toStdString();
  const std::vector<std::size_t> starts = stage_starts();
  ASSERT_EQ(starts.size(), 3U) << "the quick stage, the normal stage's continuation and its construction";
  const auto first_construction_after = [&](std::size_t start) {
    return std::find_if(reports.begin() + static_cast<std::ptrdiff_t>(start), reports.end(),
                        [](const Report& report) { return report.stage == u"Az órák helyének összeállítása"; });
  };
  const auto continued = first_construction_after(starts[1]);
  ASSERT_NE(continued, reports.end());
  EXPECT_EQ(continued->done, 10) << "the continuation takes the quick stage's plan";
  const auto fresh = first_construction_after(starts[2]);
  ASSERT_NE(fresh, reports.end());
  EXPECT_LT(fresh->done, 10) << "the second run places the cards again from scratch";
  EXPECT_LT(reports[starts[2]].at_s - reports[starts[1]].at_s,
            SearchBudget::normal().hard_time_limit_s.value() * CONTINUATION_SHARE)
      << "the continuation handed over within its share of the stage";

  ASSERT_EQ(endings.size(), 2U);
  ASSERT_TRUE(endings[1].result.change_set.has_value());
  EXPECT_EQ(endings[1].result.change_set->after_placements.size(), 10U);
  EXPECT_FALSE(key_of(*endings[0].result.change_set) < key_of(*endings[1].result.change_set));
}

}  // namespace
}  // namespace zorvek
