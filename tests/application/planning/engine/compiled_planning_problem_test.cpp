#include "application/planning/engine/compiled_planning_problem.h"

#include "application/planning/engine/incremental_planner.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zorvek {
namespace {

const tight_school::TightSchool& school() {
  static const tight_school::TightSchool built = tight_school::build_tight_school(
      {.key = QStringLiteral("compiled-test"), .seed = 5, .lower_classes = 1, .upper_classes = 2, .card_count = 110});
  return built;
}

QStringList card_ids(const ProjectAggregate& project) {
  QStringList ids;
  for (const auto& [id, card] : project.lesson_cards) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

struct Compiled {
  PlanningWorkspace workspace;
  IncrementalPlacementPlanner planner;
  CompiledPlanningProblem problem;

  explicit Compiled(const ProjectAggregate& project)
      : workspace(project), planner(workspace, PlannerStrategy::quick()),
        problem(*compile_planning_problem(planner.compiled_problems(), planner, card_ids(project))) {}
};

// The planted timetable is valid, so every unit compiles with its planted cell among its
// starts, and no two planted units clash in the compiled form.
TEST(CompiledPlanningProblemTest, EveryPlantedCardIsPlacedAtAnAllowedStartWithoutAClash) {
  Compiled compiled(school().planted);
  std::set<QString> members;
  for (const CompiledUnit& unit : compiled.problem.units) {
    ASSERT_GE(unit.placed_start, 0) << qPrintable(unit.lesson_ids.join(u','));
    for (const QString& id : unit.lesson_ids) members.insert(id);
  }
  EXPECT_EQ(members.size(), school().planted.lesson_cards.size());
  std::vector<SlotMask> occupied(static_cast<std::size_t>(compiled.problem.resource_count()));
  for (const CompiledUnit& unit : compiled.problem.units) {
    const CompiledStart& start = unit.starts[static_cast<std::size_t>(unit.placed_start)];
    for (std::size_t k = 0; k < unit.resources.size(); ++k) {
      SlotMask& resource = occupied[static_cast<std::size_t>(unit.resources[k])];
      EXPECT_FALSE(resource.intersects(start.masks[k])) << qPrintable(unit.lesson_ids.join(u','));
      resource |= start.masks[k];
    }
  }
}

// A card never gets a start inside its teacher's mandatory unavailable time, and a parallel
// pair is one unit.
TEST(CompiledPlanningProblemTest, StartsLeaveOutTheTeachersUnavailableTimesAndPairsMoveTogether) {
  const ProjectAggregate& project = school().cleared;
  Compiled compiled(project);
  int pairs = 0;
  int refused_somewhere = 0;
  for (const CompiledUnit& unit : compiled.problem.units) {
    EXPECT_EQ(unit.placed_start, -1);
    pairs += unit.lesson_ids.size() == 2;
    const LessonCard& card = project.lesson_cards.at(unit.lesson_ids.front());
    const ProfileGrid& grid = compiled.workspace.grid(unit.profile_id);
    const auto full = static_cast<std::size_t>(grid.column_count()) *
                      static_cast<std::size_t>(grid.lesson_rows().size() - (card.duration_units - 1));
    refused_somewhere += unit.starts.size() < full;
    for (const CompiledStart& start : unit.starts) {
      const int weekday = grid.days()[static_cast<std::size_t>(start.cell.column)]->weekday_key;
      const BellPeriod& first = project.bell_periods.at(*grid.rows()[static_cast<std::size_t>(start.cell.row)].period_id);
      for (const auto& [id, rule] : project.timetable_rules) {
        // The classes' closed hours name no teacher.
        if (rule.rule_type != u"teacher_unavailable_time" || rule.targets.teachers.isEmpty() ||
            !card.all_teacher_ids().contains(rule.targets.teachers.front()) ||
            rule.config.value(u"weekday").toInt() != weekday) {
          continue;
        }
        EXPECT_FALSE(rule.config.value(u"start_time").toString() <= first.start_time &&
                     first.start_time < rule.config.value(u"end_time").toString())
            << qPrintable(card.id) << " starts in " << qPrintable(rule.name);
      }
    }
  }
  EXPECT_GT(pairs, 0);
  EXPECT_GT(refused_somewhere, 0);
}

// The search moves every compiled unit, so where the others stand now takes no start away:
// a physical-education lesson keeps the days on which its classes have another one (the
// occupancy keeps those apart), and the planted timetable compiles to the same starts as the
// empty one.
TEST(CompiledPlanningProblemTest, WhereTheMovableCardsStandNowTakesNoStartAway) {
  const Compiled planted(school().planted);
  const Compiled cleared(school().cleared);
  std::map<QStringList, std::vector<GridCell>> empty_starts;
  for (const CompiledUnit& unit : cleared.problem.units) {
    for (const CompiledStart& start : unit.starts) empty_starts[unit.lesson_ids].push_back(start.cell);
  }
  int once_a_day = 0;
  for (const CompiledUnit& unit : planted.problem.units) {
    once_a_day += unit.once_a_day;
    std::vector<GridCell> cells;
    for (const CompiledStart& start : unit.starts) cells.push_back(start.cell);
    EXPECT_EQ(cells, empty_starts[unit.lesson_ids]) << qPrintable(unit.lesson_ids.join(u','));
  }
  EXPECT_GT(once_a_day, 0);
}

}  // namespace
}  // namespace zorvek
