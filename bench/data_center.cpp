// The data center over the largest demonstration school, shown at 1600 px.
// Target: switching to any section, until the event loop has laid it out and painted it,
// stays under 50 ms ("BM_SwitchTo/<section>"; "switch_ms" is the part until the section is
// current, "with_paint_ms" adds the layout and paint); a session change while another section
// shows rebuilds no hidden model ("refreshes" stays 0).

#include "bench/school_session.h"
#include "bench/widget_benchmarks.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/data/data_center_page.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

struct ShownDataCenter : bench::SchoolSession {
  ShownDataCenter() : page(service, session.commands().master_data_service(), &session, false) {
    cards = new LessonCardManagerPage(session);
    page.set_lesson_cards_page(cards);
    page.resize(1600, 900);
    page.apply_width_mode(1600);
    page.show();
    page.refresh(true);
    QApplication::processEvents();
  }

  DataCenterPage page;
  LessonCardManagerPage* cards = nullptr;
};

// Built once for all runs; it goes before the application object does.
std::unique_ptr<ShownDataCenter> shown_data_center;

ShownDataCenter& data_center() {
  if (!shown_data_center) shown_data_center = std::make_unique<ShownDataCenter>();
  return *shown_data_center;
}

// From the neighbouring section to this one: the section's refresh, the stack switch and the
// layout and paint that follow.
void BM_SwitchTo(benchmark::State& state) {
  ShownDataCenter& shown = data_center();
  const QStringList keys = shown.page.section_keys();
  if (state.range(0) >= keys.size()) {
    state.SkipWithError("no such section");
    return;
  }
  const QString target = keys.at(static_cast<int>(state.range(0)));
  const QString away = keys.at((static_cast<int>(state.range(0)) + 1) % keys.size());
  state.SetLabel(target.toStdString());
  double refresh_ms = 0;
  double paint_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    shown.page.show_section(away);
    QApplication::processEvents();
    state.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    shown.page.show_section(target);
    refresh_ms += clock.nsecsElapsed() / 1e6;
    QApplication::processEvents();
    paint_ms += clock.nsecsElapsed() / 1e6;
  }
  state.counters["switch_ms"] = refresh_ms / state.iterations();
  state.counters["with_paint_ms"] = paint_ms / state.iterations();
  state.counters["cards"] = static_cast<double>(shown.session.commands().project().lesson_cards.size());
}

// An edit while the teachers show: the hidden lesson-card manager only notes that it is stale.
void BM_SessionChangeWhileAnotherSectionShows(benchmark::State& state) {
  ShownDataCenter& shown = data_center();
  shown.page.show_section(QStringLiteral("teachers"));
  QApplication::processEvents();
  const int before = shown.cards->model->refresh_count();
  for (auto _ : state) emit shown.session.events().changed();
  state.counters["refreshes"] = shown.cards->model->refresh_count() - before;
}

BENCHMARK(BM_SwitchTo)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionChangeWhileAnotherSectionShows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) {
  return zorvek::bench::run_widget_benchmarks(argc, argv, [] { zorvek::shown_data_center.reset(); });
}
