#include "application/planning/exact/global_rule_constraints.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "application/planning/cpsat/cp_solver.h"
#include "tests/application/planning/global_placement_fixture.h"

namespace zorvek {
namespace {

using testing::GlobalSchool;

// (card, class, teacher, day, lesson)
using Lesson = std::tuple<QString, QString, QString, QString, QString>;

// One card "m" that a solve moves, with two candidates: `kept` holds the rule, `broken` would
// break it together with the placements that stay. The check judges the rule on the final
// plan; the constraints must hold it as the check does, or the solve's answer is thrown away.
struct RuleCase {
  const char* name;
  const char* type;
  RuleTargets targets;
  QJsonObject config;
  std::vector<Lesson> fixed;
  QString moving_class;
  QString moving_teacher;
  std::pair<QString, QString> kept;
  std::pair<QString, QString> broken;
};

// Whether the constraints admit the moving card at the chosen candidate.
bool admits(const RuleCase& test, bool broken) {
  GlobalSchool school;
  for (const auto& [id, class_id, teacher, day, lesson] : test.fixed) {
    school.add_card(id, {.teacher = teacher, .class_id = class_id, .subject = "s1"});
    school.place(id, day, lesson);
  }
  school.add_card("m", {.teacher = test.moving_teacher, .class_id = test.moving_class, .subject = "s2"});
  school.add_rule("rule", test.type, test.targets, "mandatory", test.config);
  const ProjectAggregate project = school.valid_project();
  QList<TimetableRule> rules;
  for (const auto& [id, rule] : project.timetable_rules) rules.push_back(rule);
  GlobalRuleConstraints constraints(project, rules);
  EXPECT_TRUE(constraints.needed());
  for (const auto& [id, placement] : project.placements) constraints.add_fixed(placement_fact(project, id, placement));

  CpModel model;
  const std::array<CpBoolVar, 2> candidates{model.new_bool_var(), model.new_bool_var()};
  const std::array<std::pair<QString, QString>, 2> cells{test.kept, test.broken};
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    const Placement placement{.id = "p-m",
                              .lesson_card_id = "m",
                              .teaching_day_id = cells[index].first,
                              .bell_period_id = cells[index].second};
    constraints.add_member(candidates[index], placement_fact(project, "m", placement));
  }
  model.add_exactly_one(candidates);
  CpLinearExpr chosen(candidates[broken ? 1 : 0]);
  model.add_linear_constraint(chosen, 1, 1);
  constraints.add_to(model);
  CpSolver solver;
  const CpSolverResult answer = solver.solve(model);
  EXPECT_NE(answer.status, CpSolverStatus::ModelInvalid);
  return answer.has_solution();
}

TEST(GlobalRuleConstraints, TheRulesOverSeveralCardsAdmitWhatTheCheckAcceptsAndNothingItRejects) {
  const RuleCase cases[] = {
      // The stay leaves d1 with a hole at l2 only because "m" was freed from it: a candidate
      // can fill it, so leaving it is a hole like any other.
      {"a hole between lessons that stay is filled",
       "class_daily_gaps_max",
       {.classes = {"k1"}},
       {{"max_gaps_per_day", 0}},
       {{"f1", "k1", "t2", "d1", "l1"}, {"f2", "k1", "t2", "d1", "l3"}},
       "k1",
       "t1",
       {"d1", "l2"},
       {"d2", "l1"}},
      // t1 teaches f1 on d1 whatever the solve does: "m" must make up its second lesson there.
      {"a day the stay already teaches on reaches its minimum",
       "teacher_daily_min",
       {.teachers = {"t1"}},
       {{"min_lessons_per_day", 2}},
       {{"f1", "k1", "t1", "d1", "l1"}, {"f2", "k3", "t1", "d2", "l1"}, {"f3", "k3", "t1", "d2", "l2"}},
       "k1",
       "t1",
       {"d1", "l2"},
       {"d2", "l3"}},
      {"a teacher's run of lessons stays within its maximum",
       "teacher_consecutive_max",
       {.teachers = {"t1"}},
       {{"max_consecutive_lessons", 2}},
       {{"f1", "k1", "t1", "d1", "l1"}, {"f2", "k1", "t1", "d1", "l2"}},
       "k3",
       "t1",
       {"d1", "l4"},
       {"d1", "l3"}},
      {"a teacher's day keeps its gap limit",
       "teacher_daily_gaps_max",
       {.teachers = {"t1"}},
       {{"max_gaps_per_day", 0}},
       {{"f1", "k1", "t1", "d1", "l1"}, {"f2", "k1", "t1", "d1", "l2"}},
       "k3",
       "t1",
       {"d1", "l3"},
       {"d1", "l4"}},
      // The day has its one gap already; "m" may fill it, but not open two more.
      {"a teacher's day with a gap that stays keeps the limit that allows it",
       "teacher_daily_gaps_max",
       {.teachers = {"t1"}},
       {{"max_gaps_per_day", 1}},
       {{"f1", "k1", "t1", "d1", "l1"}, {"f2", "k1", "t1", "d1", "l3"}},
       "k3",
       "t1",
       {"d1", "l2"},
       {"d1", "l6"}},
      // Day 1 has its one gap already; "m" may go where it opens none.
      {"a teacher's week keeps its gap limit over all her days",
       "teacher_weekly_gaps_max",
       {.teachers = {"t1"}},
       {{"max_gaps_per_week", 1}},
       {{"f1", "k1", "t1", "d1", "l1"}, {"f2", "k1", "t1", "d1", "l3"}, {"f3", "k1", "t1", "d2", "l1"}},
       "k3",
       "t1",
       {"d2", "l2"},
       {"d2", "l3"}},
      {"a class's lessons spread over at least two days",
       "weekly_distribution",
       {.classes = {"k1"}},
       {{"metric", "min_distinct_days"}, {"value", 2}, {"lesson_structure_ids", QJsonArray{}}, {"week_mode", "every"}},
       {{"f1", "k1", "t2", "d1", "l1"}},
       "k1",
       "t1",
       {"d2", "l1"},
       {"d1", "l2"}},
      {"a class's lessons a day apart",
       "weekly_distribution",
       {.classes = {"k1"}},
       {{"metric", "min_day_gap"}, {"value", 1}, {"lesson_structure_ids", QJsonArray{}}, {"week_mode", "every"}},
       {{"f1", "k1", "t2", "d1", "l1"}},
       "k1",
       "t1",
       {"d3", "l1"},
       {"d2", "l1"}},
      {"a class's lessons at most once a day",
       "weekly_distribution",
       {.classes = {"k1"}},
       {{"metric", "daily_occurrence_max"}, {"value", 1}, {"lesson_structure_ids", QJsonArray{}}, {"week_mode", "every"}},
       {{"f1", "k1", "t2", "d1", "l1"}},
       "k1",
       "t1",
       {"d2", "l1"},
       {"d1", "l2"}},
      // k1's Monday begins at the first lesson; "m" may not make its Tuesday begin late.
      {"a class's late-beginning days stay within the limit",
       "late_start_days_max",
       {.classes = {"k1"}},
       {{"earliest_period_id", "l1"}, {"max_days_per_week", 0}, {"week_mode", "every"}},
       {{"f1", "k1", "t2", "d1", "l1"}},
       "k1",
       "t1",
       {"d1", "l2"},
       {"d2", "l2"}},
      // A lesson that stays begins Tuesday late; "m" may start it in time.
      {"a late day that stays may be started in time",
       "late_start_days_max",
       {.classes = {"k1"}},
       {{"earliest_period_id", "l1"}, {"max_days_per_week", 0}, {"week_mode", "every"}},
       {{"f1", "k1", "t2", "d2", "l3"}},
       "k1",
       "t1",
       {"d2", "l1"},
       {"d3", "l2"}},
      {"a class's day stays within its maximum",
       "class_daily_max",
       {.classes = {"k1"}},
       {{"max_lessons_per_day", 2}},
       {{"f1", "k1", "t2", "d1", "l1"}, {"f2", "k1", "t2", "d1", "l2"}},
       "k1",
       "t1",
       {"d2", "l1"},
       {"d1", "l3"}},
  };
  for (const RuleCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_TRUE(admits(test, /*broken=*/false));
    EXPECT_FALSE(admits(test, /*broken=*/true));
  }
}

}  // namespace
}  // namespace zorvek
