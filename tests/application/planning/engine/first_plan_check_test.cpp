// The check of the first plan judges the whole placement set. A card named only for a rule
// that the whole plan is judged by (a students' day with a hole, a teacher's day under her
// minimum) moves to a place that keeps every rule, trading places with one other card if it
// must, and leaves only where no such place exists.

#include "application/checks/check_service.h"
#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/first_plan_check.h"
#include "application/planning/engine/reinsertion_search.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/application/planning/engine/placed_records.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

// (card, teacher, class, day, lesson slot)
using Lesson = std::tuple<QString, QString, QString, QString, QString>;

struct CheckCase {
  const char* name;
  std::vector<Lesson> lessons;
  // Each: (teacher, weekday, from, to) of a mandatory unavailable time.
  std::vector<std::tuple<QString, int, QString, QString>> closed;
  int teacher_minimum;  // t1's mandatory daily minimum; 0: none
  QString card;         // the card the check names
  bool stays;           // whether it keeps a place
  QString traded;       // a card that moves out of its way; empty: none
  QStringList fixed{};  // cards placed before the run, which never move
};

void add_placed_lessons(BatchSchool& school, const std::vector<Lesson>& lessons) {
  for (const auto& [id, teacher, class_id, day, slot] : lessons) {
    school.add_card(id, {.teacher = teacher, .class_id = class_id});
    school.place(id, day, slot);
  }
}

// The students of class k1 may have no empty lesson in a day (k3 neither); t2 is free the whole
// week unless closed.
ProjectAggregate school_of(const CheckCase& test) {
  BatchSchool school;
  school.add_class("k3");
  testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  add_placed_lessons(school, test.lessons);
  school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1", "k3"}}, "mandatory", {{"max_gaps_per_day", 0}});
  if (test.teacher_minimum > 0) {
    school.add_rule("t1-min", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory",
                    {{"min_lessons_per_day", test.teacher_minimum}});
  }
  int closed = 0;
  for (const auto& [teacher, weekday, from, to] : test.closed) {
    school.add_rule(QStringLiteral("closed-%1").arg(++closed), "teacher_unavailable_time", {.teachers = {teacher}},
                    "mandatory", {{"weekday", weekday}, {"start_time", from}, {"end_time", to}});
  }
  return school.valid_project();
}

// Every card on the workspace's grid recorded as placed by the run, at its cell.
ConstructionState planned_state(const PlanningWorkspace& workspace, int total) {
  ConstructionState state{.assignments = testing::placed_records(workspace), .total = total};
  for (const PlannedAssignment& assignment : state.assignments) state.completed.insert(assignment.lesson_id);
  return state;
}

// A run at its deadline: the check looks for no other place, so what it takes back leaves.
PlannerOptions at_the_deadline() {
  return {.should_stop = [] { return true; }, .remaining_time_s = [] { return std::optional<double>(0.0); }};
}

// The first check at the deadline over the four placed cards a to d, whose plan breaks a
// mandatory rule that c alone need leave for: c leaves, and the others stay recorded.
void expect_the_check_takes_back_c_alone(const ProjectAggregate& project) {
  PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
  ASSERT_FALSE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
  ConstructionState state = planned_state(workspace, 4);
  DeferredByProfile deferred;
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick(), at_the_deadline());
  FirstPlanCheck(planner).check_first_plan({"a", "b", "c", "d"}, state, deferred);

  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
  EXPECT_FALSE(workspace.project().placements.contains("c"));
  EXPECT_TRUE(deferred.contains("c"));
  QStringList kept;
  for (const PlannedAssignment& record : state.assignments) kept.push_back(record.lesson_id);
  kept.sort();
  EXPECT_EQ(kept, (QStringList{"a", "b", "d"}));
}

// t2 may teach on Monday's fourth lesson alone, or also on its first three.
const std::vector<std::tuple<QString, int, QString, QString>> T2_MONDAY_ONLY{{"t2", 2, "07:00", "16:00"},
                                                                             {"t2", 3, "07:00", "16:00"},
                                                                             {"t2", 4, "07:00", "16:00"},
                                                                             {"t2", 5, "07:00", "16:00"},
                                                                             {"t2", 1, "11:30", "16:00"}};

