// The global placement model on every demonstration school with its unlocked placements
// cleared: the candidate domains built ahead of a run, then the solve as the construction run
// makes it, exact to the first complete timetable (the large-frontier attempt, 120 s) and
// partial within the construction attempt's 12 s, both with the deep preset's workers. Each
// run reports the model's size, the cards placed and the process's peak memory; the target
// on the largest school is every card placed within the budget.
//
// With every placement cleared, the two larger schools ask more of some rooms than a week
// holds (a gym or sports hall booked for more one-hour lessons than the week has hours, a
// workshop for more hours than its days have): their exact model is rightly infeasible, and
// the partial model's best leaves those lessons out. The cards that the demonstration placer
// could not place keep their first-choice room, which is what overfills them.

#include "application/planning/exact/global_placement_solver.h"
#include "application/planning/units/global_candidate_domains.h"
#include "application/planning/workspace/planner_strategy.h"
#include "application/project/demo_catalog.h"
#include "bench/unlocked_placements.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>

namespace zorvek {
namespace {

// The frontier a construction run hands the model: unlocked, planned, decided-week cards.
ProjectAggregate cleared(ProjectAggregate project, QStringList& frontier) {
  remove_unlocked_placements(project);
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.is_locked && card.planning_enabled && card.week_mode != u"pending" && !project.placements.contains(id)) {
      frontier.push_back(id);
    }
  }
  return project;
}

// The process's peak resident memory so far, in megabytes (Linux; 0 elsewhere).
double peak_memory_mb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0.0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return 0.0;
}

void prepare_domains(benchmark::State& state, const QString& key) {
  QStringList frontier;
  const ProjectAggregate project = cleared(demo::build_catalogue_demo(key), frontier);
  PreparedGlobalPlacementDomains prepared;
  for (auto _ : state) {
    PlanningWorkspace detached(project);
    prepared = prepare_global_placement_domains(detached, frontier);
    benchmark::DoNotOptimize(prepared);
  }
  std::size_t candidates = 0;
  for (const GlobalLessonAtom& atom : prepared.atoms) candidates += atom.candidates.size();
  state.counters["frontier"] = static_cast<double>(frontier.size());
  state.counters["atoms"] = static_cast<double>(prepared.atoms.size());
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["domainless"] = static_cast<double>(prepared.domainless_lesson_ids.size());
  state.counters["peak_mb"] = peak_memory_mb();
}

void solve(benchmark::State& state, const QString& key, bool exact) {
  QStringList frontier;
  const ProjectAggregate project = cleared(demo::build_catalogue_demo(key), frontier);
  // Domains come prepared, as the planning workspace hands them to a deep run, so that the
  // time measured is the model's.
  std::shared_ptr<const PreparedGlobalPlacementDomains> prepared;
  {
    PlanningWorkspace detached(project);
    prepared = std::make_shared<const PreparedGlobalPlacementDomains>(
        prepare_global_placement_domains(detached, frontier));
  }
  GlobalPlacementResult result;
  GlobalModelStatistics statistics;
  for (auto _ : state) {
    state.PauseTiming();
    PlanningWorkspace detached(project);
    state.ResumeTiming();
    result = solve_global_placement(detached, frontier, [] { return false; },
                                    {.construction_time_limit_s = exact ? 120.0 : GLOBAL_CONSTRUCTION_WALL_LIMIT_SECONDS,
                                     .allow_partial = !exact,
                                     .search_workers = PlannerStrategy::deep().solver_workers,
                                     .prepared_domains = prepared,
                                     .first_complete_only = exact,
                                     .statistics = &statistics});
    benchmark::DoNotOptimize(result);
  }
  state.counters["frontier"] = static_cast<double>(frontier.size());
  state.counters["placed"] = static_cast<double>(result.placed_count);
  state.counters["complete"] = result.complete ? 1.0 : 0.0;
  state.counters["bound"] = static_cast<double>(result.objective_bound);
  state.counters["variables"] = static_cast<double>(statistics.variables);
  state.counters["candidate_vars"] = static_cast<double>(statistics.candidate_variables);
  state.counters["constraints"] = static_cast<double>(statistics.constraints);
  state.counters["peak_mb"] = peak_memory_mb();
  state.SetLabel(result.diagnostic.toStdString());
}

}  // namespace

void register_runs() {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    const std::string school = descriptor.key.toStdString();
    benchmark::RegisterBenchmark(("BM_GlobalDomains/" + school).c_str(),
                                 [key = descriptor.key](benchmark::State& state) { prepare_domains(state, key); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const bool exact : {true, false}) {
      const std::string name = "BM_GlobalSolve/" + school + (exact ? "/exact_first_complete" : "/partial_12s");
      benchmark::RegisterBenchmark(name.c_str(), [key = descriptor.key, exact](benchmark::State& state) {
        solve(state, key, exact);
      })->Unit(benchmark::kMillisecond)->Iterations(1);
    }
  }
}

}  // namespace zorvek

// The runs are registered here, not during static initialisation: the catalogue of schools
// is itself a static of another library and may not exist yet then.
int main(int argc, char** argv) {
  zorvek::register_runs();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
