// Saving and loading a school-sized project file: about 1,400 lesson cards with every table
// filled. A save rewrites every row in one transaction with full synchronisation; a load
// opens read-only, passes the schema gate and rebuilds the aggregate.
#include "persistence/new_schema.h"
#include "persistence/project_file_connection.h"
#include "persistence/project_reader.h"
#include "persistence/project_writer.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/transaction.h"
#include "tests/persistence/sample_project.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace zorvek;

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

}  // namespace

BENCHMARK_MAIN();