TEST(FirstPlanCheck, ACardNamedForAWholePlanRuleMovesInsteadOfLeaving) {
  std::vector<std::tuple<QString, int, QString, QString>> t2_fourth_only = T2_MONDAY_ONLY;
  t2_fourth_only.push_back({"t2", 1, "07:00", "10:45"});
  const std::vector<CheckCase> cases{
      {"the lesson after a hole moves into it",
       {{"a", "t1", "k1", "d1", "l1"}, {"b", "t1", "k1", "d1", "l2"}, {"c", "t2", "k1", "d1", "l4"}},
       T2_MONDAY_ONLY,
       0,
       "c",
       true,
       ""},
      {"a teacher's lone lesson joins her other day",
       {{"a", "t1", "k1", "d2", "l1"},
        {"b", "t2", "k1", "d1", "l1"},
        {"c", "t2", "k1", "d1", "l2"},
        {"x", "t1", "k3", "d1", "l1"},
        {"y", "t1", "k3", "d1", "l2"}},
       {},
       2,
       "a",
       true,
       ""},
      {"the lesson in the hole's place trades with it",
       {{"a", "t1", "k1", "d1", "l1"},
        {"b", "t1", "k1", "d1", "l2"},
        {"c", "t2", "k1", "d1", "l4"},
        {"d", "t2", "k3", "d1", "l3"}},
       T2_MONDAY_ONLY,
       0,
       "c",
       true,
       "d",
       {"a", "b"}},
      {"a lesson with no other lawful place leaves",
       {{"a", "t1", "k1", "d1", "l1"}, {"b", "t1", "k1", "d1", "l2"}, {"c", "t2", "k1", "d1", "l4"}},
       t2_fourth_only,
       0,
       "c",
       false,
       ""},
  };
  for (const CheckCase& test : cases) {
    const ProjectAggregate project = school_of(test);
    PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
    ASSERT_FALSE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty())
        << test.name;
    ConstructionState state{.total = static_cast<int>(test.lessons.size() - test.fixed.size())};
    QStringList ids;
    for (const Placement& placement : workspace.ordered_placements()) {
      if (test.fixed.contains(placement.lesson_card_id)) continue;
      ids.push_back(placement.lesson_card_id);
      state.assignments.push_back({.lesson_id = placement.lesson_card_id,
                                   .profile_id = "p",
                                   .target = *workspace.grid("p").start_cell(placement),
                                   .status = "allowed"});
      state.completed.insert(placement.lesson_card_id);
    }
    const Placement traded_before = test.traded.isEmpty() ? Placement{} : project.placements.at(test.traded);
    DeferredByProfile deferred;
    IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick());
    FirstPlanCheck(planner).check_first_plan(ids, state, deferred);

    EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty())
        << test.name;
    EXPECT_EQ(workspace.project().placements.contains(test.card), test.stays) << test.name;
    EXPECT_EQ(deferred.contains(test.card), !test.stays) << test.name;
    // The records follow the workspace: one per card of the run placed, at its cell.
    EXPECT_EQ(state.assignments.size() + test.fixed.size(), workspace.project().placements.size()) << test.name;
    for (const PlannedAssignment& record : state.assignments) {
      const Placement* placement = workspace.project().placements.find(record.lesson_id);
      ASSERT_NE(placement, nullptr) << test.name;
      EXPECT_EQ(workspace.grid("p").start_cell(*placement), record.target) << test.name;
    }
    // Only the card named and the one in its way change their places.
    for (const auto& [id, placement] : project.placements) {
      if (id == test.card || id == test.traded) continue;
      const Placement* now = workspace.project().placements.find(id);
      ASSERT_NE(now, nullptr) << test.name << " " << qPrintable(id);
      EXPECT_EQ(std::tie(now->teaching_day_id, now->bell_period_id),
                std::tie(placement.teaching_day_id, placement.bell_period_id))
          << test.name << " " << qPrintable(id);
    }
    if (!test.traded.isEmpty()) {
      const Placement& now = workspace.project().placements.at(test.traded);
      EXPECT_NE(std::tie(now.teaching_day_id, now.bell_period_id),
                std::tie(traded_before.teaching_day_id, traded_before.bell_period_id))
          << test.name;
    }
  }
}

// The search for another place is the check's one long step: at the deadline it is not
// started, and the named card leaves as the check has it, while the whole plan keeps every rule.
TEST(FirstPlanCheck, AtTheDeadlineANamedCardLeavesWithoutASearchForAnotherPlace) {
  const ProjectAggregate project = school_of(
      {.name = "no time left",
       .lessons = {{"a", "t1", "k1", "d1", "l1"}, {"b", "t1", "k1", "d1", "l2"}, {"c", "t2", "k1", "d1", "l4"}},
       .closed = T2_MONDAY_ONLY,
       .teacher_minimum = 0,
       .card = "c",
       .stays = false,
       .traded = ""});
  PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
  ConstructionState state = planned_state(workspace, 3);
  DeferredByProfile deferred;
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick(), at_the_deadline());
  FirstPlanCheck(planner).check_first_plan({"a", "b", "c"}, state, deferred);

  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
  EXPECT_FALSE(workspace.project().placements.contains("c"));
  EXPECT_TRUE(deferred.contains("c"));
  EXPECT_FALSE(state.completed.contains("c"));
  EXPECT_EQ(state.assignments.size(), 2U);
}

