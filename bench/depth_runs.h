#pragma once

#include "application/planning/services/planning_depth.h"
#include "application/planning/services/search_budget.h"
#include "application/project/demo_catalog.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <functional>
#include <string>

namespace zorvek::bench {

// The planning depths a planner can choose, shallowest first.
inline constexpr PlanningDepth PLANNING_DEPTHS[] = {PlanningDepth::Quick, PlanningDepth::Normal,
                                                    PlanningDepth::Thorough, PlanningDepth::VeryThorough};

// Registers one single-iteration run, timed in seconds, per planning depth under
// "<family>/<depth>".
inline void register_depth_runs(const std::string& family,
                                const std::function<void(benchmark::State&, const SearchBudget&)>& run) {
  for (const PlanningDepth depth : PLANNING_DEPTHS) {
    const SearchBudget budget = depth_preset(depth);
    const std::string name = family + "/" + planning_depth_key(depth).toStdString();
    benchmark::RegisterBenchmark(name.c_str(), [run, budget](benchmark::State& state) { run(state, budget); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  }
}

// The same per demonstration school: "<family>/<school key>/<depth>".
inline void register_demo_depth_runs(
    const std::string& family, const std::function<void(benchmark::State&, const QString&, const SearchBudget&)>& run) {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    register_depth_runs(family + "/" + descriptor.key.toStdString(),
                        [run, key = descriptor.key](benchmark::State& state, const SearchBudget& budget) {
                          run(state, key, budget);
                        });
  }
}

// The main of a benchmark whose runs are registered at its start. The runs are registered
// here, not during static initialisation: the catalogue of schools is itself a static of
// another library and may not exist yet then.
inline int run_registered_benchmarks(int argc, char** argv, const std::function<void()>& register_runs) {
  benchmark::Initialize(&argc, argv);
  register_runs();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The main of a planning benchmark, registered likewise. The resets of the high-water mark
// hide earlier runs from the kernel's own process peak, so the highest peak of the runs is
// printed at the end.
inline int run_planning_benchmarks(int argc, char** argv, const std::function<void()>& register_runs,
                                   const double& highest_peak_mb) {
  run_registered_benchmarks(argc, argv, register_runs);
  std::printf("peak_memory_mb: %.0f\n", highest_peak_mb);
  return 0;
}

}  // namespace zorvek::bench
