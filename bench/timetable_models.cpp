// The item models of the timetable editor over the largest demonstration school. Targets:
// the full view's rebuild under 50 ms, its refresh after one move under 2 ms (the model's
// own handler of the placement change, the session's patch excluded), and the card shelf's
// search over all cards under 10 ms per keystroke.

#include "bench/qt_benchmarks.h"
#include "bench/school_session.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace zorvek {
namespace {

// A live session over the school, built once.
using School = bench::SchoolSession;

School& school() {
  static School instance;
  return instance;
}

void BM_FullViewRebuild(benchmark::State& state) {
  EditingSession& session = school().session;
  AggregateTimetableModel model(session, state.range(0) == 0 ? "all_classes" : "all_teachers");
  for (auto _ : state) model.rebuild();
  state.counters["rows"] = model.rowCount();
  state.counters["columns"] = model.columnCount();
  state.counters["placements"] = static_cast<double>(session.commands().project().placements.size());
}
BENCHMARK(BM_FullViewRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Moves placed cards of the viewed profile back and forth between their own cell and the
// shelf; only the model's handler is timed, between a slot connected before it and one after.
void BM_FullViewPatchAfterMove(benchmark::State& state) {
  EditingSession& session = school().session;
  std::chrono::steady_clock::time_point started;
  double handler_seconds = 0;
  const QMetaObject::Connection before = QObject::connect(&session.events(), &SessionEvents::placementChanged,
                                                          [&] { started = std::chrono::steady_clock::now(); });
  AggregateTimetableModel model(session);
  const QMetaObject::Connection after = QObject::connect(&session.events(), &SessionEvents::placementChanged, [&] {
    handler_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  });
  std::vector<std::pair<QString, GridCell>> placed;
  for (const auto& [id, placement] : session.commands().project().placements) {
    if (const GridTarget cell = session.grid().location_of(id)) placed.emplace_back(id, *cell);
    if (placed.size() == 50) break;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [id, cell] = placed[next++ % placed.size()];
    session.commands().apply_move(id, std::nullopt, session.grid().view().teaching_period_id,
                                  session.grid().view().schedule_profile_id);
    const double out = handler_seconds;
    session.commands().apply_move(id, cell, session.grid().view().teaching_period_id,
                                  session.grid().view().schedule_profile_id);
    state.SetIterationTime((out + handler_seconds) / 2);
  }
  QObject::disconnect(before);
  QObject::disconnect(after);
  state.counters["moved_cards"] = static_cast<double>(placed.size());
}
BENCHMARK(BM_FullViewPatchAfterMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One keystroke after another of a search typed into the shelf, with every card unplaced so
// that the search runs over all of them.
void BM_CardShelfSearchKeystroke(benchmark::State& state) {
  static School unplaced_school;
  EditingSession& session = unplaced_school.session;
  if (!session.commands().project().placements.empty()) {
    std::vector<Placement> placements;
    for (const auto& [id, placement] : session.commands().project().placements) placements.push_back(placement);
    session.commands().timetable_service().apply_placement_snapshot(placements, {});
  }
  LessonCardModel model(session);
  const QStringList typed{"t", "to", "tor", "tort", "torte", "tortenelem", "m", "ma", "mat", "matek"};
  std::size_t next = 0;
  for (auto _ : state) model.set_query(typed[static_cast<qsizetype>(next++ % typed.size())]);
  state.counters["cards"] = static_cast<double>(session.grid().visible_unplaced().size());
}
BENCHMARK(BM_CardShelfSearchKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_benchmarks_in<QCoreApplication>(argc, argv); }
