// The rooms list over the largest demonstration school.
// Target: one rebuild of the rooms model (effective sites, home classes and the lesson-card
// count of every room) and one refresh of the rooms page (filters, model, proxy, selection and
// details) each under 50 ms, as the data center refreshes a section on every switch.

#include "bench/school_session.h"
#include "bench/widget_benchmarks.h"
#include "editing_session/editing_session.h"
#include "ui/data/rooms_model.h"
#include "ui/data/rooms_page.h"


#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

using LargestSchool = bench::SchoolSession;

void BM_RoomsModelRefresh(benchmark::State& state) {
  LargestSchool school;
  RoomsModel model(school.session.commands().master_data_service());
  for (auto _ : state) model.refresh();
  state.counters["rooms"] = model.rowCount();
  state.counters["cards"] = static_cast<double>(school.session.commands().project().lesson_cards.size());
}

void BM_RoomsPageRefresh(benchmark::State& state) {
  LargestSchool school;
  RoomsPage page(&school.session.commands().master_data_service(), &school.session, false);
  page.resize(1600, 900);
  page.apply_width_mode(1600);
  for (auto _ : state) page.refresh();
  state.counters["rooms"] = page.model->rowCount();
}

BENCHMARK(BM_RoomsModelRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomsPageRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
