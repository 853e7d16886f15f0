// The full regeneration of automatic planning on every demonstration school as it is
// shipped (its own timetable is the starting plan), at every depth, and on the generated
// realistic 760-lesson school with every placement cleared, as `zorvek-devtool plan FILE
// --clear --regenerate all` runs it: the run's status, the placements it ends with, the
// objective of the starting timetable and of the proposal (its first tier is the full check's
// error count), the run's own time and its resident peak; after each run, when each depth of
// the staged run ended, with its placements and objective. Targets: every run ends with a
// plan, a deeper run never ends worse than a shallower one (placed lessons first, then the
// objective), a stage that stalls hands over well before its clock, peak memory under 1 GB.
// The kernel's high-water mark is reset before each run, after the memory freed by the run
// before has been handed back; the highest of the runs' peaks is printed once at the end.

#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/partial_regeneration_service.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/project/demo_catalog.h"
#include "bench/depth_runs.h"
#include "bench/resident_peak.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "tools/tight_school/tight_school.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

void run_regeneration_of(benchmark::State& state, const QString& key, const ProjectAggregate& project,
                         const SearchBudget& budget) {
  using Clock = std::chrono::steady_clock;
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true, .unplaced_only = false}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  // Each depth's ending as the staged run reaches it, judged after the run.
  struct DepthEnding {
    QString strategy;
    double at_s = 0.0;
    RegenerationResult result;
  };
  std::vector<DepthEnding> depth_endings;
  Clock::time_point started;
  const PlanningModeRunOptions options{
      .settings = make_optimisation_settings({.budget = budget,
                                             .change_budget = FULL_REGENERATION_CHANGE_BUDGET,
                                             .accept_scope_closure = true,
                                             .full_regeneration = true}),
      .regeneration_depth_ended =
          [&](const SearchBudget& depth, const RegenerationResult& ending) {
            depth_endings.push_back({.strategy = depth.strategy,
                                     .at_s = std::chrono::duration<double>(Clock::now() - started).count(),
                                     .result = ending});
          }};
  RegenerationResult result;
  bench::reset_resident_peak();
  for (auto _ : state) {
    depth_endings.clear();
    started = Clock::now();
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
  const auto key_after = [&](const RegenerationResult& ending) {
    const OrderedMap<QString, Placement> after =
        ending.change_set ? placement_map(ending.change_set->after_placements) : before;
    return optimisation_objective(frame, before, judge_timetable(*workspace, principles, after)).key();
  };
  const OrderedMap<QString, Placement> after =
      result.change_set ? placement_map(result.change_set->after_placements) : before;
  const OptimizationObjectiveKey start = optimisation_objective(frame, before, judge_timetable(*workspace, principles, before)).key();
  const OptimizationObjectiveKey end = key_after(result);
  std::printf("%s/%s status: %s; objective_before: %s; objective_after: %s\n", key.toStdString().c_str(),
              budget.name.toStdString().c_str(), regeneration_status_value(result.status).toStdString().c_str(),
              key_text(start).c_str(), key_text(end).c_str());
  for (const DepthEnding& ending : depth_endings) {
    std::printf("%s/%s depth %-7s ended at %.2f s: %s, placed %zu, objective %s\n", key.toStdString().c_str(),
                budget.name.toStdString().c_str(), ending.strategy.toStdString().c_str(), ending.at_s,
                regeneration_status_value(ending.result.status).toStdString().c_str(),
                ending.result.change_set ? ending.result.change_set->after_placements.size() : before.size(),
                key_text(key_after(ending.result)).c_str());
  }
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
  state.counters["placed_before"] = static_cast<double>(before.size());
  state.counters["placed_after"] = result.change_set ? static_cast<double>(after.size()) : 0.0;
  state.counters["changed"] = result.change_set ? static_cast<double>(result.change_set->changed_card_ids.size()) : 0.0;
  state.counters["run_s"] = result.elapsed_ms / 1000.0;
  state.counters["peak_mb"] = peak;
}

void run_regeneration(benchmark::State& state, const QString& key, const SearchBudget& budget) {
  run_regeneration_of(state, key, demo::build_catalogue_demo(key), budget);
}

}  // namespace

void register_runs() {
  bench::register_demo_depth_runs("BM_FullRegeneration", run_regeneration);
  // The realistic school from an empty timetable: every card is new to the run.
  bench::register_depth_runs("BM_FullRegeneration/760-cleared", [](benchmark::State& state, const SearchBudget& budget) {
    run_regeneration_of(state, QStringLiteral("760-cleared"),
                        tight_school::build_tight_school(tight_school::tight_school_760()).cleared, budget);
  });
}

}  // namespace zorvek

int main(int argc, char** argv) {
  return zorvek::bench::run_planning_benchmarks(argc, argv, zorvek::register_runs, zorvek::highest_peak_mb);
}
