// Upgrading a version-1 project file the size of the largest demonstration school to the
// current schema, as the program does when the user opens such a file: 20 service calls,
// 26 schema steps, each behind a verified backup beside the file. Goal: under 3 s in all.
#include "application/upgrades/project_upgrade.h"
#include "persistence/current_schema_version.h"
#include "persistence/schema_gate.h"
#include "tests/support/upgrade_fixtures.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace zorvek;

const QString& version_one_school() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath(QStringLiteral("school-v1.zorvek"));
    testing::write_version_one_school(file, demo::build_expert_demo());
    return file;
  }();
  return path;
}

void BM_UpgradeVersionOneSchoolToCurrent(benchmark::State& state) {
  const QString& source = version_one_school();
  const SQLiteProjectRepository repository;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("school.zorvek"));
    QFile::copy(source, path);
    state.ResumeTiming();
    upgrade_to_current(repository, path);
    state.PauseTiming();
    if (schema_version(path) != CURRENT_SCHEMA_VERSION) {
      throw std::logic_error("the upgraded file is not at the current version");
    }
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(QFile(source).size());
}
BENCHMARK(BM_UpgradeVersionOneSchoolToCurrent)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
