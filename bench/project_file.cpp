// Saving and loading a school-sized project file: about 1,400 lesson cards with every table
// filled. A save rewrites every row in one transaction with full synchronisation; a load
// opens read-only, passes the schema gate and rebuilds the aggregate. The repository figures
// use the largest demonstration school: a load with every check, and the creation of a new
// file with its read-back, which save-as and the demonstration files go through.
#include "persistence/new_schema.h"
#include "persistence/project_file_connection.h"
#include "persistence/project_reader.h"
#include "persistence/project_writer.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/transaction.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/sample_project.h"
#include "tools/demo_builder/generator/demo_projects.h"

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

BENCHMARK_MAIN();
