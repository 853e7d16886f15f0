// The placement mode of automatic planning on the generated tight schools (760 and 1,400
// cards, every placement cleared; a planted timetable proves that all of them fit), at the
// quick, normal and thorough budgets, as the planning page runs it: the placed cards, the
// time of the first complete plan (when the run reaches its quality phase) and of the whole
// run, the peak memory of the process, and the class gaps, teacher gaps and same-subject
// crowding of the result beside those of the planted timetable.
// Targets: at normal the first complete plan within 5 s on 760 cards and within 30 s on
// 1,400; every card placed at quick on 760; gaps and crowding no worse than planted.
// Run one benchmark per process (--benchmark_filter) for a memory figure of that run alone.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tools/tight_school/tight_school.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <optional>

namespace zorvek {
namespace {

using Clock = std::chrono::steady_clock;

double peak_memory_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

TimetablePlanQuality quality_of(const ProjectAggregate& project) {
  PlanningWorkspace judged(project);
  const PlacementPreview check = judged.checks().evaluate_placement_snapshot(judged.ordered_placements());
  return TimetablePrinciplesEvaluator(project).plan_quality(project.placements, check.warnings);
}

void run_tight_school(benchmark::State& state, const tight_school::TightSchoolSpec& spec, const SearchBudget& budget) {
  const tight_school::TightSchool school = tight_school::build_tight_school(spec);
  const TimetablePlanQuality planted = quality_of(school.planted);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(school.cleared, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = school.cleared.selected_schedule_profile_id});
  FeasibilityResult result;
  std::optional<double> first_complete_s;
  double total_s = 0;
  for (auto _ : state) {
    const Clock::time_point started = Clock::now();
    first_complete_s.reset();
    result = FeasibilityService().run(
        snapshot, {.budget = budget, .timed_phase_started = [&] {
                     first_complete_s = std::chrono::duration<double>(Clock::now() - started).count();
                   }});
    total_s = std::chrono::duration<double>(Clock::now() - started).count();
  }
  state.counters["cards"] = static_cast<double>(result.breakdown.eligible_total);
  state.counters["placed"] = static_cast<double>(result.breakdown.planned_now);
  // -1: the run never had a complete plan.
  state.counters["first_complete_s"] = first_complete_s.value_or(-1.0);
  state.counters["total_s"] = total_s;
  state.counters["peak_mb"] = peak_memory_mb();
  state.counters["remedial"] = static_cast<double>(school.remedial_lessons);
  state.counters["planted_class_gaps"] = planted.class_gap_period_count;
  state.counters["planted_teacher_gaps"] = planted.teacher_gap_period_count;
  state.counters["planted_crowding"] = planted.same_subject_clustering;
  if (result.witness_plan) {
    const TimetablePlanQuality planned = quality_of(batch_plan_candidate(school.cleared, *result.witness_plan));
    state.counters["class_gaps"] = planned.class_gap_period_count;
    state.counters["teacher_gaps"] = planned.teacher_gap_period_count;
    state.counters["crowding"] = planned.same_subject_clustering;
    state.counters["mandatory_violations"] = planned.principle_mandatory_violations;
  }
}

}  // namespace

void register_runs() {
  const std::pair<const char*, tight_school::TightSchoolSpec> schools[] = {
      {"760", tight_school::tight_school_760()}, {"1400", tight_school::tight_school_1400()}};
  for (const auto& [size, spec] : schools) {
    for (const SearchBudget& budget : {SearchBudget::quick(), SearchBudget::normal(), SearchBudget::thorough()}) {
      const QString identifier = budget.strategy == u"deep" ? QStringLiteral("thorough") : budget.strategy;
      const std::string name = std::string("BM_TightSchoolPlanning/") + size + "/" + identifier.toStdString();
      benchmark::RegisterBenchmark(name.c_str(), [spec, budget](benchmark::State& state) {
        run_tight_school(state, spec, budget);
      })->Unit(benchmark::kSecond)->Iterations(1);
    }
  }
}

}  // namespace zorvek

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zorvek::register_runs();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
