// The full view of the largest demonstration school, in its profile with the most classes
// (every class of the week in one table): a full repaint (target under 16 ms) in each density
// and for the teachers, a scroll step with its repaint (each under 16 ms, so that scrolling
// drops no frame) and the column fitting (target under 5 ms).
#include "application/timetable/timetable_view_state.h"
#include "bench/largest_demo_school.h"
#include "bench/school_session.h"
#include "bench/widget_benchmarks.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "ui/timetable/aggregate_timetable_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

struct LargestSchoolFullView : bench::SchoolSession {
  LargestSchoolFullView() : bench::SchoolSession(largest_demo_school(), true) {
    // The profile with the most classes: the fullest table the full view shows.
    QString fullest;
    qsizetype most = -1;
    for (const auto& [id, profile] : session.commands().project().schedule_profiles) {
      const qsizetype classes = timetable_profile_scope(session.commands().project(), id).class_ids.size();
      if (classes > most) {
        most = classes;
        fullest = id;
      }
    }
    session.grid().set_view_profile(fullest);
    model = std::make_unique<AggregateTimetableModel>(session);
    view = std::make_unique<AggregateTimetableView>(session, model.get());
    view->resize(1600, 900);
    view->show();
    QCoreApplication::processEvents();
  }

  std::unique_ptr<AggregateTimetableModel> model;
  std::unique_ptr<AggregateTimetableView> view;
};

const char* const DENSITIES[] = {"detailed", "normal", "overview"};

// One full repaint per iteration in the density the benchmark's argument names.
void repaint_in_density(benchmark::State& state, LargestSchoolFullView& full) {
  full.view->set_density(QString::fromLatin1(DENSITIES[state.range(0)]));
  QCoreApplication::processEvents();
  QImage image(full.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    full.view->viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(DENSITIES[state.range(0)]);
}

void BM_RepaintFullView(benchmark::State& state) {
  LargestSchoolFullView full;
  repaint_in_density(state, full);
  state.counters["rows"] = full.model->rowCount();
  state.counters["columns"] = full.model->columnCount();
}
BENCHMARK(BM_RepaintFullView)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The teachers' full view: more rows, and single cards with their week labels.
void BM_RepaintTeachersFullView(benchmark::State& state) {
  LargestSchoolFullView full;
  full.model->set_mode(QStringLiteral("all_teachers"));
  repaint_in_density(state, full);
  state.counters["rows"] = full.model->rowCount();
}
BENCHMARK(BM_RepaintTeachersFullView)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ScrollStepAndRepaint(benchmark::State& state) {
  LargestSchoolFullView full;
  QImage image(full.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = full.view->verticalScrollBar();
  int direction = 1;
  for (auto _ : state) {
    if (bar->value() >= bar->maximum()) direction = -1;
    if (bar->value() <= bar->minimum()) direction = 1;
    bar->setValue(bar->value() + direction * 40);
    full.view->viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ScrollStepAndRepaint)->Unit(benchmark::kMillisecond);

void BM_FitColumns(benchmark::State& state) {
  LargestSchoolFullView full;
  full.view->set_density(QString::fromLatin1(DENSITIES[state.range(0)]));
  for (auto _ : state) full.view->fit_columns();
  state.SetLabel(DENSITIES[state.range(0)]);
}
BENCHMARK(BM_FitColumns)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A fit that changes every column and row: the density switches between normal and detailed
// (the fitting dominates; the repaint it asks for is not run here).
void BM_DensitySwitchRefit(benchmark::State& state) {
  LargestSchoolFullView full;
  bool detailed = false;
  for (auto _ : state) {
    detailed = !detailed;
    full.view->set_density(detailed ? QStringLiteral("detailed") : QStringLiteral("normal"));
  }
}
BENCHMARK(BM_DensitySwitchRefit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
