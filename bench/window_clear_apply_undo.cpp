// Clearing, applying and undoing the whole timetable of the largest demonstration school in
// the shown main window at 1366 × 768, in the class view it opens on and in the full view, each
// step timed until the window has handled its queued events and painted again; "later_stall_ms"
// is the longest the window then stays blocked in the 2.5 s after the step (the autosave). Targets: clearing the timetable under 0.3 s (BM_ClearTimetableInTheWindow),
// undoing that clear, which puts back every placement as an applied plan does, under 1 s
// (BM_UndoClearInTheWindow), and applying a regeneration that places every card of the school,
// then undoing it, each under 1 s (BM_ApplyFullPlanInTheWindow, BM_UndoFullPlanInTheWindow).
// Opening the school until its page shows is in bench_main_window.

#include "application/planning/services/planning_change_set.h"
#include "application/project/demo_catalog.h"
#include "application/project/settings_store.h"
#include "bench/largest_demo_school.h"
#include "bench/scratch_window_options.h"
#include "bench/placed_largest_demo_school.h"
#include "editing_session/editing_session.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "ui/shell/main_window.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/combo_fields.h"
#include "ui/shell/project_workflow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace zorvek {
namespace {

// The window at the smallest supported screen with the school open on its timetable page.
struct OpenSchoolWindow {
  OpenSchoolWindow() : window(scratch_window_options(folder)) {
    window.resize(1366, 768);
    window.show();
    opened = window.project_workflow().demos().open(largest_demo_school_key());
    settle();
  }

  // The view the step is taken in: 0 the class timetable the school opens on, 1 the full
  // view of every class, where the step redraws the most.
  void show_view(std::int64_t full) {
    ComboField* types = window.view_controls()->view_type_combo;
    if (full != 0) {
      if (opened_view_.isEmpty()) opened_view_ = types->currentData().toString();
      types->setCurrentIndex(types->findData(QStringLiteral("summary")));
    } else if (!opened_view_.isEmpty()) {
      types->setCurrentIndex(types->findData(opened_view_));
    }
    settle();
  }

  // What the person waits for: the queued handlers of the step and the next frame.
  void settle() {
    QCoreApplication::processEvents();
    window.grab();
    QCoreApplication::processEvents();
  }

  // The event loop for the given time after a step: the longest single stall of the window
  // (a timer's handler, a deferred refresh) in milliseconds.
  double longest_stall_after(int milliseconds) {
    QElapsedTimer since;
    since.start();
    double longest = 0.0;
    while (since.elapsed() < milliseconds) {
      QElapsedTimer call;
      call.start();
      QCoreApplication::processEvents();
      longest = std::max(longest, static_cast<double>(call.nsecsElapsed()) / 1e6);
      QThread::msleep(1);
    }
    return longest;
  }

  EditingSession& session() { return window.session(); }

  QStringList unlocked_placed() {
    QStringList ids;
    for (const auto& [id, placement] : session().commands().project().placements) {
      if (!session().commands().project().lesson_cards.at(id).is_locked) ids.push_back(id);
    }
    return ids;
  }

  QTemporaryDir folder;
  MainWindow window;
  bool opened = false;

