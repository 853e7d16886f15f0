// Saving and loading a school-sized project file: about 1,400 lesson cards with every table
// filled. A save rewrites every row in one transaction with full synchronisation; a load
// opens read-only, passes the schema gate and rebuilds the aggregate. The repository figures
// use the largest demonstration school: a load with every check, the first load in a fresh
// process (nothing of the schema gate built yet), and the creation of a new file with its
// read-back, which save-as and the demonstration files go through.
#include "bench/largest_demo_school.h"
#include "persistence/aggregate_from_rows.h"
#include "persistence/new_schema.h"
#include "persistence/project_file_connection.h"
#include "persistence/project_writer.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/transaction.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/sample_project.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <cstring>
#include <stdexcept>

namespace {

using namespace zorvek;

// Marks the child process that loads one project file once and reports the time.
constexpr const char* FIRST_LOAD_CHILD_ARGUMENT = "--zorvek-bench-first-load-child";

const ProjectAggregate& school_project() {
  static const ProjectAggregate project = sample::sample_project(
      sample::SampleScale{.classes = 40, .cards_per_class = 35, .teachers = 80, .rooms = 50});
  return project;
}

const QString& project_path() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath(QStringLiteral("school.zorvek"));
    Connection connection = connect(file);
    Transaction transaction(connection);
    apply_new_schema(connection);
    replace_all(connection, school_project());
    transaction.commit();
    return file;
  }();
  return path;
}

void BM_SaveProject(benchmark::State& state) {
  const ProjectAggregate& project = school_project();
  const QString& path = project_path();
  for (auto _ : state) {
    Connection connection = connect(path);
    validate_open_file(connection);
    Transaction transaction(connection);
    replace_all(connection, project);
    transaction.commit();
  }
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadProject(benchmark::State& state) {
  const QString& path = project_path();
  for (auto _ : state) {
    Connection connection = connect(path, true);
    validate_open_file(connection);
    ProjectAggregate project = read_all(connection);
    if (!(project == school_project())) {
      throw std::logic_error("the project read back differs from the one written");
    }
    benchmark::DoNotOptimize(project);
  }
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

const ProjectAggregate& demonstration_school() {
  static const ProjectAggregate project = demo::build_expert_demo();
  return project;
}

void BM_RepositoryLoadDemonstrationSchool(benchmark::State& state) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("demo.zorvek"));
  const SQLiteProjectRepository repository;
  repository.create(path, demonstration_school());
  for (auto _ : state) {
    benchmark::DoNotOptimize(repository.load(path));
  }
  state.counters["cards"] = static_cast<double>(demonstration_school().lesson_cards.size());
}
BENCHMARK(BM_RepositoryLoadDemonstrationSchool)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CreateValidatedDemonstrationSchool(benchmark::State& state) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("created.zorvek"));
  const SQLiteProjectRepository repository;
  for (auto _ : state) {
    repository.create_validated(path, demonstration_school());
  }
  state.counters["cards"] = static_cast<double>(demonstration_school().lesson_cards.size());
}
BENCHMARK(BM_CreateValidatedDemonstrationSchool)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int run_first_load_child(const char* path) {
  const SQLiteProjectRepository repository;
  QElapsedTimer loading;
  loading.start();
  const std::clock_t cpu_start = std::clock();
  const ProjectAggregate project = repository.load(QString::fromLocal8Bit(path));
  const double cpu_us = static_cast<double>(std::clock() - cpu_start) * 1e6 / CLOCKS_PER_SEC;
  const qint64 elapsed_us = loading.nsecsElapsed() / 1000;
  std::printf("loaded %lld %.0f\n", static_cast<long long>(elapsed_us), cpu_us);
  return project.lesson_cards.empty() ? 1 : 0;
}

// Each run is a new process whose first act is the load: what the first open of a process
// costs in the repository, the schema gate included.
void BM_FirstLoadOfLargestDemoInAFreshProcess(benchmark::State& state) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("largest.zorvek"));
  const SQLiteProjectRepository repository;
  repository.create(path, largest_demo_school());
  double cpu_total_ms = 0.0;
  for (auto _ : state) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(FIRST_LOAD_CHILD_ARGUMENT), path});
    child.waitForFinished(60000);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || fields.size() != 3 || fields.at(0) != "loaded") {
      state.SkipWithError("the child did not load the file");
      return;
    }
    state.SetIterationTime(fields.at(1).toDouble() / 1e6);
    cpu_total_ms += fields.at(2).toDouble() / 1000.0;
  }
  // The processor time of the load alone, which a busy machine does not stretch.
  state.counters["cpu_ms"] = benchmark::Counter(cpu_total_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstLoadOfLargestDemoInAFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The 27 schema steps alone, on an empty database in memory.
void BM_SchemaStepsInMemory(benchmark::State& state) {
  for (auto _ : state) {
    Connection connection = Connection::open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWrite);
    Transaction transaction(connection);
    apply_new_schema(connection);
    transaction.commit();
  }
}
BENCHMARK(BM_SchemaStepsInMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a new file is given instead: the steps' result, copied from the template.
void BM_CopyNewSchemaInMemory(benchmark::State& state) {
  for (auto _ : state) {
    Connection connection = Connection::open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWrite);
    copy_new_schema(connection);
  }
}
BENCHMARK(BM_CopyNewSchemaInMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], FIRST_LOAD_CHILD_ARGUMENT) == 0) return run_first_load_child(argv[2]);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
