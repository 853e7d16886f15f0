// A run given a shallower run's checked plan goes on from it: it constructs nothing anew,
// places what the plan left out with every mandatory rule held, and leaves the plan as it was
// where no repair can place the rest. When its repairs stall on a left card, it takes a day of
// the card's class and teacher apart and places it again with the construction, the card
// first; a day taken apart that places no more leaves the plan as it was.

#include "application/checks/check_service.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/engine/placed_records.h"
#include "tests/support/lesson_relation_rules.h"

#include <gtest/gtest.h>


#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

// The exact model, counting how often it is asked.
GlobalPlacementSolve counted_exact_model(int& solves) {
  return [&solves](PlanningWorkspace& solved, const GlobalPlacementRequest& request) {
    ++solves;
    return solve_global_placement_request(solved, request);
  };
}

// Every card of the plan given stands where it stood, and no other card is placed.
void expect_placements_as_before(const OrderedMap<QString, Placement>& before, const PlanningWorkspace& workspace) {
  ASSERT_EQ(workspace.project().placements.size(), before.size());
  for (const auto& [id, placement] : before) {
    const Placement& now = workspace.project().placements.at(id);
    EXPECT_EQ(now.teaching_day_id, placement.teaching_day_id) << id.toStdString();
    EXPECT_EQ(now.bell_period_id, placement.bell_period_id) << id.toStdString();
  }
}

// Class k1's twelve lessons with t1, each its own subject, and no empty lesson inside its
// students' day; the first ten stand on Monday's and Tuesday's first five lessons.
class ContinuedRunTest : public ::testing::Test {
 protected:
  ContinuedRunTest() {
    ids = school.add_own_subject_cards("a", "k1", "t1", 12);
    for (int index = 0; index < 10; ++index) {
      school.place(ids[index], index < 5 ? "d1" : "d2", QStringLiteral("l%1").arg(index % 5 + 1));
    }
    school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory", {{"max_gaps_per_day", 0}});
  }

  BatchSchool school;
  QStringList ids;
};

TEST_F(ContinuedRunTest, ARunGoesOnFromTheGivenPlanAndPlacesWhatItLeftOut) {
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(),
                                      {.improve_quality = false,
                                       .starting_assignments = testing::placed_records(workspace)});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  EXPECT_EQ(outcome.explored_targets, 0) << "no card was constructed anew";
  EXPECT_EQ(outcome.assignments.size(), 12u);
  EXPECT_TRUE(outcome.deferrals.empty());
  EXPECT_EQ(workspace.project().placements.size(), 12u);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

TEST_F(ContinuedRunTest, ACardThatNoRepairCanPlaceLeavesTheGivenPlanAsItWas) {
  // Both left-over lessons stand on Wednesday; a thirteenth lesson has a teacher who is away
  // the whole week.
  school.place("a10", "d3", "l1");
  school.place("a11", "d3", "l2");
  testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  testing::put(school.project.subjects, NamedEntity{.id = "s-z", .name = "S-Z", .code = "s-z"});
  school.add_card("z", {.teacher = "t3", .class_id = "k1", .subject = "s-z"});
  for (int weekday = 1; weekday <= 5; ++weekday) {
    school.add_rule(QStringLiteral("away-%1").arg(weekday), "teacher_unavailable_time", {.teachers = {"t3"}},
                    "mandatory", {{"weekday", weekday}, {"start_time", "07:00"}, {"end_time", "16:00"}});
  }
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  const std::vector<PlannedAssignment> plan = testing::placed_records(workspace);
  const OrderedMap<QString, Placement> before = workspace.placements();
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(),
                                      {.improve_quality = false, .starting_assignments = plan});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids + QStringList{"z"});

  EXPECT_EQ(outcome.assignments, plan);
  ASSERT_EQ(outcome.deferrals.size(), 1u);
  EXPECT_EQ(outcome.deferrals.front().lesson_id, "z");
  expect_placements_as_before(before, workspace);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

