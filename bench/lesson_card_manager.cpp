// The lesson-card manager's table model over the largest demonstration school.
// Target: one refresh (every record rebuilt, grouped into teaching tasks and sorted) under
// 30 ms; a model that is not live does no refresh at all on session changes.

#include "bench/qt_benchmarks.h"
#include "bench/school_session.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

struct LiveManager : bench::SchoolSession {
  LiveManager() : model(session) {}

  LessonCardManagerModel model;
};

void refresh_view(benchmark::State& state, const QString& view_mode) {
  LiveManager live;
  live.model.set_view_mode(view_mode);
  for (auto _ : state) live.model.refresh();
  state.counters["cards"] = static_cast<double>(live.session.commands().project().lesson_cards.size());
  state.counters["rows"] = live.model.rowCount();
}

void BM_RefreshTasksView(benchmark::State& state) { refresh_view(state, QStringLiteral("tasks")); }
void BM_RefreshCardsView(benchmark::State& state) { refresh_view(state, QStringLiteral("cards")); }

// A session change while the page is hidden only marks the model stale.
void BM_SessionChangeWhileHidden(benchmark::State& state) {
  LiveManager live;
  live.model.set_live(false);
  const int before = live.model.refresh_count();
  for (auto _ : state) emit live.session.events().changed();
  state.counters["refreshes"] = live.model.refresh_count() - before;
}

BENCHMARK(BM_RefreshTasksView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshCardsView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionChangeWhileHidden)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_benchmarks_in<QCoreApplication>(argc, argv); }
