// The editing session over the largest demonstration school, as the timetable editor uses it.
// Targets: one manual move with its projection patch and signals under 10 ms; selecting a card
// until its drag-preview matrix is ready under 50 ms (on the preview worker, as projects of
// this size always are); a compound move of a linked unit of 3 or 4 cards, across two
// profiles where the school has one, under 200 ms.

#include "application/checks/compound_planning_graph.h"
#include "application/timetable/timetable_view_state.h"
#include "bench/largest_demo_school.h"
#include "bench/qt_benchmarks.h"
#include "bench/school_session.h"
#include "editing_session/editing_session.h"
#include "editing_session/move_commands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSet>

#include <benchmark/benchmark.h>

#include <chrono>

namespace zorvek {
namespace {

// A live session over its own project service, as the main window builds it.
struct LiveSession : bench::SchoolSession {
  explicit LiveSession(bool preview_workers = true) : bench::SchoolSession(largest_demo_school(), preview_workers) {}

  // Placed, unlocked cards that start in the viewed grid and move alone.
  QStringList movable_cards(int count) {
    QStringList cards;
    for (const auto& [cell, ids] : session.grid().projection().all_grid_starts) {
      for (const QString& id : ids) {
        const LessonCard& card = session.commands().project().lesson_cards.at(id);
        if (card.is_locked || cards.contains(id) || session.previews().lesson_has_compound_component(id)) continue;
        cards << id;
        if (cards.size() == count) return cards;
      }
    }
    return cards;
  }
};

// A placed card returned to the shelf and put back into its cell, each an undoable command
// whose placement batch patches the projection and emits the signals.
void BM_MoveWithPatchAndSignals(benchmark::State& state) {
  LiveSession live;
  const QStringList cards = live.movable_cards(20);
  int signals_seen = 0;
  QObject::connect(&live.session.events(), &SessionEvents::placementChanged, [&signals_seen] { ++signals_seen; });
  int index = 0;
  for (auto _ : state) {
    const QString& card = cards[index++ % cards.size()];
    const GridTarget cell = live.session.grid().location_of(card);
    live.session.commands().undo_stack().push(new MoveLessonCommand(live.session.commands(), live.session.grid(), card, std::nullopt));
    live.session.commands().undo_stack().push(new MoveLessonCommand(live.session.commands(), live.session.grid(), card, cell));
  }
  // One iteration is two moves.
  state.counters["seconds_per_move"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["placements"] = static_cast<double>(live.session.commands().project().placements.size());
  benchmark::DoNotOptimize(signals_seen);
}
BENCHMARK(BM_MoveWithPatchAndSignals)->Unit(benchmark::kMillisecond);

// Selecting one card after another, each time until its matrix has come back from the worker.
void BM_SelectUntilMatrixReady(benchmark::State& state) {
  LiveSession live;
  const QStringList cards = live.movable_cards(40);
  int index = 0;
  for (auto _ : state) {
    QEventLoop loop;
    const QMetaObject::Connection ready =
        QObject::connect(&live.session.events(), &SessionEvents::previewMatrixReady, &loop, &QEventLoop::quit);
    live.session.previews().set_preview_lesson(cards[index++ % cards.size()]);
    if (live.session.previews().preview_matrix() == nullptr) loop.exec();
    QObject::disconnect(ready);
  }
  state.counters["placements"] = static_cast<double>(live.session.commands().project().placements.size());
}
BENCHMARK(BM_SelectUntilMatrixReady)->Unit(benchmark::kMillisecond);

// A placed card of a linked unit of 3 or 4 cards (across two profiles when there is one; the
// counters tell which unit the school offered) dropped again on its own cell: the unit is laid out anew around it on a detached copy
// and published as one placement snapshot, which is undone outside the measured time.
void BM_CompoundMove(benchmark::State& state) {
  LiveSession live(/*preview_workers=*/false);
  const ProjectAggregate& project = live.session.commands().project();
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project);
  std::optional<QString> dropped;
  int best_profiles = 0;
  int unit_size = 0;
  int best_rank = -1;
  for (const CompoundPlanningComponent& component : graph.components) {
    const auto size = component.card_ids.size();
    if (size < 2 || !component.ready()) continue;
    QSet<QString> profiles;
    bool placed = true;
    for (const QString& id : component.card_ids) {
      profiles.insert(card_profile_id(project, project.lesson_cards.at(id)));
      placed = placed && project.placements.contains(id) && !project.lesson_cards.at(id).is_locked;
    }
    // Units of 3 or 4 cards first, then the most profiles; a school without one takes the next best.
    const int rank = (size >= 3 && size <= 4 ? 10 : 0) + static_cast<int>(profiles.size());
    if (!placed || rank <= best_rank) continue;
    best_rank = rank;
    best_profiles = static_cast<int>(profiles.size());
    dropped = component.card_ids.first();
    unit_size = static_cast<int>(size);
  }
  if (!dropped) {
    state.SkipWithError("no placed linked unit");
    return;
  }
  live.session.grid().set_view_profile(card_profile_id(project, project.lesson_cards.at(*dropped)));
  const GridTarget cell = live.session.grid().location_of(*dropped);
  int pushed = 0;
  for (auto _ : state) {
    const bool moved = live.session.manual_placement().move_lesson(*dropped, cell, {.force_manual = true});
    state.PauseTiming();
    if (moved) {
      ++pushed;
      live.session.commands().undo_stack().undo();
    }
    state.ResumeTiming();
  }
  state.counters["unit_cards"] = unit_size;
  state.counters["unit_profiles"] = best_profiles;
  state.counters["pushed"] = pushed;
}
BENCHMARK(BM_CompoundMove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_benchmarks_in<QCoreApplication>(argc, argv); }