TEST(ContinuedRunChainsTest, TheChainsPlaceWhatThePlanLeftBeforeAnyExactSolve) {
  // Two classes with twenty lessons each and a teacher of their own; k1's last two lessons are
  // left out, and Thursday is free for them. The exact repair's solves take seconds each on a
  // school, where the chains place such lessons at once.
  BatchSchool school;
  const QStringList k1 = school.add_own_subject_cards("k1-", "k1", "t1", 20);
  const QStringList k2 = school.add_own_subject_cards("k2-", "k2", "t2", 20);
  for (const QStringList& placed : {k1.mid(0, 18), k2}) {
    for (int index = 0; index < placed.size(); ++index) {
      school.place(placed[index], QStringLiteral("d%1").arg(index / 6 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
    }
  }
  const QStringList ids = k1 + k2;
  school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1", "k2"}}, "mandatory", {{"max_gaps_per_day", 0}});
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  ASSERT_EQ(workspace.project().placements.size(), 38u);
  int solves = 0;
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(),
                                      {.improve_quality = false,
                                       .global_solve = counted_exact_model(solves),
                                       .starting_assignments = testing::placed_records(workspace)});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  EXPECT_TRUE(outcome.deferrals.empty());
  EXPECT_EQ(workspace.project().placements.size(), 40u);
  EXPECT_EQ(solves, 0);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

// Class k1's week has one free lesson, Friday's last. Lesson "x" needs t2, who is in school
// only for Monday's first two lessons, and there stand "a" and "b", bound to follow each
// other, which the chains never move. The other 27 lessons fill the rest of the week.
class LeftCardRuinTest : public ::testing::Test {
 protected:
  LeftCardRuinTest() {
    const auto add = [&](const QString& id, const QString& teacher) {
      school.add_own_subject_card(id, teacher, "k1");
      ids.push_back(id);
    };
    add("a", "t1");
    add("b", "t1");
    school.relate("a-b", "immediately_follows", "a", "b").config = testing::immediately_follows_config("a", "b");
    school.place("a", "d1", "l1");
    school.place("b", "d1", "l2");
    int index = 0;
    for (int day = 1; day <= 5; ++day) {
      for (int lesson = day == 1 ? 3 : 1; lesson <= (day == 5 ? 5 : 6); ++lesson) {
        const QString id = QStringLiteral("c%1").arg(index++, 2, 10, QChar(u'0'));
        add(id, "t1");
        school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
      }
    }
    add("x", "t2");
    school.add_rule("t2-monday", "teacher_unavailable_time", {.teachers = {"t2"}}, "mandatory",
                    {{"weekday", 1}, {"start_time", "09:45"}, {"end_time", "16:00"}});
    for (int weekday = 2; weekday <= 5; ++weekday) {
      school.add_rule(QStringLiteral("t2-away-%1").arg(weekday), "teacher_unavailable_time", {.teachers = {"t2"}},
                      "mandatory", {{"weekday", weekday}, {"start_time", "07:00"}, {"end_time", "16:00"}});
    }
  }

  // Without the exact model, which would solve so small a school on its own.
  static PlannerOptions continued_from(const std::vector<PlannedAssignment>& plan) {
    return {.improve_quality = false, .global_solve = {}, .starting_assignments = plan};
  }

  BatchSchool school;
  QStringList ids;
};

TEST_F(LeftCardRuinTest, AStalledCardGetsItsDayTakenApartAndEveryLessonPlaced) {
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  ASSERT_EQ(workspace.project().placements.size(), 29u);
  ASSERT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(),
                                      continued_from(testing::placed_records(workspace)));
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  EXPECT_TRUE(outcome.deferrals.empty());
  EXPECT_EQ(outcome.assignments.size(), 30u);
  ASSERT_EQ(workspace.project().placements.size(), 30u);
  EXPECT_EQ(workspace.project().placements.at("x").teaching_day_id, "d1");
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

TEST_F(LeftCardRuinTest, AQuickRunTakesTheDayApartOnlyWithTheTimeForIt) {
  struct Case {
    double remaining_s;
    bool placed;
  };
  for (const Case expected : {Case{100.0, true}, Case{1.0, false}}) {
    PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
    PlannerOptions options = continued_from(testing::placed_records(workspace));
    options.remaining_time_s = [&]() -> std::optional<double> { return expected.remaining_s; };
    IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick(), options);
    const IncrementalPlanOutcome outcome = run_construction(planner, ids);

    EXPECT_EQ(workspace.project().placements.contains("x"), expected.placed) << expected.remaining_s;
    EXPECT_EQ(outcome.deferrals.empty(), expected.placed) << expected.remaining_s;
    EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
  }
}

TEST_F(LeftCardRuinTest, TheDayIsTakenApartBeforeTheExactModelIsAsked) {
  // The exact model would place "x" too, but it is the slow way on a school. Class k3's four
  // lessons on Monday with t3 make the plan large enough for the exact repair to be tried.
  school.add_class("k3");
  school.project.classes.mutable_at("k3").site_id = "s1";
  testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  for (int lesson = 1; lesson <= 4; ++lesson) {
    const QString id = QStringLiteral("k3-%1").arg(lesson);
    school.add_own_subject_card(id, "t3", "k3");
    school.place(id, "d1", QStringLiteral("l%1").arg(lesson));
    ids.push_back(id);
  }
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  ASSERT_EQ(workspace.project().placements.size(), 33u);
  int solves = 0;
  PlannerOptions options = continued_from(testing::placed_records(workspace));
  options.global_solve = counted_exact_model(solves);
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(), options);
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  EXPECT_TRUE(outcome.deferrals.empty());
  EXPECT_EQ(solves, 0);
  ASSERT_EQ(workspace.project().placements.size(), 34u);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

TEST_F(LeftCardRuinTest, ADayTakenApartThatPlacesNoMoreLeavesThePlanAsItWas) {
  // t2 is away on Monday too: no arrangement of the week makes room for "x".
  school.add_rule("t2-away-1", "teacher_unavailable_time", {.teachers = {"t2"}}, "mandatory",
                  {{"weekday", 1}, {"start_time", "07:00"}, {"end_time", "16:00"}});
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  const std::vector<PlannedAssignment> plan = testing::placed_records(workspace);
  const OrderedMap<QString, Placement> before = workspace.placements();
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::normal(), continued_from(plan));
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  EXPECT_EQ(outcome.assignments, plan);
  ASSERT_EQ(outcome.deferrals.size(), 1u);
  EXPECT_EQ(outcome.deferrals.front().lesson_id, "x");
  expect_placements_as_before(before, workspace);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// A quick run's construction gives way to the chains once the caller's clock has spent its
// share of the time, whatever the machine's load: here the clock loses half a second at each
// reading, so the construction ends after a few readings with cards still to place, which the
// repairs after it then place.
TEST(QuickConstructionShareTest, TheConstructionEndsByTheCallersClockAndTheRepairsPlaceTheRest) {
  testing::BatchSchool school;
  QStringList ids;
  for (int index = 0; index < 12; ++index) {
    const QString id = QStringLiteral("c%1").arg(index);
    school.add_card(id, {.teacher = index % 2 ? "t1" : "t2", .subject = index % 3 ? "math" : "art"});
    ids.push_back(id);
  }
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  double left_s = 10.0;
  int most_constructed = 0;
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.remaining_time_s = [&] { return std::optional<double>(left_s = std::max(0.0, left_s - 0.5)); },
       .progress =
           [&](int done, int, const QString& stage) {
             if (stage == u"Az órák helyének összeállítása") most_constructed = std::max(most_constructed, done);
           }});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);
  EXPECT_LT(most_constructed, 12) << "the construction had only its share of the caller's clock";
  EXPECT_EQ(outcome.completed_cards, 12);
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// Three classes of twenty lessons with five teachers in turn, each class's day and each
// teacher's without an empty lesson and a teacher's day of four lessons at least. The quick
// construction places every card; the moves that close the students' gaps and the teachers'
// minimums must not open a teacher's gap for the check to take back, or the check takes back
// whole days of lessons that the chains, placing one card at a time, cannot place again under
// both minimums.
TEST(QuickFirstCheckTest, AConstructionThatPlacedEveryCardEndsComplete) {
  testing::BatchSchool school;
  school.add_class("k3");
  school.add_class("k4");
  const QStringList teachers{"t1", "t2", "t3", "t4", "t5"};
  for (const QString& id : teachers.mid(2)) testing::put(school.project.teachers, Teacher{.id = id, .name = id.toUpper()});
  QStringList ids;
  for (const char* klass : {"k1", "k3", "k4"}) {
    for (int index = 0; index < 20; ++index) {
      const QString id = QStringLiteral("%1-%2").arg(klass).arg(index, 2, 10, QChar(u'0'));
      const QString subject = QStringLiteral("s%1").arg(index % 7);
      testing::put(school.project.subjects, NamedEntity{.id = subject, .name = subject.toUpper(), .code = subject});
      school.add_card(id, {.teacher = teachers[ids.size() % teachers.size()], .class_id = klass, .subject = subject});
      ids.push_back(id);
    }
  }
  school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1", "k3", "k4"}}, "mandatory", {{"max_gaps_per_day", 0}});
  school.add_rule("minimum", "teacher_daily_min", {.teachers = teachers}, "mandatory", {{"min_lessons_per_day", 4}});
  school.add_rule("teacher-gaps", "teacher_daily_gaps_max", {.teachers = teachers}, "mandatory", {{"max_gaps_per_day", 0}});
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  int most_constructed = 0;
  // Without the exact model, which would place a school this small whole on its own; the
  // caller's clock stands still, so that no phase runs short of time.
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.remaining_time_s = [] { return std::optional<double>(10.0); },
       .progress =
           [&](int done, int, const QString& stage) {
             if (stage == u"Az órák helyének összeállítása") most_constructed = std::max(most_constructed, done);
           },
       .global_solve = {},
       .global_attempt = {}});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);

  EXPECT_EQ(most_constructed, 60) << "the construction placed every card";
  EXPECT_TRUE(outcome.deferrals.empty()) << outcome.deferrals.size() << " cards left out";
  EXPECT_EQ(workspace.project().placements.size(), 60u);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// The chains and the walk after them end by the caller's clock too: on a clock that loses half
// a second at each reading their slices last a few readings, however fast the machine runs
// them. The teacher has one lesson more than the week has, so the chains would otherwise
// search their whole slice of the steady clock for it.
TEST(QuickRepairShareTest, TheChainsEndByTheCallersClock) {
  testing::BatchSchool school;
  school.add_class("k3");
  QStringList ids;
  for (int index = 0; index < 31; ++index) {
    const QString id = QStringLiteral("c%1").arg(index, 2, 10, QLatin1Char('0'));
    school.add_card(id, {.class_id = index % 2 ? "k1" : "k3"});
    ids.push_back(id);
  }
  PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
  double left_s = 10.0;
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.remaining_time_s = [&] { return std::optional<double>(left_s = std::max(0.0, left_s - 0.5)); }});
  const IncrementalPlanOutcome outcome = run_construction(planner, ids);
  EXPECT_EQ(outcome.assignments.size(), 30U);
  // A reading every 256 steps of the chains and every 512 of the walk.
  EXPECT_LT(outcome.lns_states, 20 * 512) << "the repairs had only their share of the caller's clock";
}

}  // namespace
}  // namespace zorvek