 private:
  QString opened_view_;
};

// The window outlives every benchmark but not the application: main closes it before the
// QApplication goes, as a widget destroyed after it crashes at exit.
std::unique_ptr<OpenSchoolWindow>& school_window_slot() {
  static std::unique_ptr<OpenSchoolWindow> slot;
  return slot;
}

OpenSchoolWindow& school_window() {
  std::unique_ptr<OpenSchoolWindow>& slot = school_window_slot();
  if (!slot) slot = std::make_unique<OpenSchoolWindow>();
  return *slot;
}

// The half of a round of clearing the timetable and undoing the clear that a benchmark times;
// the other half runs untimed. The longest stall of the window after the timed half is kept.
enum class ClearStep { Clear, Undo };

void time_clear_step(benchmark::State& state, ClearStep timed) {
  OpenSchoolWindow& school = school_window();
  if (!school.opened) {
    state.SkipWithError("the largest demonstration school does not open");
    return;
  }
  school.show_view(state.range(0));
  const QStringList cleared = school.unlocked_placed();
  double stall = 0.0;
  for (auto _ : state) {
    if (timed != ClearStep::Clear) state.PauseTiming();
    if (school.session().manual_placement().clear_placements(cleared) != cleared.size()) {
      state.SkipWithError("the timetable could not be cleared");
      return;
    }
    school.settle();
    if (timed == ClearStep::Clear) {
      state.PauseTiming();
      stall = std::max(stall, school.longest_stall_after(2500));
    } else {
      state.ResumeTiming();
    }
    school.session().commands().undo_stack().undo();
    school.settle();
    if (timed == ClearStep::Undo) state.PauseTiming();
    const double undo_stall = school.longest_stall_after(2500);
    if (timed == ClearStep::Undo) stall = std::max(stall, undo_stall);
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(cleared.size());
  state.counters["later_stall_ms"] = stall;
}

void BM_ClearTimetableInTheWindow(benchmark::State& state) { time_clear_step(state, ClearStep::Clear); }
BENCHMARK(BM_ClearTimetableInTheWindow)->ArgName("full_view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoClearInTheWindow(benchmark::State& state) { time_clear_step(state, ClearStep::Undo); }
BENCHMARK(BM_UndoClearInTheWindow)->ArgName("full_view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The regeneration that places every card of the cleared school, as the planning page
// applies it: a change set from the cleared state to the complete timetable.
PlanningChangeSet full_plan_change_set(const ProjectAggregate& cleared, const ProjectAggregate& planned) {
  PlanningChangeSet change_set{.run_id = QStringLiteral("0123456789abcdef01234567"),
                               .mode = PlanningMode::Regeneration,
                               .source_snapshot_fingerprint = semantic_project_fingerprint(cleared),
                               .scope_fingerprint = QStringLiteral("teljes"),
                               .protection_fingerprint = QStringLiteral("zarolt"),
                               .settings_fingerprint = QStringLiteral("normal"),
                               .before_placements = placements_by_card(cleared.placements),
                               .after_placements = placements_by_card(planned.placements)};
  return change_set;
}

// Applies the full plan once on the cleared school; the step is left on the undo stack.
bool apply_full_plan(OpenSchoolWindow& school, const ProjectAggregate& planned) {
  const PlanningChangeSet change_set = full_plan_change_set(school.session().commands().project(), planned);
  return school.session().batch_plans().apply_planning_change_set(change_set, change_set.scope_fingerprint,
                                                    change_set.protection_fingerprint,
                                                    change_set.settings_fingerprint,
                                                    QStringLiteral("Teljes órarend újragenerálása"));
}

const ProjectAggregate& planned_school() {
  static const ProjectAggregate planned = placed_largest_demo_school();
  return planned;
}

// The half of a round of applying the full plan and undoing it that a benchmark times; the
// clearing before it, the other half and the undo of the clear run untimed.
enum class FullPlanStep { Apply, Undo };

void time_full_plan_step(benchmark::State& state, FullPlanStep timed) {
  OpenSchoolWindow& school = school_window();
  if (!school.opened) {
    state.SkipWithError("the largest demonstration school does not open");
    return;
  }
  school.show_view(state.range(0));
  const ProjectAggregate& planned = planned_school();
  const QStringList cleared = school.unlocked_placed();
  for (auto _ : state) {
    state.PauseTiming();
    school.session().commands().undo_stack().clear();
    if (school.session().manual_placement().clear_placements(cleared) != cleared.size()) {
      state.SkipWithError("the timetable could not be cleared");
      return;
    }
    school.settle();
    if (timed == FullPlanStep::Apply) state.ResumeTiming();
    if (!apply_full_plan(school, planned)) {
      state.SkipWithError("the full plan was refused");
      return;
    }
    school.settle();
    if (timed == FullPlanStep::Apply) {
      state.PauseTiming();
    } else {
      state.ResumeTiming();
    }
    school.session().commands().undo_stack().undo();
    school.settle();
    if (timed == FullPlanStep::Undo) state.PauseTiming();
    school.session().commands().undo_stack().undo();
    school.settle();
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(planned.placements.size());
}

void BM_ApplyFullPlanInTheWindow(benchmark::State& state) { time_full_plan_step(state, FullPlanStep::Apply); }
BENCHMARK(BM_ApplyFullPlanInTheWindow)->ArgName("full_view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoFullPlanInTheWindow(benchmark::State& state) { time_full_plan_step(state, FullPlanStep::Undo); }
BENCHMARK(BM_UndoFullPlanInTheWindow)->ArgName("full_view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zorvek::school_window_slot().reset();
  return 0;
}
