// The planning page over the largest demonstration school.
// Target: materialising the scope, which the page does after every change of its controls,
// stays under 20 ms, so a click in the settings never stalls the window.

#include "application/project/recovery_store.h"
#include "bench/largest_demo_school.h"
#include "editing_session/editing_session.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui_system/components/combo_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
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
  EditingSession session;
  AutomaticPlanningWorkspace page;
};

// A scope control change in the placement mode over the current view: a new snapshot of
// the project, the counts and the summaries.
void BM_ScopeChangePlacementView(benchmark::State& state) {
  PlanningPage planning;
  for (auto _ : state) planning.page.settings_panel().unplaced_only->toggle();
  state.counters["cards"] = static_cast<double>(planning.session.project().lesson_cards.size());
  state.counters["scope"] = static_cast<double>(planning.page.settings_panel().snapshot()->scope.card_ids.size());
}

// A scope control change in the optimisation mode over the whole project: a new snapshot and
// the movable scope of every card.
void BM_ScopeChangeOptimisationProject(benchmark::State& state) {
  PlanningPage planning;
  planning.page.set_mode(QStringLiteral("optimisation"));
  planning.page.settings_panel().scope_combo->setCurrentIndex(planning.page.settings_panel().scope_combo->findData(QStringLiteral("project")));
  for (auto _ : state) planning.page.settings_panel().unplaced_only->toggle();
  state.counters["scope"] = static_cast<double>(planning.page.settings_panel().snapshot()->scope.card_ids.size());
}

// A settings change (the change budget) in full regeneration: the snapshot stays, the
// movable scope of every card is computed again.
void BM_SettingsChangeFullRegeneration(benchmark::State& state) {
  PlanningPage planning;
  planning.page.set_mode(QStringLiteral("full_regeneration"));
  int budget = 24;
  for (auto _ : state) planning.page.settings_panel().change_budget->setValue(budget = budget == 24 ? 25 : 24);
  state.counters["scope"] = static_cast<double>(planning.page.settings_panel().snapshot()->scope.card_ids.size());
}

BENCHMARK(BM_ScopeChangePlacementView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScopeChangeOptimisationProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsChangeFullRegeneration)->Unit(benchmark::kMillisecond);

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
