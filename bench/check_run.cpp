// The full check run over each demonstration school, as the checks page starts it: once
// with a fresh check service (the first run after opening a project) and again with its
// caches warm; the argument is the position of the school in the demo catalogue (three
// schools). The largest school should stay under 100 ms.

#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/project/demo_catalog.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace zorvek {
namespace {

const DetachedProjectOwner& demo(std::size_t index) {
  static const std::vector<std::unique_ptr<DetachedProjectOwner>> held = [] {
    std::vector<std::unique_ptr<DetachedProjectOwner>> all;
    for (const DemoDescriptor& descriptor : DEMO_CATALOG)
      all.push_back(std::make_unique<DetachedProjectOwner>(demo::build_catalogue_demo(descriptor.key), 1));
    return all;
  }();
  return *held.at(index);
}

void count(benchmark::State& state, const ProjectAggregate& project, std::size_t findings) {
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
  state.counters["rules"] = static_cast<double>(project.timetable_rules.size());
  state.counters["findings"] = static_cast<double>(findings);
}

void BM_FullRunCold(benchmark::State& state) {
  const DetachedProjectOwner& owner = demo(static_cast<std::size_t>(state.range(0)));
  std::size_t findings = 0;
  for (auto _ : state) {
    CheckService checks(owner);
    findings = checks.run().size();
  }
  count(state, owner.project(), findings);
}

void BM_FullRunWarm(benchmark::State& state) {
  const DetachedProjectOwner& owner = demo(static_cast<std::size_t>(state.range(0)));
  CheckService checks(owner);
  std::size_t findings = checks.run().size();
  for (auto _ : state) findings = checks.run().size();
  count(state, owner.project(), findings);
}

BENCHMARK(BM_FullRunCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRunWarm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
