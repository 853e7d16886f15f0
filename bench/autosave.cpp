// One autosave of a file-backed project of about 1,400 lesson cards: the verified backup
// copy of the file on disk (load with every check, online backup, integrity check, load of
// the copy, pruning) and then the save in one transaction.
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/sample_project.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

void BM_AutosaveFileBackedProject(benchmark::State& state) {
  QTemporaryDir folder;
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  const auto recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  ProjectService service(repository, recovery,
                         sample::sample_project(sample::SampleScale{
                             .classes = 40, .cards_per_class = 35, .teachers = 80, .rooms = 50}));
  service.save(folder.filePath("Iskola.zorvek"));
  for (auto _ : state) {
    state.PauseTiming();
    service.mark_domain_changed();
    state.ResumeTiming();
    service.autosave();
  }
  state.counters["cards"] = static_cast<double>(service.project().lesson_cards.size());
}
BENCHMARK(BM_AutosaveFileBackedProject)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
