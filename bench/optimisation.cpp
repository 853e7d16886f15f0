// The optimisation mode of automatic planning on the largest demonstration school, fully
// placed by the placement service first: the cost of judging one candidate as the
// optimiser's acceptance test judges every trial state (the full placement check of the
// whole timetable plus its objective), and one optimisation run at every depth with the
// objective before and after and the run's resident peak. Targets: each run ends within
// its budget's hard limit (80 s at normal), peak memory under 1 GB; the candidate cost
// bounds how many trials that leaves. The kernel's high-water mark is reset before each run,
// after the memory freed by the run before has been handed back; the highest of the runs'
// peaks is printed once at the end.

#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/optimization_acceptance.h"
#include "application/planning/services/optimization_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "bench/placed_largest_demo_school.h"
#include "bench/depth_runs.h"
#include "bench/resident_peak.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace zorvek {
namespace {

double highest_peak_mb = 0.0;

const ProjectAggregate& school() {
  static const ProjectAggregate project = placed_largest_demo_school();
  return project;
}

PlanningSnapshot whole_school() {
  const ProjectAggregate& project = school();
  return build_planning_snapshot(project, make_planning_scope({.whole_project = true, .unplaced_only = false}),
                                 PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
}

std::string objective_text(const OptimizationObjectiveVector& objective) {
  const OptimizationObjectiveKey key = objective.key();
  std::string text;
  for (const int tier : key.tiers) text += std::to_string(tier) + ",";
  return text + " change (" + std::to_string(key.change.first) + "," + std::to_string(key.change.second) + ")";
}

// One trial state: the first movable card moved to the next teaching day of its week.
OrderedMap<QString, Placement> trial_state(const ProjectAggregate& project, const MaterializedMovableScope& scope) {
  OrderedMap<QString, Placement> placements = project.placements;
  Placement& moved = placements.mutable_at(scope.movable_card_ids.front());
  const QString profile = project.teaching_days.at(moved.teaching_day_id).schedule_profile_id;
  for (const auto& [id, day] : project.teaching_days) {
    if (day.schedule_profile_id == profile && id != moved.teaching_day_id) {
      moved.teaching_day_id = id;
      break;
    }
  }
  return placements;
}

void BM_CandidateJudgement(benchmark::State& state) {
  const PlanningSnapshot snapshot = whole_school();
  const MaterializedMovableScope scope = materialize_movable_scope(snapshot);
  const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(snapshot.project, snapshot.context);
  const TimetablePrinciplesEvaluator principles(workspace->project());
  const ObjectiveFrame frame(workspace->project(), scope);
  OptimizationAcceptance acceptance(frame, principles,
                                    judge_timetable(*workspace, principles, snapshot.project.placements),
                                    OptimisationSettings{}.change_budget);
  workspace->restore_placements(trial_state(snapshot.project, scope));
  for (auto _ : state) {
    const PlacementPreview preview = workspace->checks().evaluate_placement_snapshot(workspace->ordered_placements());
    benchmark::DoNotOptimize(acceptance.accept_candidate(workspace->placements(), preview));
  }
  state.counters["placements"] = static_cast<double>(snapshot.project.placements.size());
}
BENCHMARK(BM_CandidateJudgement)->Unit(benchmark::kMillisecond);

void run_optimisation(benchmark::State& state, const SearchBudget& budget) {
  const PlanningSnapshot snapshot = whole_school();
  OptimizationResult result;
  bench::reset_resident_peak();
  for (auto _ : state) {
    result = OptimizationService().run(snapshot, {.settings = make_optimisation_settings({.budget = budget})});
    benchmark::DoNotOptimize(result);
  }
  const double peak = bench::resident_peak_mb();
  highest_peak_mb = std::max(highest_peak_mb, peak);
  // Both timetables judged as the run judges them.
  const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(snapshot.project, snapshot.context);
  const TimetablePrinciplesEvaluator principles(workspace->project());
  const ObjectiveFrame frame(workspace->project(), result.movable_scope);
  const OrderedMap<QString, Placement>& before = snapshot.project.placements;
  OrderedMap<QString, Placement> after = before;
  if (result.change_set) {
    after.clear();
    for (const Placement& placement : result.change_set->after_placements) {
      after.insert_or_assign(placement.lesson_card_id, placement);
    }
  }
  const OptimizationObjectiveVector start = optimisation_objective(frame, before, judge_timetable(*workspace, principles, before));
  const OptimizationObjectiveVector end = optimisation_objective(frame, before, judge_timetable(*workspace, principles, after));
  std::printf("status: %s\nmessage: %s\nobjective_before: %s\nobjective_after: %s\n",
              optimisation_status_value(result.status).toStdString().c_str(), result.message_hu.toStdString().c_str(),
              objective_text(start).c_str(), objective_text(end).c_str());
  state.counters["cards"] = static_cast<double>(snapshot.project.lesson_cards.size());
  state.counters["unplaced"] = static_cast<double>(snapshot.project.lesson_cards.size() - before.size());
  state.counters["movable"] = static_cast<double>(result.movable_scope.movable_card_ids.size());
  state.counters["changed"] = result.change_set ? static_cast<double>(result.change_set->changed_card_ids.size()) : 0.0;
  state.counters["explored"] = result.explored_states;
  state.counters["run_s"] = result.elapsed_ms / 1000.0;
  state.counters["peak_mb"] = peak;
}

}  // namespace

void register_runs() {
  bench::register_depth_runs("BM_OptimisationRun", run_optimisation);
}

}  // namespace zorvek

int main(int argc, char** argv) {
  return zorvek::bench::run_planning_benchmarks(argc, argv, zorvek::register_runs, zorvek::highest_peak_mb);
}
