// Undo and redo of an applied placement plan on the largest demonstration school, with the
// item models of the timetable editor listening as they do in the window. Target: each undo
// and each redo of a plan of any size under 300 ms, the queued handlers of the step included.

#include "bench/qt_benchmarks.h"
#include "bench/school_session.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/timetable_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

// A live session over the school with the editor's models, built once.
struct School : bench::SchoolSession {
  School() : grid(session), cards(session), full_view(session, QStringLiteral("all_classes")) {}

  TimetableModel grid;
  LessonCardModel cards;
  AggregateTimetableModel full_view;
};

School& school() {
  static School instance;
  return instance;
}

// The plan is the placement of range(0) cards (all unlocked placed cards when 0), pushed as
// one placement snapshot step; each iteration takes it back and puts it again.
void BM_UndoAndRedoOfAnAppliedPlan(benchmark::State& state) {
  EditingSession& session = school().session;
  QStringList planned;
  for (const auto& [id, placement] : session.commands().project().placements) {
    if (session.commands().project().lesson_cards.at(id).is_locked) continue;
    planned.push_back(id);
    if (state.range(0) > 0 && planned.size() == state.range(0)) break;
  }
  // Clearing the cards and undoing it gives the step that places them; its undo is a plan's undo.
  session.commands().undo_stack().clear();
  if (session.manual_placement().clear_placements(planned) != planned.size()) {
    state.SkipWithError("the cards could not be cleared");
    return;
  }
  session.commands().undo_stack().undo();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    session.commands().undo_stack().redo();
    QCoreApplication::processEvents();
    session.commands().undo_stack().undo();
    QCoreApplication::processEvents();
  }
  state.counters["seconds_per_step"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["plan_cards"] = static_cast<double>(planned.size());
  state.counters["placements"] = static_cast<double>(session.commands().project().placements.size());
}
BENCHMARK(BM_UndoAndRedoOfAnAppliedPlan)->Arg(380)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_benchmarks_in<QCoreApplication>(argc, argv); }
