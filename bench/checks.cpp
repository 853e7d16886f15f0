// The checks over the largest demonstration school: placement facts, the effective planning
// rules, the compound planning graph and the built-in, structure and travel findings. The
// whole of a check pass (BM_ChecksOfOnePass) should stay under 30 ms. The classification of
// every group, which the automatic planner asks for, is measured on its own.

#include "application/checks/check_service.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/structure_checks.h"
#include "application/checks/travel_checks.h"
#include "bench/largest_demo_school.h"

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

const DetachedProjectOwner& largest_demo() {
  static const DetachedProjectOwner held = [] { return DetachedProjectOwner(largest_demo_school(), 1); }();
  return held;
}

void BM_PlacementFacts(benchmark::State& state) {
  const ProjectAggregate& project = largest_demo().project();
  for (auto _ : state) benchmark::DoNotOptimize(placement_facts(project));
  state.counters["placements"] = static_cast<double>(project.placements.size());
}

void BM_GroupIntents(benchmark::State& state) {
  const ProjectAggregate& project = largest_demo().project();
  for (auto _ : state) {
    benchmark::DoNotOptimize(effective_planning_rules(project));
    for (const auto& [id, group] : project.groups) benchmark::DoNotOptimize(compile_group_scheduling_intent(project, id));
  }
  state.counters["groups"] = static_cast<double>(project.groups.size());
}

void BM_CompoundGraph(benchmark::State& state) {
  const ProjectAggregate& project = largest_demo().project();
  for (auto _ : state) benchmark::DoNotOptimize(compile_compound_planning_graph(project, effective_planning_rules(project)));
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project, effective_planning_rules(project));
  state.counters["components"] = static_cast<double>(graph.components.size());
  state.counters["issues"] = static_cast<double>(graph.issues.size());
  state.counters["rules"] = static_cast<double>(project.timetable_rules.size());
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
}

void BM_Builtins(benchmark::State& state) {
  const DetachedProjectOwner& owner = largest_demo();
  CheckService checks(owner);
  const std::vector<PlacementFact> facts = placement_facts(owner.project());
  for (auto _ : state) {
    benchmark::DoNotOptimize(checks.builtin_checks().builtins(owner.project(), facts));
    benchmark::DoNotOptimize(checks.student_conflict_checks().student_conflict_group_issues(owner.project(), facts));
  }
}

void BM_StructureAndTravel(benchmark::State& state) {
  const ProjectAggregate& project = largest_demo().project();
  const std::vector<PlacementFact> facts = placement_facts(project);
  for (auto _ : state) {
    benchmark::DoNotOptimize(structure_issues(project));
    benchmark::DoNotOptimize(travel_issues(project, facts));
  }
}

// One pass from a cold check service, as the first check of an opened project makes it: the
// graph is compiled from the effective rules, and the terminal-activity checks ask the
// intent of every card.
void BM_ChecksOfOnePass(benchmark::State& state) {
  const DetachedProjectOwner& owner = largest_demo();
  const ProjectAggregate& project = owner.project();
  for (auto _ : state) {
    CheckService checks(owner);
    const std::vector<PlacementFact> facts = placement_facts(project);
    benchmark::DoNotOptimize(checks.compound_graph(project));
    benchmark::DoNotOptimize(checks.builtin_checks().builtins(project, facts));
    benchmark::DoNotOptimize(checks.student_conflict_checks().student_conflict_group_issues(project, facts));
    benchmark::DoNotOptimize(structure_issues(project));
    benchmark::DoNotOptimize(travel_issues(project, facts));
  }
}

BENCHMARK(BM_PlacementFacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupIntents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompoundGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Builtins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureAndTravel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksOfOnePass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
