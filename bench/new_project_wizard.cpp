// The new-project wizard: creating the project of a two-branch, three-profile draft, and one
// edit of the branch table with the write-back and live summary that follow it, and one page
// change of the step wizard.
#include "application/wizard/project_wizard_service.h"
#include "bench/widget_benchmarks.h"
#include "ui/wizard/project_wizard_workspace.h"
#include "ui/wizard/wizard_structure_page.h"

#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

// Builds the input that all three benchmarks share. They call it before their loops, so its cost
// stays out of the timings.
WizardDraftState two_branch_draft() {
  WizardDraftState draft = WizardDraftState::create_default(QStringLiteral("2028/2029"));
  draft.institution_name = QStringLiteral("Példa Általános Iskola és Gimnázium");
  draft.project_name = QStringLiteral("2028/2029 Órarend");
  draft.add_site();
  draft.add_branch(QStringLiteral("Gimnázium"));
  draft.set_separate_profiles(true);
  draft.add_profile(draft.next_profile_name(), draft.profiles.front().id);
  // Both back() calls read the lists as they stand now, so this has to follow add_branch and
  // add_profile.
  draft.branches.back().schedule_profile_id = draft.profiles.back().id;
  draft.set_multiple_teaching_periods(true);
  return draft;
}

void BM_CreateProjectOfTwoBranchesAndThreeProfiles(benchmark::State& state) {
  const WizardDraftState draft = two_branch_draft();
  const ProjectWizardService service;
  // The draft is const, so each pass creates the project from the same input; DoNotOptimize keeps
  // the unused result from being dropped.
  for (auto _ : state) benchmark::DoNotOptimize(service.create_project(draft));
}
BENCHMARK(BM_CreateProjectOfTwoBranchesAndThreeProfiles)->Unit(benchmark::kMillisecond);

void BM_WizardBranchTableEdit(benchmark::State& state) {
  ProjectWizardWorkspace wizard(nullptr, {.draft = two_branch_draft()});
  wizard.show_step(1);
  int round = 0;
  // The rising number makes each text new ("Iskola 1", "Iskola 2"), since a table item given its
  // current text reports no change. The cell is looked up on each pass, so no item pointer is held
  // across an edit.
  for (auto _ : state) wizard.structure_page()->branch_table()->item(0, 0)->setText(QStringLiteral("Iskola %1").arg(++round));
}
BENCHMARK(BM_WizardBranchTableEdit)->Unit(benchmark::kMillisecond);

void BM_WizardPageChange(benchmark::State& state) {
  ProjectWizardWorkspace wizard(nullptr, {.draft = two_branch_draft()});
  int step = 0;
  // Steps run 0, 1, 2, 3, then 0 again, so the mean also includes the jump from the last step back
  // to the first.
  for (auto _ : state) wizard.show_step(step++ % 4);
}
BENCHMARK(BM_WizardPageChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
