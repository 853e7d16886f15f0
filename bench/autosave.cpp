// One autosave of a file-backed project: the verified backup copy of the file on disk (load
// with every check, online backup, integrity check, load of the copy, pruning) and then the
// save in one transaction. The whole write is what the window would wait for if it ran there;
// the window's share is what it waits for now, the copy of the project before the write and
// the taking back of its result after it, while the write itself runs on a thread of its own.
#include "application/project/autosave_write.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/largest_demo_school.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/sample_project.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace zorvek {
namespace {

enum class SchoolShape { Sample, LargestDemonstration };

ProjectAggregate school_of(SchoolShape shape) {
  if (shape == SchoolShape::LargestDemonstration) return largest_demo_school();
  return sample::sample_project(sample::SampleScale{.classes = 40, .cards_per_class = 35, .teachers = 80, .rooms = 50});
}

// A saved project service over the school, in a scratch folder.
struct SavedSchool {
  explicit SavedSchool(SchoolShape shape) : service(repository, recovery, school_of(shape)) {
    service.save(folder.filePath("Iskola.zorvek"));
  }

  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  ProjectService service;
};

void BM_AutosaveWholeWrite(benchmark::State& state) {
  SavedSchool school(static_cast<SchoolShape>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    school.service.mark_domain_changed();
    state.ResumeTiming();
    school.service.autosave();
  }
  state.counters["cards"] = static_cast<double>(school.service.project().lesson_cards.size());
}
BENCHMARK(BM_AutosaveWholeWrite)
    ->ArgName("largest_demo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_AutosaveWindowThreadShare(benchmark::State& state) {
  SavedSchool school(static_cast<SchoolShape>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    school.service.mark_domain_changed();
    state.ResumeTiming();
    std::optional<AutosaveWrite> write = school.service.prepare_autosave_write();
    state.PauseTiming();
    const std::optional<FileStamp> stamp = write->run();
    state.ResumeTiming();
    school.service.adopt_autosave_write(*write, stamp);
  }
  state.counters["cards"] = static_cast<double>(school.service.project().lesson_cards.size());
}
BENCHMARK(BM_AutosaveWindowThreadShare)
    ->ArgName("largest_demo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
