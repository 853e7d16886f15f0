// Clean KRÉTA timetables in every parallel pattern import clean, plan again in full once
// cleared, and give the same project each time; the shrinker cuts a fault down to its rows.
#include "application/checks/compound_planning_graph.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/application/checks/full_check_errors.h"
#include "tests/importing/kreta_weekly_workbook_fixture.h"
#include "tests/importing/services/readable_import_result.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/support/kreta_parallel_shapes.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvek {
namespace {

using testing::full_check_errors;

class KretaParallelShapes : public ::testing::Test {
 protected:
  ProjectAggregate imported(const test::KretaWeeklySchool& school) {
    const QString path =
        test::write_kreta_weekly_workbook(files.path(QStringLiteral("alakzat%1.xlsx").arg(++count)), school.rows);
    const KretaTimetableImportService service;
    return service.build_project(service.preview(path),
                                 {.institution_name = QStringLiteral("Próba Gimnázium"),
                                  .display_name = QStringLiteral("Heti órarend"),
                                  .school_year = QStringLiteral("2026/2027"),
                                  .group_classes = school.group_classes});
  }

  test::Files files;
  int count = 0;
};

// The timetable cleared and planned again at the normal budget: the cards placed, all cards,
// and the errors of the planned timetable's check.
struct Replanned {
  int placed = 0;
  int cards = 0;
  std::map<QString, int> errors;
};

Replanned replanned(const ProjectAggregate& imported) {
  ProjectAggregate cleared = imported;
  cleared.placements = {};
  const PlanningSnapshot snapshot =
      build_planning_snapshot(cleared, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = cleared.selected_schedule_profile_id});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::normal()});
  Replanned outcome{.placed = result.breakdown.planned_now, .cards = result.breakdown.eligible_total, .errors = {}};
  if (result.witness_plan) outcome.errors = full_check_errors(batch_plan_candidate(cleared, *result.witness_plan));
  return outcome;
}

TEST_F(KretaParallelShapes, EveryShapeImportsCleanAndPlansAgainInFull) {
  for (const test::KretaParallelShape& shape : test::kreta_parallel_shapes()) {
    const ProjectAggregate project = imported(shape.school);
    EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{})) << shape.name.toStdString();
    const Replanned again = replanned(project);
    EXPECT_EQ(again.placed, again.cards) << shape.name.toStdString();
    EXPECT_EQ(again.cards, static_cast<int>(project.lesson_cards.size())) << shape.name.toStdString();
    EXPECT_EQ(again.errors, (std::map<QString, int>{})) << shape.name.toStdString();
  }
}

// The last round's own fixtures: halves that rotate their subjects, and a block that never
// meets alone, each planned again in full once cleared.
TEST_F(KretaParallelShapes, TheRotatingHalvesAndTheBlockNeverAlonePlanAgainInFull) {
  const test::KretaWeeklySchool rotating = test::halves_swapping_maths_and_english();
  const test::KretaWeeklySchool block = test::block_never_alone();
  for (const auto& [name, school] : {std::pair{"rotating halves", rotating}, std::pair{"block never alone", block}}) {
    const ProjectAggregate project = imported(school);
    // The planner reads the rules over the cleared timetable: each of its units is one that
    // the imported timetable holds in one cell, so the timetable shows that it fits.
    ProjectAggregate cleared = project;
    cleared.placements = {};
    const CompoundPlanningGraph graph = compile_compound_planning_graph(cleared);
    EXPECT_TRUE(graph.issues.isEmpty()) << name;
    for (const CompoundPlanningComponent& component : graph.components) {
      QSet<QString> cells;
      for (const QString& card : component.card_ids) {
        const Placement& placement = project.placements.at(card);
        cells.insert(placement.teaching_day_id + u'/' + placement.bell_period_id);
      }
      EXPECT_EQ(cells.size(), 1) << name;
    }
    const Replanned again = replanned(project);
    EXPECT_EQ(again.placed, static_cast<int>(school.rows.size())) << name;
    EXPECT_EQ(again.errors, (std::map<QString, int>{})) << name;
  }
}

TEST_F(KretaParallelShapes, TheSameFileGivesTheSameRulesAndFindings) {
  std::vector<test::KretaParallelShape> timetables = test::kreta_parallel_shapes();
  timetables.push_back({QStringLiteral("a whole school"), test::kreta_weekly_school()});
  for (const test::KretaParallelShape& shape : timetables) {
    const QStringList first = test::readable_import_result(imported(shape.school));
    ASSERT_FALSE(first.isEmpty()) << shape.name.toStdString();
    EXPECT_EQ(test::readable_import_result(imported(shape.school)), first) << shape.name.toStdString();
  }
}

TEST_F(KretaParallelShapes, TheShrinkerCutsAClashDownToItsTwoRows) {
  test::KretaWeeklySchool school = test::rotating_halves(2, 5);
  // A whole-class lesson beside the class's halves: a clash of the school's own.
  school.rows.insert(school.rows.begin() + 3, {QStringLiteral("Minden héten"), QStringLiteral("Kedd"), QStringLiteral("3"),
                                               QStringLiteral("9.A"), QString(), QStringLiteral("Történelem"),
                                               QStringLiteral("Töri Tanár"), QStringLiteral("T1")});
  const auto clashes = [this](const test::KretaWeeklySchool& rows) {
    return full_check_errors(imported(rows)).contains(QStringLiteral("class_or_group_time_overlap"));
  };
  ASSERT_TRUE(clashes(school));
  const test::KretaWeeklySchool smallest = test::shrunk(school, clashes);
  ASSERT_EQ(smallest.rows.size(), 2u);
  QStringList subjects;
  for (const QStringList& row : smallest.rows) {
    EXPECT_EQ(row.mid(1, 3), (QStringList{QStringLiteral("Kedd"), QStringLiteral("3"), QStringLiteral("9.A")}));
    subjects.append(row.at(5));
  }
  EXPECT_TRUE(subjects.contains(QStringLiteral("Történelem")));
}

}  // namespace
}  // namespace zorvek
