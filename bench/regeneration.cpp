// The full regeneration of automatic planning on every demonstration school as it is
// shipped (its own timetable is the starting plan), at every depth: the run's status, the
// placements it ends with, the objective of the starting timetable and of the proposal
// (its first tier is the full check's error count), the run's own time and its resident
// peak. Targets: every run ends with a plan, a deeper run never ends worse than a shallower
// one (placed lessons first, then the objective), peak memory under 1 GB. The kernel's
// high-water mark is reset before each run, after the memory freed by the run before has
// been handed back; the highest of the runs' peaks is printed once at the end.

#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/partial_regeneration_service.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/project/demo_catalog.h"
#include "bench/depth_runs.h"
#include "bench/resident_peak.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace zorvek {
namespace {

double highest_peak_mb = 0.0;

std::string key_text(const OptimizationObjectiveKey& key) {
  std::string text;
  for (const int tier : key.tiers) text += std::to_string(tier) + ",";
  return text + " change (" + std::to_string(key.change.first) + "," + std::to_string(key.change.second) + ")";
}

OrderedMap<QString, Placement> placement_map(const std::vector<Placement>& placements) {
  OrderedMap<QString, Placement> map;
  for (const Placement& placement : placements) map.insert_or_assign(placement.lesson_card_id, placement);
  return map;
}

void run_regeneration(benchmark::State& state, const QString& key, const SearchBudget& budget) {
  const ProjectAggregate project = demo::build_catalogue_demo(key);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true, .unplaced_only = false}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const PlanningModeRunOptions options{
      .settings = make_optimisation_settings({.budget = budget,
                                             .change_budget = FULL_REGENERATION_CHANGE_BUDGET,
                                             .accept_scope_closure = true,
                                             .full_regeneration = true})};
  RegenerationResult result;
  bench::reset_resident_peak();
  for (auto _ : state) {
    result = PartialRegenerationService().run(snapshot, options);
    benchmark::DoNotOptimize(result);
  }
  const double peak = bench::resident_peak_mb();
  highest_peak_mb = std::max(highest_peak_mb, peak);

  // Both timetables judged as the service judges a proposal.
  const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(project, snapshot.context);
  const TimetablePrinciplesEvaluator principles(workspace->project());
  const ObjectiveFrame frame(workspace->project(), result.movable_scope);
  const OrderedMap<QString, Placement>& before = project.placements;
  const OrderedMap<QString, Placement> after =
      result.change_set ? placement_map(result.change_set->after_placements) : before;
  const OptimizationObjectiveKey start = optimisation_objective(frame, before, judge_timetable(*workspace, principles, before)).key();
  const OptimizationObjectiveKey end = optimisation_objective(frame, before, judge_timetable(*workspace, principles, after)).key();
  std::printf("%s/%s status: %s; objective_before: %s; objective_after: %s\n", key.toStdString().c_str(),
              budget.name.toStdString().c_str(), regeneration_status_value(result.status).toStdString().c_str(),
              key_text(start).c_str(), key_text(end).c_str());
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
  state.counters["placed_before"] = static_cast<double>(before.size());
  state.counters["placed_after"] = result.change_set ? static_cast<double>(after.size()) : 0.0;
  state.counters["changed"] = result.change_set ? static_cast<double>(result.change_set->changed_card_ids.size()) : 0.0;
  state.counters["run_s"] = result.elapsed_ms / 1000.0;
  state.counters["peak_mb"] = peak;
}

}  // namespace

void register_runs() {
  bench::register_demo_depth_runs("BM_FullRegeneration", run_regeneration);
}

}  // namespace zorvek

int main(int argc, char** argv) {
  return zorvek::bench::run_planning_benchmarks(argc, argv, zorvek::register_runs, zorvek::highest_peak_mb);
}
