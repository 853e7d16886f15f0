// The main window's start and its heaviest everyday step. Targets: from the program's main to
// its first painted window under 1 s (BM_ProgramStartToFirstPaint: a fresh process each time,
// through the program's own start steps); opening the largest demonstration school until its
// page shows under 300 ms; resident memory with it open under 300 MB ("resident_mb").
#include "application/project/demo_catalog.h"
#include "application/project/project_service.h"
#include "application/project/settings_store.h"
#include "ui/main_window/main_window.h"
#include "ui/program_start.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zorvek {
namespace {

// Marks the child process that runs the program's start once and reports its time.
constexpr const char* START_CHILD_ARGUMENT = "--zorvek-bench-start-child";

// Notes the first paint of the main window, wherever its widgets paint.
class FirstPaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget != nullptr && qobject_cast<MainWindow*>(widget->window()) != nullptr) painted = true;
    }
    return false;
  }
};

// The child: main's steps up to the first painted main window (the log, the application with
// its fonts and sheet, the splash, the window shown maximised), then the time on stdout.
int run_start_child(int argc, char** argv) {
  QElapsedTimer since_main;
  since_main.start();
  configure_logging();
  const std::unique_ptr<QApplication> app = create_application(argc, argv);
  FirstPaintWatch watch;
  QCoreApplication::instance()->installEventFilter(&watch);
  const std::unique_ptr<MainWindow> window = start_main_window();
  while (!watch.painted && since_main.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  const qint64 elapsed_ms = since_main.elapsed();
  std::printf("%s %lld\n", watch.painted ? "painted" : "unpainted", static_cast<long long>(elapsed_ms));
  std::fflush(stdout);
  return watch.painted ? 0 : 1;
}

// Each run is a new process over a fresh user profile, as the first start after installing.
void BM_ProgramStartToFirstPaint(benchmark::State& state) {
  double in_process_total = 0.0;
  for (auto _ : state) {
    QTemporaryDir profile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      environment.insert(QString::fromLatin1(name), profile.path());
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    const auto started = std::chrono::steady_clock::now();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(START_CHILD_ARGUMENT)});
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(30000)) line += child.readAllStandardOutput();
    const auto reported = std::chrono::steady_clock::now();
    child.kill();
    child.waitForFinished();
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() != 2 || fields.at(0) != "painted") {
      state.SkipWithError("the program's window did not paint");
      return;
    }
    in_process_total += fields.at(1).toDouble();
    state.SetIterationTime(std::chrono::duration<double>(reported - started).count());
  }
  // From main's first line to the first paint, without starting and loading the process.
  state.counters["in_process_ms"] = benchmark::Counter(in_process_total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramStartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

MainWindowOptions scratch_options(const QTemporaryDir& folder) {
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
    MainWindow window(scratch_options(folder));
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
  MainWindow window(scratch_options(folder));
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
  if (argc > 1 && std::strcmp(argv[1], zorvek::START_CHILD_ARGUMENT) == 0) return zorvek::run_start_child(argc, argv);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
