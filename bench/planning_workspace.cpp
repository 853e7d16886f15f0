// The planning page over the largest demonstration school.
// Target: materialising the scope, which the page does after every change of its controls,
// stays under 20 ms, so a click in the settings never stalls the window.

#include "bench/school_session.h"
#include "bench/widget_benchmarks.h"
#include "editing_session/editing_session.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui_system/components/combo_fields.h"

#include <QCheckBox>
#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

struct PlanningPage : bench::SchoolSession {
  PlanningPage() : page(session) {
    page.resize(1600, 900);
    page.apply_width_mode(1600, true);
  }

  AutomaticPlanningWorkspace page;
};

// A scope control change in the placement mode over the current view: a new snapshot of
// the project, the counts and the summaries.
void BM_ScopeChangePlacementView(benchmark::State& state) {
  PlanningPage planning;
  for (auto _ : state) planning.page.settings_panel().unplaced_only->toggle();
  state.counters["cards"] = static_cast<double>(planning.session.commands().project().lesson_cards.size());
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

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
