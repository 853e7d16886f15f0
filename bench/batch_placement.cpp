// The batch placement planner over the largest demonstration school, for every unplaced card
// of the project (scope "project"). Target: the whole plan under 5 s. The school as shipped
// is measured, and once more with every seventh placed, unlocked card taken off the grid, so
// that the planner has real work in a full timetable.

#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/rule_read_service.h"
#include "application/planning/services/batch_placement_planner.h"
#include "application/timetable/timetable_view_state.h"
#include "bench/largest_demo_school.h"
#include "domain/school_year.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

ProjectAggregate with_every_seventh_card_unplaced(ProjectAggregate project) {
  QStringList removed;
  int position = 0;
  for (const auto& [id, placement] : project.placements) {
    if (position++ % 7 == 0 && !project.lesson_cards.at(id).is_locked) removed.push_back(id);
  }
  for (const QString& id : removed) project.placements.erase(id);
  return project;
}

void plan_all_unplaced(benchmark::State& state, const ProjectAggregate& project) {
  const DetachedProjectOwner owner(project, 1);
  const auto rules = std::make_shared<RuleReadService>(owner);
  CheckService checks(owner, rules);
  const QList<TimetableRule> active = rules->rules(/*include_inactive=*/false);
  QStringList unplaced;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!project.placements.contains(id)) unplaced.push_back(id);
  }
  const BatchPlanningSource source{.project = owner.project(),
                                   .checks = checks,
                                   .active_rules = active,
                                   .viewed_profile_id = project.selected_schedule_profile_id,
                                   .view_week_start = school_year_first_monday(project.metadata.school_year),
                                   .scope_card_ids = unplaced};
  std::size_t items = 0;
  std::size_t skipped = 0;
  for (auto _ : state) {
    const BatchPlacementPlan plan = build_batch_placement_plan(source, {.scope = QStringLiteral("project")});
    items = plan.items.size();
    skipped = plan.skipped.size();
    benchmark::DoNotOptimize(plan);
  }
  state.counters["unplaced_cards"] = static_cast<double>(unplaced.size());
  state.counters["placed_items"] = static_cast<double>(items);
  state.counters["skipped_cards"] = static_cast<double>(skipped);
}

void BM_BatchPlanAsShipped(benchmark::State& state) {
  static const ProjectAggregate project = largest_demo_school();
  plan_all_unplaced(state, project);
}

void BM_BatchPlanSeventhUnplaced(benchmark::State& state) {
  static const ProjectAggregate project = with_every_seventh_card_unplaced(largest_demo_school());
  plan_all_unplaced(state, project);
}

BENCHMARK(BM_BatchPlanAsShipped)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchPlanSeventhUnplaced)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
