// The planning page over the largest demonstration school.
// Target: materialising the scope, which the page does after every change of its controls,
// stays under 20 ms, so a click in the settings never stalls the window.

#include "application/project/recovery_store.h"
#include "bench/largest_demo_school.h"
#include "models/prototype_session.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui_system/components/combo_fields.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

struct PlanningPage {
  PlanningPage()
      : repository(std::make_shared<SQLiteProjectRepository>()),
        recovery(std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"))),
        service(repository, recovery, largest_demo_school()),
        session(service, PendingWeekSelector{}, false),
        page(session) {
    page.resize(1600, 900);
    page.apply_width_mode(1600, true);
  }

  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository;
  std::shared_ptr<RecoveryStore> recovery;
  ProjectService service;
  PrototypeSession session;
  AutomaticPlanningWorkspace page;
};

// Placement over the current view: the snapshot, the counts and the summaries.
void BM_MaterializePlacementView(benchmark::State& state) {
  PlanningPage planning;
  for (auto _ : state) planning.page.materialize_scope();
  state.counters["cards"] = static_cast<double>(planning.session.project().lesson_cards.size());
  state.counters["scope"] = static_cast<double>(planning.page.snapshot()->scope.card_ids.size());
}

// Full regeneration: every card is in scope and the movable scope is computed as well.
void BM_MaterializeFullRegeneration(benchmark::State& state) {
  PlanningPage planning;
  planning.page.set_mode(QStringLiteral("full_regeneration"));
  for (auto _ : state) planning.page.materialize_scope();
  state.counters["scope"] = static_cast<double>(planning.page.snapshot()->scope.card_ids.size());
}

// Optimisation over the whole project with its protection list.
void BM_MaterializeOptimisationProject(benchmark::State& state) {
  PlanningPage planning;
  planning.page.set_mode(QStringLiteral("optimisation"));
  planning.page.scope_combo->setCurrentIndex(planning.page.scope_combo->findData(QStringLiteral("project")));
  for (auto _ : state) planning.page.materialize_scope();
  state.counters["scope"] = static_cast<double>(planning.page.snapshot()->scope.card_ids.size());
}

BENCHMARK(BM_MaterializePlacementView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterializeFullRegeneration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterializeOptimisationProject)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
