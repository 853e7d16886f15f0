// A card is reported as having no place only after every free legal cell of the finished plan
// was tried for it: the search's candidate order may pass a cell over, and a cell may only
// become legal once the rest of the plan stands.

#include "application/planning/services/free_cell_sweep.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/units/batch_single_options.h"
#include "application/project/demo_catalog.h"
#include "tests/application/planning/batch_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Class k1 has six lessons of teacher t1 on Monday to Thursday; Friday is empty.
BatchSchool full_days_but_friday() {
  BatchSchool school;
  for (int day = 1; day <= 4; ++day) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      const QString id = QStringLiteral("k%1%2").arg(day).arg(lesson);
      school.add_card(id, {.teacher = "t1"});
      school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
    }
  }
  return school;
}

std::vector<CheckIssue> errors_of(PlanningWorkspace& workspace) {
  return workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors;
}

TEST(FreeCellSweep, ACardTakesTheOnlyFreeLegalCellOfTheFinishedPlan) {
  BatchSchool school = full_days_but_friday();
  for (int lesson = 1; lesson <= 5; ++lesson) {
    const QString id = QStringLiteral("k5%1").arg(lesson);
    school.add_card(id, {.teacher = "t1"});
    school.place(id, "d5", QStringLiteral("l%1").arg(lesson));
  }
  school.add_card("last", {.teacher = "t2"});
  PlanningWorkspace workspace(school.valid_project());
  const FreeCellSweepOutcome outcome = place_on_free_legal_cells(workspace, {{"last", "p"}}, {}, {});
  EXPECT_TRUE(outcome.finished);
  ASSERT_EQ(outcome.items.size(), 1U);
  EXPECT_EQ(outcome.items[0].lesson_id, "last");
  EXPECT_EQ(outcome.items[0].target, (GridCell{5, 4}));
  EXPECT_EQ(workspace.project().placements.at("last").teaching_day_id, "d5");
  EXPECT_EQ(workspace.project().placements.at("last").bell_period_id, "l6");
  EXPECT_TRUE(errors_of(workspace).empty());
}

TEST(FreeCellSweep, ACellAtWhichTheWholePlanBreaksAMandatoryRuleIsNotKept) {
  // Each cell is free and legal for the card alone, but one lesson of t2 on a day breaks
  // t2's mandatory daily minimum, which only the whole plan is judged by.
  BatchSchool school;
  school.add_card("lonely", {.teacher = "t2"});
  school.add_rule("min", "teacher_daily_min", {.teachers = {"t2"}}, "mandatory", {{"min_lessons_per_day", 2}});
  PlanningWorkspace workspace(school.valid_project());
  const FreeCellSweepOutcome outcome = place_on_free_legal_cells(workspace, {{"lonely", "p"}}, {}, {});
  EXPECT_TRUE(outcome.finished);
  EXPECT_TRUE(outcome.items.empty());
  EXPECT_FALSE(workspace.project().placements.contains("lonely"));
  EXPECT_TRUE(errors_of(workspace).empty());
}

TEST(FreeCellSweep, ACardWhoseCellOpensOnlyOnceAnotherIsPlacedIsTriedAgain) {
  // The day-care group follows its class's last lesson; Friday has none until "friday" is
  // placed, so the day-care card has no legal cell on the first pass.
  BatchSchool school = full_days_but_friday();
  school.add_group("g", "Napközi");
  school.add_rule("after", "group_placement_policy", {.groups = {"g"}}, "mandatory",
                  {{"mode", "after_source_classes"}, {"weekdays", QJsonArray{1, 2, 3, 4, 5}},
                   {"allowed_period_ids", QJsonArray{}}, {"week_mode", "every"}, {"buffer_periods", 0}});
  school.add_card("care", {.teacher = "t2", .group = QString("g")});
  school.add_card("friday", {.teacher = "t1"});
  PlanningWorkspace workspace(school.valid_project());
  const FreeCellSweepOutcome outcome =
      place_on_free_legal_cells(workspace, {{"care", "p"}, {"friday", "p"}}, {}, {});
  ASSERT_EQ(outcome.items.size(), 2U);
  EXPECT_EQ(outcome.items[0].lesson_id, "friday");
  EXPECT_EQ(outcome.items[1].lesson_id, "care");
  EXPECT_EQ(workspace.project().placements.at("care").teaching_day_id, "d5");
  EXPECT_TRUE(errors_of(workspace).empty());
}

TEST(FreeCellSweep, TheStopTestEndsTheSweepUnfinished) {
  BatchSchool school;
  school.add_card("a", {.teacher = "t2"});
  PlanningWorkspace workspace(school.valid_project());
  const FreeCellSweepOutcome outcome = place_on_free_legal_cells(workspace, {{"a", "p"}}, {}, [] { return true; });
  EXPECT_FALSE(outcome.finished);
  EXPECT_TRUE(outcome.items.empty());
}

// Planning one class of the first demonstration school again used to report day-care cards
// as having no place while the run's own result left them a free legal cell.
TEST(FreeCellSweep, NoCardOfAPlannedDemonstrationClassIsLeftOutWhileItsResultHasAFreeLegalCell) {
  const ProjectAggregate demo_project = demo::build_catalogue_demo(DEMO_CATALOG.front().key);
  ProjectAggregate live = demo_project;
  const QString class_id = demo_project.classes.begin()->first;
  for (const auto& [id, card] : demo_project.lesson_cards) {
    if (card.class_id == class_id && !card.is_locked) live.placements.erase(id);
  }
  const PlanningSnapshot snapshot = build_planning_snapshot(
      live, {.current_view = false, .class_ids = {class_id}}, {.profile_id = live.selected_schedule_profile_id});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::normal()});
  ASSERT_TRUE(result.witness_plan.has_value()) << result.message_hu.toStdString();
  PlanningWorkspace open(live);
  EXPECT_TRUE(batch_plan_ready_to_apply(open.checks(), live, snapshot.context.profile_id, *result.witness_plan))
      << "the plan with the cards that found a free cell applies";
  ProjectAggregate planned = live;
  planned.placements.clear();
  for (const Placement& placement : result.witness_plan->after_placements) {
    planned.placements.insert_or_assign(placement.lesson_card_id, placement);
  }
  const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(planned, snapshot.context);
  const TimetablePrinciplesEvaluator principles(workspace->project());
  for (const BatchPlacementSkip& skip : result.witness_plan->skipped) {
    EXPECT_TRUE(batch_single_options(*workspace, skip.lesson_id, skip.profile_id, principles).empty())
        << skip.lesson_id.toStdString() << " " << skip.reason_code.toStdString();
  }
}

}  // namespace
}  // namespace zorvek
