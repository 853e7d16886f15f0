// The main window's start and its heaviest everyday step. Targets: from the program's main to
// its first painted window under 0.3 s (BM_ProgramStartToFirstPaint: a fresh process each time,
// through the program's own start steps); the first open of the largest demonstration school in
// a process until its page shows under 150 ms (BM_FirstOpenOfLargestDemoInAFreshProcess), and
// every later open under 300 ms; resident memory with it open under 300 MB ("resident_mb").
#include "application/project/demo_catalog.h"
#include "bench/largest_demo_school.h"
#include "bench/scratch_window_options.h"
#include "application/project/project_service.h"
#include "application/project/settings_store.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_workflow.h"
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
#include <ctime>
#include <memory>

namespace zorvek {
namespace {

// Marks the child process that runs the program's start once and reports its time.
constexpr const char* START_CHILD_ARGUMENT = "--zorvek-bench-start-child";
// Marks the child process that opens one project file in a shown window and reports the time
// of that first open.
constexpr const char* OPEN_CHILD_ARGUMENT = "--zorvek-bench-open-child";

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
  // The second figure is the process's processor time so far, which a busy machine does not
  // stretch.
  const double cpu_ms = static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
  std::printf("%s %lld %.1f\n", watch.painted ? "painted" : "unpainted", static_cast<long long>(elapsed_ms),
              cpu_ms);
  std::fflush(stdout);
  return watch.painted ? 0 : 1;
}

// What a child process reported on its first line: the word that says it got there, and the
// milliseconds it measured itself.
struct ChildReport {
  QByteArray word;
  double milliseconds = 0.0;
  double cpu_milliseconds = 0.0;  // when the child reports its processor time too
  double since_start_seconds = 0.0;  // from starting the process to its report
};

// Runs this program once more with `arguments`, over a fresh user profile as the first start
// after installing, until it reports.
ChildReport run_child(const QStringList& arguments) {
  QTemporaryDir profile;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    environment.insert(QString::fromLatin1(name), profile.path());
  }
  QProcess child;
  child.setProcessEnvironment(environment);
  const auto started = std::chrono::steady_clock::now();
  child.start(QCoreApplication::applicationFilePath(), arguments);
  QByteArray line;
  while (!line.contains('\n') && child.waitForReadyRead(30000)) line += child.readAllStandardOutput();
  const auto reported = std::chrono::steady_clock::now();
  child.kill();
  child.waitForFinished();
  const QList<QByteArray> fields = line.trimmed().split(' ');
  if (fields.size() < 2 || fields.size() > 3) return {};
  return {.word = fields.at(0),
          .milliseconds = fields.at(1).toDouble(),
          .cpu_milliseconds = fields.size() == 3 ? fields.at(2).toDouble() : 0.0,
          .since_start_seconds = std::chrono::duration<double>(reported - started).count()};
}

void BM_ProgramStartToFirstPaint(benchmark::State& state) {
  double in_process_total = 0.0;
  double cpu_total = 0.0;
  for (auto _ : state) {
    const ChildReport report = run_child({QString::fromLatin1(START_CHILD_ARGUMENT)});
    if (report.word != "painted") {
      state.SkipWithError("the program's window did not paint");
      return;
    }
    in_process_total += report.milliseconds;
    cpu_total += report.cpu_milliseconds;
    state.SetIterationTime(report.since_start_seconds);
  }
  // From main's first line to the first paint, without starting and loading the process.
  state.counters["in_process_ms"] = benchmark::Counter(in_process_total, benchmark::Counter::kAvgIterations);
  state.counters["cpu_ms"] = benchmark::Counter(cpu_total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramStartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
    MainWindow window(scratch_window_options(folder));
    window.resize(1600, 900);
    window.show();
    // The first frame: everything laid out and painted once.
    window.grab();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_MainWindowToFirstPaint)->Unit(benchmark::kMillisecond);

// The child: the application as the program makes it, a shown and painted window, then the
// first open of the file in this process until its page shows; the time on stdout.
int run_open_child(int argc, char** argv) {
  if (argc < 3) return 2;
  const QString file = QString::fromLocal8Bit(argv[2]);
  const std::unique_ptr<QApplication> app = create_application(argc, argv);
  QTemporaryDir folder;
  MainWindow window(scratch_window_options(folder));
  window.resize(1600, 900);
  window.show();
  window.grab();
  QCoreApplication::processEvents();
  QElapsedTimer opening;
  opening.start();
  const std::clock_t cpu_start = std::clock();
  const bool opened = window.project_workflow().open_project(file);
  window.grab();
  const double cpu_ms = static_cast<double>(std::clock() - cpu_start) * 1000.0 / CLOCKS_PER_SEC;
  const qint64 elapsed_ms = opening.elapsed();
  // The second figure, the processor time, is what a busy machine does not stretch.
  std::printf("%s %lld %.1f\n", opened ? "opened" : "unopened", static_cast<long long>(elapsed_ms), cpu_ms);
  std::fflush(stdout);
  return opened ? 0 : 1;
}

// The shipped file of the largest demonstration school, copied where a child may open it.
QString largest_demo_copy(const QTemporaryDir& folder) {
  const QString build_root = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("..");
  const QString shipped = bundled_demo_path(
      largest_demo_school_key(),
      DemoSearchLocations{.package_data_folder = QString(), .executable_folder = build_root, .source_root = QString()});
  const QString copy = folder.filePath(QStringLiteral("legnagyobb.zorvek"));
  if (!QFile::copy(shipped, copy)) return QString();
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  return copy;
}

// Each run is a new process: what a planner waits for when opening a school right after the
// start, with nothing built or cached by an earlier open.
void BM_FirstOpenOfLargestDemoInAFreshProcess(benchmark::State& state) {
  QTemporaryDir folder;
  const QString file = largest_demo_copy(folder);
  if (file.isEmpty()) {
    state.SkipWithError("the largest demonstration school's file is not there");
    return;
  }
  double cpu_total_ms = 0.0;
  for (auto _ : state) {
    const ChildReport report = run_child({QString::fromLatin1(OPEN_CHILD_ARGUMENT), file});
    if (report.word != "opened") {
      state.SkipWithError("the largest demonstration school does not open");
      return;
    }
    state.SetIterationTime(report.milliseconds / 1000.0);
    cpu_total_ms += report.cpu_milliseconds;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu_total_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstOpenOfLargestDemoInAFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenLargestDemoUntilItsPageShows(benchmark::State& state) {
  QTemporaryDir folder;
  MainWindow window(scratch_window_options(folder));
  window.resize(1600, 900);
  window.show();
  if (!window.project_workflow().demos().open(largest_demo_school_key())) {
    state.SkipWithError("the largest demonstration school does not open");
    return;
  }
  const QString file = *window.project_service().file_path();
  for (auto _ : state) {
    window.project_workflow().open_project(file);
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
  if (argc > 1 && std::strcmp(argv[1], zorvek::OPEN_CHILD_ARGUMENT) == 0) return zorvek::run_open_child(argc, argv);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
