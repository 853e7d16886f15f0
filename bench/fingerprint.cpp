// The semantic fingerprint is taken whenever a plan or snapshot is built and again when it
// is applied, over a project of a large school: the largest shipped demonstration school.
#include "fingerprints/semantic_project_fingerprint.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

void BM_SemanticProjectFingerprint(benchmark::State& state) {
  const ProjectAggregate project = demo::build_expert_demo();
  for (auto _ : state) {
    benchmark::DoNotOptimize(semantic_project_fingerprint(project));
  }
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
}
BENCHMARK(BM_SemanticProjectFingerprint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
