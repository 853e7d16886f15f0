// The teaching-assignment import on a generated class-column matrix of 5,000 filled cells
// over the classes and groups of the largest demonstration school (its lesson cards taken off,
// so that the import plans every card anew): from the inspection of the file to the card plan
// (goal under 2 s), and one decision of the reviewer with the refresh that follows it (goal
// under 100 ms). Then a whole school's export as KRÉTA writes it (400 class and group
// columns, grade groups repeated under every class, 80 teachers, 1,350 weekly lessons, a
// totals row) into a blank project, from the inspection to the committed cards (goal under
// 2 s); and structure discovery alone, on that export and on a 256 × 50 grid of teacher and
// subject titles, where every pair of them frames a table (goal well under 1 s each).
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/assignment_matrix_workbook.h"
#include "data/project_factory.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/whole_school_teaching_assignment.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace zorvek;

constexpr int CELLS = 5000;
constexpr int CELLS_PER_ROW = 10;

// The matrix: one column per active class of the scope and per group of it, class names merged over their
// columns, and rows of distinct teachers and subjects with ten counts each.
const QString& workbook() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath(QStringLiteral("tantargyfelosztas.xlsx"));
    bench::write_assignment_matrix(file, bench::matrix_school(),
                                   bench::assignment_matrix_columns(bench::matrix_school(), bench::matrix_scope()),
                                   CELLS / CELLS_PER_ROW, CELLS_PER_ROW, [](int row, int cell, std::size_t count) {
                                     return (static_cast<std::size_t>(row) * 7 + static_cast<std::size_t>(cell) * 13) % count;
                                   });
    return file;
  }();
  return path;
}

void BM_InspectionToCardPlan5000Cells(benchmark::State& state) {
  const QString& path = workbook();
  for (auto _ : state) {
    TeachingAssignmentReviewSession session(inspect_teaching_assignments_file(path), bench::matrix_school(),
                                            DEFAULT_IMPORT_LIMITS, std::nullopt, {}, bench::matrix_scope());
    const LessonCardImportPlan plan = session.build_card_plan();
    benchmark::DoNotOptimize(plan.fingerprint);
    state.counters["cells"] = static_cast<double>(session.total_count());
    state.counters["cards"] = static_cast<double>(plan.card_mutations.size());
  }
}
BENCHMARK(BM_InspectionToCardPlan5000Cells)->Unit(benchmark::kMillisecond);

void BM_OneDecisionChange(benchmark::State& state) {
  TeachingAssignmentReviewSession session(inspect_teaching_assignments_file(workbook()), bench::matrix_school(),
                                          DEFAULT_IMPORT_LIMITS, std::nullopt, {}, bench::matrix_scope());
  const QString cell = session.parse_result().assignments.front().source_cell_id;
  qint64 units = 1;
  for (auto _ : state) {
    session.set_weekly_half_units(cell, units);
    units = units == 1 ? 2 : 1;
    benchmark::DoNotOptimize(session.ready_count());
  }
}
BENCHMARK(BM_OneDecisionChange)->Unit(benchmark::kMillisecond);

// The whole school's export, written once.
const QString& whole_school_workbook() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath(QStringLiteral("egesz_iskola.xlsx"));
    test::write_whole_school_teaching_assignment(file, test::whole_school_teaching_assignment());
    return file;
  }();
  return path;
}

// The blank project of a new school year that the whole school is imported into: one site,
// one education branch and its schedule profile.
ProjectAggregate blank_school() {
  return blank_project(QStringLiteral("Minta Gimnázium"), QStringLiteral("Minta"), QStringLiteral("2025/2026"));
}

void BM_WholeSchool400ColumnsInspectionToCommit(benchmark::State& state) {
  const QString& path = whole_school_workbook();
  QTemporaryDir recovery;
  const auto repository = std::make_shared<const SQLiteProjectRepository>();
  for (auto _ : state) {
    ProjectService projects(repository, std::make_shared<const RecoveryStore>(repository, recovery.path()), blank_school());
    const TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path, projects.project());
    const LessonCardImportPlan plan = session.build_card_plan();
    TeachingAssignmentImportCommitAdapter adapter(projects, session);
    const TeachingAssignmentCommitSummary summary = adapter.commit(plan, plan.expected_project_revision);
    state.counters["cells"] = static_cast<double>(session.total_count());
    state.counters["cards"] = static_cast<double>(summary.cards_created);
    state.counters["teachers"] = static_cast<double>(projects.project().teachers.size());
  }
}
BENCHMARK(BM_WholeSchool400ColumnsInspectionToCommit)->Unit(benchmark::kMillisecond);

void BM_StructureDiscoveryWholeSchool(benchmark::State& state) {
  const XlsxFileEvidence evidence = preflight_xlsx(whole_school_workbook());
  for (auto _ : state) {
    const TeachingAssignmentsStructureDiscovery found = discover_teaching_assignment_structures(evidence);
    benchmark::DoNotOptimize(found.status);
    state.counters["targets"] = found.matched ? static_cast<double>(found.matched->target_columns.size()) : 0.0;
  }
}
BENCHMARK(BM_StructureDiscoveryWholeSchool)->Unit(benchmark::kMillisecond);

// 256 columns by 50 rows: the class names in row 1, then rows of alternating teacher and
// subject titles between rows of counts, so that every title row offers 128 × 128 pairs.
void BM_StructureDiscoveryTitleGrid256x50(benchmark::State& state) {
  static QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("racs.xlsx"));
  lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Rács");
  for (lxw_col_t column = 0; column < 256; ++column) {
    worksheet_write_string(sheet, 0, column, QStringLiteral("%1.a").arg(9 + column % 5).toUtf8().constData(), nullptr);
    for (lxw_row_t row = 1; row < 50; ++row) {
      if (row % 2 == 1) {
        worksheet_write_string(sheet, row, column, column % 2 == 0 ? "Tanár" : "Tantárgy", nullptr);
      } else {
        worksheet_write_number(sheet, row, column, 2, nullptr);
      }
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
  const XlsxFileEvidence evidence = preflight_xlsx(file);
  for (auto _ : state) {
    const TeachingAssignmentsStructureDiscovery found = discover_teaching_assignment_structures(evidence);
    benchmark::DoNotOptimize(found.status);
    state.counters["candidates"] = static_cast<double>(found.candidates.size());
  }
}
BENCHMARK(BM_StructureDiscoveryTitleGrid256x50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
