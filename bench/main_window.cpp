// The main window's start and its heaviest everyday step. Targets: from building the window
// to its first painted frame under 1 s; opening the largest demonstration school until its
// page shows under 300 ms; resident memory with it open under 300 MB ("resident_mb").
#include "application/project/demo_catalog.h"
#include "application/project/project_service.h"
#include "application/project/settings_store.h"
#include "ui/main_window/foundation_main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>

namespace zorvek {
namespace {

FoundationWindowOptions scratch_options(const QTemporaryDir& folder) {
  auto settings = std::make_shared<QSettingsStore>(
      std::make_unique<QSettings>(folder.filePath("beallitasok.ini"), QSettings::IniFormat));
  settings->setValue(QStringLiteral("files/preferredProjectFolder"), folder.filePath("Projektek"));
  // The demonstration files lie beside the program, one folder up from bench/.
  const QString build_root = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("..");
  return {.recovery_directory = folder.filePath("recovery"),
          .settings = settings,
          .interactive_prompts = false,
          .demo_locations = DemoSearchLocations{.package_data_folder = QString(),
                                                .executable_folder = build_root,
                                                .source_root = QString()}};
}

double resident_megabytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0.0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  if (fields.size() < 2) return 0.0;
  return fields.at(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_MainWindowToFirstPaint(benchmark::State& state) {
  QTemporaryDir folder;
  for (auto _ : state) {
    FoundationMainWindow window(scratch_options(folder));
    window.resize(1600, 900);
    window.show();
    // The first frame: everything laid out and painted once.
    window.grab();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_MainWindowToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_OpenLargestDemoUntilItsPageShows(benchmark::State& state) {
  QTemporaryDir folder;
  FoundationMainWindow window(scratch_options(folder));
  window.resize(1600, 900);
  window.show();
  const QString key = DEMO_CATALOG.back().key;
  if (!window.open_demo_project(key)) {
    state.SkipWithError("the largest demonstration school does not open");
    return;
  }
  const QString file = *window.project_service().file_path();
  for (auto _ : state) {
    window.open_project(file);
    window.grab();
  }
  state.counters["resident_mb"] = resident_megabytes();
}
BENCHMARK(BM_OpenLargestDemoUntilItsPageShows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
