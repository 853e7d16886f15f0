// The lesson-card manager page over the largest demonstration school.
// Target: the page's refresh (filter options, teacher list and the model's refresh, which
// alone has the 30 ms goal) stays within one frame budget of the user's click, and a session
// change while the page is hidden costs next to nothing.

#include "bench/school_session.h"
#include "bench/widget_benchmarks.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"


#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

struct ManagerPage : bench::SchoolSession {
  ManagerPage() : page(session) {
    page.resize(1600, 900);
    page.apply_width_mode(1600);
  }

  LessonCardManagerPage page;
};

// What the data center runs each time it shows the section.
void BM_PageRefresh(benchmark::State& state) {
  ManagerPage manager;
  for (auto _ : state) manager.page.refresh();
  state.counters["cards"] = static_cast<double>(manager.session.commands().project().lesson_cards.size());
  state.counters["rows"] = manager.page.model->rowCount();
}

// An edit while the page is shown: the model refreshes, then the options are rebuilt.
void BM_SessionChangeWhileShown(benchmark::State& state) {
  ManagerPage manager;
  for (auto _ : state) emit manager.session.events().changed();
}

// The same change while the page is hidden only marks it stale.
void BM_SessionChangeWhileHidden(benchmark::State& state) {
  ManagerPage manager;
  manager.page.set_live(false);
  const int before = manager.page.model->refresh_count();
  for (auto _ : state) emit manager.session.events().changed();
  state.counters["refreshes"] = manager.page.model->refresh_count() - before;
}

BENCHMARK(BM_PageRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionChangeWhileShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionChangeWhileHidden)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
