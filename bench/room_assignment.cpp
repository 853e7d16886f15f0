// The automatic room assignment on the largest demonstration school: every placed card asked
// for a room, once as the room dialog asks (overwriting, locks respected) and once with every
// room taken off, so that each card is a target and the search covers the whole timetable.
// Target: under 1 s for every visible card (the weekly-minimum model alone may take 3 s).

#include "application/planning/rooms/room_assignment.h"
#include "bench/largest_demo_school.h"

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

QStringList placed_ids(const ProjectAggregate& project) {
  QStringList ids;
  for (const auto& [id, placement] : project.placements) ids.push_back(id);
  return ids;
}

void report(benchmark::State& state, const RoomAssignmentRecommendation& result) {
  state.counters["assigned"] = static_cast<double>(result.assignments.size());
  state.counters["skipped"] = static_cast<double>(result.skipped.size());
}

void BM_RecommendOverwritingEveryPlacedCard(benchmark::State& state) {
  const ProjectAggregate project = largest_demo_school();
  const QStringList ids = placed_ids(project);
  const AutomaticRoomAssignmentService service(project);
  RoomAssignmentRecommendation result;
  for (auto _ : state) {
    result = service.recommend(ids, {.overwrite_existing = true, .respect_locks = true});
    benchmark::DoNotOptimize(result);
  }
  report(state, result);
}
BENCHMARK(BM_RecommendOverwritingEveryPlacedCard)->Unit(benchmark::kMillisecond);

void BM_RecommendWithEveryRoomTakenOff(benchmark::State& state) {
  ProjectAggregate project = largest_demo_school();
  const QStringList ids = placed_ids(project);
  for (const QString& id : ids) project.lesson_cards.mutable_at(id).set_rooms({});
  const AutomaticRoomAssignmentService service(project);
  RoomAssignmentRecommendation result;
  for (auto _ : state) {
    result = service.recommend(ids, {.overwrite_existing = false, .respect_locks = false});
    benchmark::DoNotOptimize(result);
  }
  report(state, result);
}
BENCHMARK(BM_RecommendWithEveryRoomTakenOff)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
