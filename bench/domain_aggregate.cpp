// Copying and validating a school-sized project: every edit copies the aggregate and
// validates the copy, so both must stay far below a frame. The project is the largest
// shipped demonstration school (1,376 cards, 40 classes, 112 teachers, three sites).
#include "domain/project_aggregate.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

void BM_CopyAggregate(benchmark::State& state) {
  const ProjectAggregate project = demo::build_expert_demo();
  for (auto _ : state) {
    ProjectAggregate copy = project;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyAggregate)->Unit(benchmark::kMicrosecond);

// The common edit: copy, change one placement (clones only the placement map), validate.
void BM_CopyEditValidate(benchmark::State& state) {
  const ProjectAggregate project = demo::build_expert_demo();
  const QString card_id = project.placements.nth(0).first;
  for (auto _ : state) {
    ProjectAggregate copy = project;
    copy.placements.mutable_at(card_id).stack_order += 1;
    copy.validate();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyEditValidate)->Unit(benchmark::kMillisecond);

void BM_Validate(benchmark::State& state) {
  const ProjectAggregate project = demo::build_expert_demo();
  for (auto _ : state) project.validate();
  state.counters["lesson_cards"] = static_cast<double>(project.lesson_cards.size());
}
BENCHMARK(BM_Validate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
