// The construction planner on every demonstration school with its unlocked placements
// cleared, at the quick and the normal strategy: placed cards out of the requested ones and
// the time of the whole run. The run is what users wait for when they press "plan"; the
// target is a complete timetable within the budget's hard limit (15 s quick, 80 s normal).
// Each run is measured twice: construction alone, and with the finishing phases (rescue of
// a partial plan, or the quality passes of a complete one) under that hard limit, with the
// plan's quality measures after it (mandatory errors, class gaps, late starts, teacher gaps).
// The engine's cost unit, the whole-state evaluation of 1,000 placements, is measured alone.

#include "application/checks/check_service.h"
#include "application/checks/rule_read_service.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/project/demo_catalog.h"
#include "bench/depth_runs.h"
#include "bench/largest_demo_school.h"
#include "bench/unlocked_placements.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace zorvek {
namespace {

ProjectAggregate cleared(ProjectAggregate project, QStringList& requested) {
  remove_unlocked_placements(project);
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.is_locked && card.planning_enabled && !project.placements.contains(id)) requested.push_back(id);
  }
  return project;
}

void run_construction(benchmark::State& state, const QString& key, const PlannerStrategy& strategy,
                      bool finishing) {
  QStringList requested;
  const ProjectAggregate project = cleared(demo::build_catalogue_demo(key), requested);
  const double hard_limit_s = strategy.identifier == u"quick" ? 15.0 : 80.0;
  IncrementalPlanOutcome outcome;
  PlanQualityKey quality;
  for (auto _ : state) {
    PlanningWorkspace detached(project);
    // The limit counts the processor time of this process, so that other work on the machine
    // does not cut the run short; the planner runs on one thread.
    const std::clock_t started = std::clock();
    PlannerOptions options{.improve_quality = finishing};
    if (finishing) {
      options.should_stop = [&] {
        return static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC >= hard_limit_s;
      };
    }
    IncrementalPlacementPlanner planner(detached, strategy, std::move(options));
    outcome = run_construction(planner, requested);
    benchmark::DoNotOptimize(outcome);
    state.PauseTiming();
    quality = planner.authoritative_quality_key(planner.evaluate_whole_plan());
    state.ResumeTiming();
  }
  state.counters["errors"] = quality.measures[0];
  state.counters["class_gaps"] = quality.measures[3];
  state.counters["late_starts"] = quality.measures[4];
  state.counters["teacher_gaps"] = quality.measures[8];
  state.counters["improvements"] = static_cast<double>(outcome.lns_improvements);
  state.counters["requested"] = static_cast<double>(requested.size());
  state.counters["placed"] = static_cast<double>(outcome.assignments.size());
  state.counters["deferred"] = static_cast<double>(outcome.deferrals.size());
  state.counters["explored"] = static_cast<double>(outcome.explored_targets);
}

void BM_EvaluatePlacementSnapshot1000(benchmark::State& state) {
  // The largest school's placements, cut to the first 1,000 by card id.
  PlanningWorkspace detached(largest_demo_school());
  std::vector<Placement> placements = detached.ordered_placements();
  if (placements.size() > 1000) placements.resize(1000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(detached.checks().evaluate_placement_snapshot(placements));
  }
  state.counters["placements"] = static_cast<double>(placements.size());
}

BENCHMARK(BM_EvaluatePlacementSnapshot1000)->Unit(benchmark::kMillisecond);

}  // namespace

void register_runs() {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    for (const PlannerStrategy& strategy : {PlannerStrategy::quick(), PlannerStrategy::normal()}) {
      for (const bool finishing : {false, true}) {
        const std::string name = "BM_ConstructionRun/" + descriptor.key.toStdString() + "/" +
                                 strategy.identifier.toStdString() + (finishing ? "/finished" : "/construction");
        benchmark::RegisterBenchmark(name.c_str(), [key = descriptor.key, strategy, finishing](benchmark::State& state) {
          run_construction(state, key, strategy, finishing);
        })->Unit(benchmark::kMillisecond)->Iterations(1);
      }
    }
  }
}

}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_registered_benchmarks(argc, argv, zorvek::register_runs); }
