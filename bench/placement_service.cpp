// The placement service of automatic planning on every demonstration school with every
// unlocked placement taken off, at every depth from quick to very thorough, as
// `zorvek-devtool plan --clear` runs it: the share of the eligible cards placed, the run's
// own time and the teacher gaps of the resulting timetable. Targets: the first school fully placed at quick,
// the largest fully placed at normal well inside its 80 s, peak memory under 1 GB. Each run
// reports its own resident peak (the kernel's high-water mark is reset before it, after the
// memory freed by the run before has been handed back); the process's peak, the highest of
// them, is printed once at the end.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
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

// The highest resident peak of any run so far.
double highest_peak_mb = 0.0;

ProjectAggregate cleared(ProjectAggregate project) {
  QStringList unlocked;
  for (const auto& [id, placement] : project.placements) {
    if (!project.lesson_cards.at(id).is_locked) unlocked.push_back(id);
  }
  for (const QString& id : unlocked) project.placements.erase(id);
  return project;
}

void run_placement(benchmark::State& state, const QString& key, const SearchBudget& budget) {
  const ProjectAggregate project = cleared(demo::build_catalogue_demo(key));
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  FeasibilityResult result;
  bench::reset_resident_peak();
  for (auto _ : state) {
    result = FeasibilityService().run(snapshot, {.budget = budget});
    benchmark::DoNotOptimize(result);
  }
  const double peak = bench::resident_peak_mb();
  highest_peak_mb = std::max(highest_peak_mb, peak);
  state.counters["peak_mb"] = peak;
  const ProjectAggregate planned = result.witness_plan ? batch_plan_candidate(project, *result.witness_plan) : project;
  PlanningWorkspace judged(planned);
  const PlacementPreview check = judged.checks().evaluate_placement_snapshot(judged.ordered_placements());
  const TimetablePrinciplesEvaluator principles(planned);
  const FeasibilityBreakdown& counts = result.breakdown;
  state.counters["eligible"] = counts.eligible_total;
  state.counters["placed"] = counts.planned_now;
  state.counters["placed_share"] =
      counts.eligible_total > 0 ? static_cast<double>(counts.planned_now) / counts.eligible_total : 1.0;
  state.counters["run_s"] = result.elapsed_ms / 1000.0;
  state.counters["teacher_gaps"] = principles.plan_quality(planned.placements, check.warnings).teacher_gaps;
}

}  // namespace

void register_runs() {
  bench::register_demo_depth_runs("BM_PlacementService", run_placement);
}

}  // namespace zorvek

int main(int argc, char** argv) {
  return zorvek::bench::run_planning_benchmarks(argc, argv, zorvek::register_runs, zorvek::highest_peak_mb);
}
