// A quick run whose construction places every card can still lose whole days to the first
// check: on a loaded machine the walk that closes the students' and teachers' days may get no
// time before it, and the check then takes back every card that breaks a day. Those cards go to
// the next rounds' chains and walk, as the cards do that the construction leaves out, so the
// run still ends with every card placed.

#include "application/planning/engine/incremental_planner.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// Two classes on three days (Thursday and Friday closed), six lessons a day; every student's day
// without a gap, every teacher's day without a gap and of at least three lessons; t2 not in
// Monday's first two lessons. Each class with the teachers of its cards in card order.
ProjectAggregate tight_three_day_school(QStringList& card_ids) {
  testing::BatchSchool school;
  school.add_class("c1");
  for (const char* id : {"3", "4"}) testing::put(school.project.teachers, Teacher{.id = u"t"_s + id, .name = u"T"_s + id});
  const std::pair<QString, QStringList> classes[] = {
      {"k1", {"t1", "t3", "t2", "t1", "t4", "t2", "t1", "t1", "t1", "t3", "t2", "t2", "t2", "t3"}},
      {"c1", {"t4", "t4", "t1", "t1", "t2", "t2", "t4", "t3", "t3", "t2", "t4", "t2", "t3", "t3", "t4"}},
  };
  for (const auto& [class_id, teachers] : classes) {
    for (qsizetype index = 0; index < teachers.size(); ++index) {
      const QString id = u"%1-%2"_s.arg(class_id).arg(index);
      school.add_card(id, {.teacher = teachers[index], .class_id = class_id});
      card_ids.push_back(id);
    }
  }
  const QStringList teachers{"t1", "t2", "t3", "t4"};
  school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1", "c1"}}, "mandatory", {{"max_gaps_per_day", 0}});
  school.add_rule("tmin", "teacher_daily_min", {.teachers = teachers}, "mandatory", {{"min_lessons_per_day", 3}});
  school.add_rule("tgap", "teacher_daily_gaps_max", {.teachers = teachers}, "mandatory", {{"max_gaps_per_day", 0}});
  int closed = 0;
  for (int weekday : {4, 5}) {
    for (const QString& teacher : teachers) {
      school.add_rule(u"off-%1"_s.arg(++closed), "teacher_unavailable_time", {.teachers = {teacher}}, "mandatory",
                      {{"weekday", weekday}, {"start_time", "07:00"}, {"end_time", "16:00"}});
    }
  }
  school.add_rule(u"off-%1"_s.arg(++closed), "teacher_unavailable_time", {.teachers = {"t2"}}, "mandatory",
                  {{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "09:40"}});
  return school.valid_project();
}

TEST(TakenBackPlanTest, WhatTheFirstCheckTakesBackOfAWholeConstructionIsPlacedAgain) {
  QStringList ids;
  const ProjectAggregate project = tight_three_day_school(ids);
  PlanningWorkspace workspace(project, PlanningView{.profile_id = "p"});
  // The caller's clock loses a millisecond at each reading. When the walk before the first
  // check asks it, it reads almost nothing left, as on a machine whose load used up the walk's
  // share; from the check on it has its ten seconds again.
  double left_s = 10.0;
  std::optional<int> constructed;
  std::optional<int> placed_after_check;
  bool checking = false;
  IncrementalPlacementPlanner planner(
      workspace, PlannerStrategy::quick(),
      {.remaining_time_s = [&] { return std::optional<double>(left_s = std::max(0.0, left_s - 0.001)); },
       .progress =
           [&](int done, int, const QString& stage) {
             const bool check = stage == u"Az első terv hiteles ellenőrzése";
             if (stage.startsWith(u"A tanulói lyukasórák zárása") && !constructed) {
               constructed = done;
               left_s = 1e-4;
             }
             if (check && !checking && !placed_after_check) {
               checking = true;
               left_s = 10.0;
             }
             if (!check && checking) {
               checking = false;
               placed_after_check = done;
             }
           }});
  const IncrementalPlanOutcome outcome = planner.run(ids);

  ASSERT_EQ(constructed, 29) << "the construction placed every card before the walk";
  ASSERT_TRUE(placed_after_check);
  EXPECT_LT(*placed_after_check, 29 - 10) << "the first check took back whole days";
  EXPECT_EQ(outcome.assignments.size(), 29U);
  EXPECT_EQ(workspace.project().placements.size(), 29U);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

}  // namespace
}  // namespace zorvek
