// The readiness test of automatic planning on every demonstration school over all its cards:
// the quick test that runs before every planning request, the full test of the test button
// (with the exact resource core test when nothing RED is found), and the exact test alone,
// forced over the same cards. Targets: the quick test well under a second on the largest
// school, so that it never holds up a run; the exact test within its 1.25 s solver limit plus
// the building of its model.

#include "application/planning/readiness/exact_resource_core.h"
#include "application/planning/readiness/planning_preflight.h"
#include "application/planning/readiness/planning_test_analysis.h"
#include "application/project/demo_catalog.h"
#include "bench/depth_runs.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace zorvek {
namespace {

void count_findings(benchmark::State& state, const PlanningTestReport& report) {
  state.counters["cards"] = static_cast<double>(report.selected_card_ids.size());
  state.counters["red"] = report.red_count();
  state.counters["yellow"] = report.yellow_count();
  state.counters["exact_ran"] = report.exact_resource_test_performed ? 1 : 0;
}

void run_test(benchmark::State& state, const QString& key, bool exact) {
  const ProjectAggregate project = demo::build_catalogue_demo(key);
  PlanningTestReport report;
  for (auto _ : state) {
    report = analyze_planning_test(project, std::nullopt, {.include_exact_resource_test = exact});
    benchmark::DoNotOptimize(report);
  }
  count_findings(state, report);
}

void run_exact_alone(benchmark::State& state, const QString& key) {
  const ProjectAggregate project = demo::build_catalogue_demo(key);
  const PlanningPreflightReport preflight = run_planning_preflight(project);
  ExactResourceCoreOutcome outcome;
  double call_s = 0.0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    outcome = exact_resource_core_finding(project, preflight.selected_card_ids, preflight.graph);
    call_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["units"] = outcome.modelled_units;
  state.counters["status"] = outcome.solver_status ? static_cast<double>(*outcome.solver_status) : -1.0;
  state.counters["finding"] = outcome.finding ? 1 : 0;
  state.counters["call_s"] = call_s;
}

}  // namespace

void register_runs() {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    const std::string school = descriptor.key.toStdString();
    benchmark::RegisterBenchmark(("BM_PlanningTest/" + school + "/quick").c_str(),
                                 [key = descriptor.key](benchmark::State& state) { run_test(state, key, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PlanningTest/" + school + "/with_exact").c_str(),
                                 [key = descriptor.key](benchmark::State& state) { run_test(state, key, true); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("BM_ExactResourceCore/" + school).c_str(),
                                 [key = descriptor.key](benchmark::State& state) { run_exact_alone(state, key); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_registered_benchmarks(argc, argv, zorvek::register_runs); }
