// A school's own clean KRÉTA weekly timetable, imported, cleared and planned again: the
// imported timetable itself shows that every card fits, so the planner must place them all.
// Reads the real school beside the repository (../shared/real-schools/vmg/kreta/) and prints
// the import's rules, the check's errors of the imported timetable by type, and then, for a
// normal-budget plan of the cleared timetable, the cards placed of all and the mandatory
// violations of the result; of both, the mandatory rules that the workbook export's recheck
// finds broken and the KRÉTA timetable export's blockers. Without the school's files it says
// so and measures nothing.
#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "exporting/contracts.h"
#include "exporting/datasets/timetable.h"
#include "exporting/preflight.h"
#include "exporting/rule_recheck.h"
#include "exporting/snapshots.h"
#include "tests/support/real_school_timetable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace zorvek {
namespace {

std::map<QString, int> check_errors(const ProjectAggregate& project) {
  DetachedProjectOwner owner(project, 1);
  CheckService checks(owner);
  std::map<QString, int> errors;
  for (const CheckIssue& issue : checks.run()) {
    if (issue.severity == u"error") ++errors[issue.check_type];
  }
  return errors;
}

// The mandatory rules that the workbook export's recheck finds broken.
int export_rule_blockers(const ProjectAggregate& project) {
  const ExportSnapshot snapshot = build_export_snapshot(project);
  const ExportPlan plan(ExportPlanFields{.kind = ExportKind::Print});
  int blockers = 0;
  for (const ExportPreflightIssue& issue : evaluate_export_rules(snapshot, build_timetable_rows(snapshot, plan))) {
    blockers += issue.severity == PreflightSeverity::Blocker ? 1 : 0;
  }
  return blockers;
}

// The KRÉTA timetable export's blockers by code, with the cards each names.
void print_kreta_export_blockers(const char* when, const ProjectAggregate& project) {
  const ExportPlan plan(ExportPlanFields{.kind = ExportKind::KretaTimetableXlsx,
                                         .validity_start = QDate(2026, 9, 1),
                                         .validity_end = QDate(2027, 6, 18),
                                         .output_path = QStringLiteral("/tmp/kreta-export-preflight.xlsx")});
  int blockers = 0;
  for (const ExportPreflightIssue& issue : run_export_preflight(build_export_snapshot(project), plan).blockers()) {
    std::printf("%s: KRÉTA export blocker %s %d\n", when, qPrintable(issue.code), issue.count);
    ++blockers;
  }
  std::printf("%s: KRÉTA export blockers %d\n", when, blockers);
}

void print_errors(const char* when, const std::map<QString, int>& errors) {
  int total = 0;
  for (const auto& [type, count] : errors) {
    std::printf("%s: %s %d\n", when, qPrintable(type), count);
    total += count;
  }
  std::printf("%s: errors %d\n", when, total);
}

void BM_RealSchoolImportedClearedAndPlanned(benchmark::State& state) {
  const std::optional<test::RealSchoolTimetable> school =
      test::real_school_timetable(QStringLiteral(ZORVEK_REPOSITORY_ROOT), QStringLiteral("vmg"));
  if (!school) {
    state.SkipWithError("../shared/real-schools/vmg/kreta/ is not there");
    return;
  }
  for (auto _ : state) {
    const ProjectAggregate imported = test::imported_real_school(*school);
    int relations = 0;
    for (const auto& [id, rule] : imported.timetable_rules) relations += rule.rule_type == u"lesson_relation" ? 1 : 0;
    std::printf("rules: %d, of them lesson relations: %d\n", static_cast<int>(imported.timetable_rules.size()), relations);
    print_errors("imported", check_errors(imported));
    ProjectAggregate cleared = imported;
    cleared.placements = {};
    const PlanningSnapshot snapshot =
        build_planning_snapshot(cleared, make_planning_scope({.whole_project = true}),
                                PlanningViewContext{.profile_id = cleared.selected_schedule_profile_id});
    const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::normal()});
    std::printf("placed: %d/%d\n", result.breakdown.planned_now, result.breakdown.eligible_total);
    std::printf("elapsed_s: %.1f\n", result.elapsed_ms / 1000.0);
    std::printf("imported: export rule blockers %d\n", export_rule_blockers(imported));
    print_kreta_export_blockers("imported", imported);
    if (result.witness_plan) {
      const ProjectAggregate planned = batch_plan_candidate(cleared, *result.witness_plan);
      print_errors("planned", check_errors(planned));
      std::printf("planned: export rule blockers %d\n", export_rule_blockers(planned));
      print_kreta_export_blockers("planned", planned);
    }
    state.counters["placed"] = result.breakdown.planned_now;
    state.counters["cards"] = result.breakdown.eligible_total;
  }
}
BENCHMARK(BM_RealSchoolImportedClearedAndPlanned)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
