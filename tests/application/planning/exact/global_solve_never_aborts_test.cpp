// The solver library aborts the whole planning process on some parameter combinations, and
// the planning page can then only say that the run failed. Every shape of global solve that
// the planners send (the exact model with a complete feasible hint, in fixed and in hinted
// search, and the partial model stopping at its best coverage), on the workers of every
// planning depth, must come back with an answer on each demonstration school. The limits are
// short: the property is that the process lives, not what the solve finds.

#include "application/planning/units/global_candidate_domains.h"
#include "application/planning/exact/global_placement_solver.h"
#include "application/planning/workspace/planner_strategy.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zorvek {
namespace {

struct Shape {
  const char* name;
  bool allow_partial;
  bool first_complete_only;
  bool hinted_exact_search;
  bool stop_at_best_coverage;
};

constexpr Shape SHAPES[] = {
    {"exact, fixed search, first solution", false, true, false, false},
    {"exact, hinted search, first solution", false, true, true, false},
    {"partial, best coverage", true, false, false, true},
};

class GlobalSolveNeverAborts : public ::testing::TestWithParam<const char*> {};

TEST_P(GlobalSolveNeverAborts, EveryShapeOnTheWorkersOfEveryDepthComesBack) {
  ProjectAggregate project = demo::build_catalogue_demo(QString::fromLatin1(GetParam()));
  // The school's own timetable, taken off the grid, is the complete hint of every solve.
  std::map<QString, Placement> timetable;
  QStringList frontier;
  for (const auto& [id, placement] : project.placements) {
    const LessonCard& card = project.lesson_cards.at(id);
    if (card.is_locked || !card.planning_enabled || card.week_mode == u"pending") continue;
    timetable.emplace(id, placement);
    frontier.push_back(id);
  }
  for (const QString& id : frontier) project.placements.erase(id);
  ASSERT_GT(frontier.size(), LARGE_GLOBAL_FRONTIER_LIMIT);
  PlanningWorkspace session(project);
  const auto domains = std::make_shared<const PreparedGlobalPlacementDomains>(
      prepare_global_placement_domains(session, frontier, GLOBAL_DEFAULT_CANDIDATE_LIMIT, timetable));

  for (const PlannerStrategy& strategy :
       {PlannerStrategy::quick(), PlannerStrategy::normal(), PlannerStrategy::deep(), PlannerStrategy::very_deep()}) {
    for (const Shape& shape : SHAPES) {
      SCOPED_TRACE(::testing::Message() << shape.name << ", " << strategy.solver_workers << " workers");
      const GlobalPlacementResult result =
          solve_global_placement(session, frontier, [] { return false; },
                                 {.preferred_placements = timetable,
                                  .construction_time_limit_s = 2.0,
                                  .allow_partial = shape.allow_partial,
                                  .search_workers = strategy.solver_workers,
                                  .prepared_domains = domains,
                                  .first_complete_only = shape.first_complete_only,
                                  .stop_at_best_coverage = shape.stop_at_best_coverage,
                                  .hinted_exact_search = shape.hinted_exact_search});
      EXPECT_TRUE(result.used) << result.diagnostic.toStdString();
      EXPECT_FALSE(result.diagnostic.startsWith(u"model-invalid")) << result.diagnostic.toStdString();
      // Whatever the solve found, the next one starts from the same empty frontier.
      session.restore_placements(project.placements);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DemonstrationSchools, GlobalSolveNeverAborts,
                         ::testing::Values("basic_primary", "combined_school", "expert_multisite"));

}  // namespace
}  // namespace zorvek
