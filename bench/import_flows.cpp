// The main window's import worker over a teachers workbook at the record limit: the inspection runs
// on the worker while the GUI thread keeps serving a 5 ms timer (the longest gap between two of
// its ticks is reported, goal at most 50 ms), and a cancel pressed halfway ends the run (goal
// within 1 s of the press).
#include "bench/streamed_workbook.h"
#include "importing/import_errors.h"
#include "importing/services/teaching_assignment_inspection.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/buttons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <stdexcept>
#include <string>

namespace {

using namespace zorvek;

constexpr int ROWS = 10'000;  // the most master-data records that one file may bring

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

const QString& large_teachers_workbook() {
  static const QString path = [] {
    const QString file = folder().filePath(QStringLiteral("tanarok.xlsx"));
    lxw_workbook* workbook = bench::new_streamed_workbook(file);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Tanárok");
    worksheet_write_string(sheet, 0, 0, "Tanár neve", nullptr);
    worksheet_write_string(sheet, 0, 1, "Oktatási azonosító", nullptr);
    worksheet_write_string(sheet, 0, 2, "Munkakör", nullptr);
    for (int row = 1; row <= ROWS; ++row) {
      const auto r = static_cast<lxw_row_t>(row);
      worksheet_write_string(sheet, r, 0, ("Tanár " + std::to_string(row)).c_str(), nullptr);
      worksheet_write_string(sheet, r, 1, std::to_string(7000000000LL + row).c_str(), nullptr);
      worksheet_write_string(sheet, r, 2, "tanár", nullptr);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
    return file;
  }();
  return path;
}

// Made in main, so that it goes before the application object.
MainWindow* bench_window = nullptr;

MainWindow& window() { return *bench_window; }

// The longest pause of the GUI thread's 5 ms timer while `run` runs, in milliseconds.
template <typename Run>
double longest_gui_gap_ms(Run run) {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  clock.start();
  ticker.start();
  run();
  ticker.stop();
  return static_cast<double>(std::max(longest, clock.elapsed() - last));
}

void BM_InspectionOnTheWorker(benchmark::State& state) {
  const QString path = large_teachers_workbook();
  for (auto _ : state) {
    const double gap = longest_gui_gap_ms([&] {
      window().background_work().run_import_step(QStringLiteral("A munkafüzet biztonsági ellenőrzése…"),
                                                 [path](const CancellationTest& cancelled) {
                                                   return std::any(
                                                       inspect_wave_c_file(path, DEFAULT_IMPORT_LIMITS, cancelled));
                                                 });
    });
    state.counters["gui_gap_ms"] = gap;
  }
}
BENCHMARK(BM_InspectionOnTheWorker)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CancelHalfway(benchmark::State& state) {
  const QString path = large_teachers_workbook();
  for (auto _ : state) {
    QElapsedTimer since_press;
    // Halfway through an inspection of this workbook, measured by the benchmark above.
    QTimer::singleShot(static_cast<int>(state.range(0)), &window(), [&] {
      since_press.start();
      if (auto* overlay = window().findChild<ZorvekBusyOverlay*>()) overlay->cancel_button->click();
    });
    bool cancelled = false;
    try {
      window().background_work().run_import_step(QStringLiteral("A munkafüzet biztonsági ellenőrzése…"),
                                                 [path](const CancellationTest& stop) {
                                                   return std::any(inspect_wave_c_file(path, DEFAULT_IMPORT_LIMITS, stop));
                                                 });
    } catch (const ImportCancelledError&) {
      cancelled = true;
    }
    state.counters["cancelled"] = cancelled ? 1 : 0;
    state.counters["cancel_to_end_ms"] = since_press.isValid() ? static_cast<double>(since_press.elapsed()) : -1;
  }
}
BENCHMARK(BM_CancelHalfway)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MainWindow main_window(MainWindowOptions{.recovery_directory = folder().filePath(QStringLiteral("recovery")),
                                           .interactive_prompts = false});
  bench_window = &main_window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
