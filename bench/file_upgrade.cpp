// Upgrading a version-1 project file the size of the largest demonstration school to the
// current schema, as the program does when the user opens such a file: 20 service calls,
// 26 schema steps, each behind a verified backup beside the file. Goal: under 3 s in all.
// Copying the file in and removing the folder afterwards are outside the measured time.
#include "application/project/demo_catalog.h"
#include "application/upgrades/project_upgrade.h"
#include "application/upgrades/upgrade_files.h"
#include "persistence/current_schema_version.h"
#include "persistence/project_file_connection.h"
#include "persistence/schema_gate.h"
#include "tests/support/upgrade_fixtures.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace zorvek;

struct VersionOneSchool {
  QString path;
  std::size_t school_cards = 0;
  std::size_t school_placements = 0;
};

// The school of the catalogue with the most lesson cards, written as a version-1 file (which
// keeps every card, and the placements that fit its single timetable grid).
const VersionOneSchool& version_one_school() {
  static QTemporaryDir folder;
  static const VersionOneSchool school = [] {
    ProjectAggregate largest;
    for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
      ProjectAggregate project = demo::build_catalogue_demo(descriptor.key);
      if (project.lesson_cards.size() > largest.lesson_cards.size()) largest = std::move(project);
    }
    const QString file = folder.filePath(QStringLiteral("school-v1.zorvek"));
    testing::write_version_one_school(file, largest);
    return VersionOneSchool{.path = file,
                            .school_cards = largest.lesson_cards.size(),
                            .school_placements = largest.placements.size()};
  }();
  return school;
}

qint64 count_of(const QString& path, const char* table) {
  Connection connection = connect(path, true);
  Statement statement = connection.prepare(std::string("SELECT count(*) FROM ") + table);
  return statement.step() ? statement.int64_at(0) : 0;
}

// The upgraded file is current and its one backup holds the version-one file.
void require_complete_upgrade(const QString& path) {
  if (schema_version(path) != CURRENT_SCHEMA_VERSION) {
    throw std::logic_error("the upgraded file is not at the current version");
  }
  if (schema_version(upgrades::backup_path_for(path, 2)) != 1) {
    throw std::logic_error("the upgrade left no backup of the file as it was");
  }
}

void BM_UpgradeVersionOneSchoolToCurrent(benchmark::State& state) {
  const VersionOneSchool& school = version_one_school();
  const SQLiteProjectRepository repository;
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("school.zorvek"));
    QFile::copy(school.path, path);
    state.ResumeTiming();
    upgrade_to_current(repository, path);
    state.PauseTiming();
    require_complete_upgrade(path);
    folder.reset();
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(QFile(school.path).size());
  state.counters["cards"] = static_cast<double>(count_of(school.path, "lesson_cards"));
  state.counters["placements"] = static_cast<double>(count_of(school.path, "placements"));
  state.counters["school_cards"] = static_cast<double>(school.school_cards);
  state.counters["school_placements"] = static_cast<double>(school.school_placements);
}
BENCHMARK(BM_UpgradeVersionOneSchoolToCurrent)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