// Class k1 may begin late on one day a week and begins late on Monday (two lessons) and on
// Tuesday (one): the check takes back Tuesday's lesson, not every lesson of both days.
TEST(FirstPlanCheck, AWeekWithALateBeginningTooManyLosesItsLightestLateDay) {
  BatchSchool school;
  add_placed_lessons(school, {{"a", "t1", "k1", "d1", "l2"},
                              {"b", "t2", "k1", "d1", "l3"},
                              {"c", "t1", "k1", "d2", "l2"},
                              {"d", "t2", "k1", "d3", "l1"}});
  school.add_rule("late", "late_start_days_max", {.classes = {"k1"}}, "mandatory",
                  {{"earliest_period_id", "l1"}, {"max_days_per_week", 1}, {"week_mode", "every"}});
  expect_the_check_takes_back_c_alone(school.valid_project());
}

// Teacher t1 may have no empty lesson in a day and has one on Monday, between her lessons in
// k1 and k4 and her lesson in k3: the check takes back the lesson beyond the hole, not her
// whole day, whose every lesson would leave a class day of its own.
TEST(FirstPlanCheck, ATeachersDayWithAHoleLosesOnlyTheLessonsBeyondALawfulStretch) {
  BatchSchool school;
  school.add_class("k3");
  school.add_class("k4");
  add_placed_lessons(school, {{"a", "t1", "k1", "d1", "l1"},
                              {"b", "t1", "k4", "d1", "l2"},
                              {"c", "t1", "k3", "d1", "l4"},
                              {"d", "t2", "k1", "d1", "l2"}});
  school.add_rule("t1-gaps", "teacher_daily_gaps_max", {.teachers = {"t1"}}, "mandatory", {{"max_gaps_per_day", 0}});
  expect_the_check_takes_back_c_alone(school.valid_project());
}

// Card w of t3, who can teach only on Monday's fourth lesson, found k1 there busy with c and
// waits off the grid. Once c moves into the hole before it, w takes the fourth lesson.
TEST(FirstPlanCheck, ACardOffTheGridTakesThePlaceAMovedCardLeft) {
  std::vector<std::tuple<QString, int, QString, QString>> closed = T2_MONDAY_ONLY;
  for (int weekday = 2; weekday <= 5; ++weekday) closed.push_back({"t3", weekday, "07:00", "16:00"});
  closed.push_back({"t3", 1, "07:00", "10:45"});
  closed.push_back({"t3", 1, "11:30", "16:00"});
  ProjectAggregate project = school_of({.name = "w waits",
                                        .lessons = {{"a", "t1", "k1", "d1", "l1"},
                                                    {"b", "t1", "k1", "d1", "l2"},
                                                    {"c", "t2", "k1", "d1", "l4"},
                                                    {"w", "t3", "k1", "d1", "l4"}},
                                        .closed = closed,
                                        .teacher_minimum = 0,
                                        .card = "c",
                                        .stays = true,
                                        .traded = ""});
  project.placements.erase("w");
  PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
  ConstructionState state = planned_state(workspace, 4);
  DeferredByProfile deferred;
  deferred.add("p", "w");
  IncrementalPlacementPlanner planner(workspace, PlannerStrategy::quick());
  FirstPlanCheck(planner).check_first_plan({"a", "b", "c", "w"}, state, deferred);

  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
  const Placement* placed = workspace.project().placements.find("w");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->teaching_day_id, "d1");
  EXPECT_EQ(placed->bell_period_id, "l4");
  EXPECT_EQ(workspace.project().placements.at("c").bell_period_id, "l3");
  EXPECT_FALSE(deferred.contains("w"));
  EXPECT_TRUE(state.completed.contains("w"));
  const auto record = std::find_if(state.assignments.begin(), state.assignments.end(),
                                   [](const PlannedAssignment& entry) { return entry.lesson_id == "w"; });
  ASSERT_NE(record, state.assignments.end());
  EXPECT_EQ(workspace.grid("p").start_cell(*placed), record->target);
}

}  // namespace
}  // namespace zorvek
