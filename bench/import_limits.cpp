// The largest workbooks that the import limits accept, each imported from the file to the
// committed project: a teachers sheet of 10,000 records into a new school, and a
// teaching-assignment matrix of 20,000 filled cells over the classes and groups of the
// largest demonstration school (its lesson cards taken off, so that every card is planned
// anew). Goal for each: under 10 s and under 1 GB of peak resident memory. Run one at a time
// (--benchmark_filter=Teachers, --benchmark_filter=Assignment) so that the peak belongs to it.
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/assignment_matrix_workbook.h"
#include "data/project_factory.h"
#include "importing/import_limits.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "persistence/sqlite_project_repository.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <sys/resource.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace zorvek;

constexpr int CELLS_PER_ROW = 10;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

double peak_resident_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives kilobytes
}

std::unique_ptr<ProjectService> service_over(ProjectAggregate project) {
  auto repository = std::make_shared<SQLiteProjectRepository>();
  return std::make_unique<ProjectService>(
      repository, std::make_shared<RecoveryStore>(repository, folder().filePath(QStringLiteral("recovery"))), std::move(project));
}

// The largest teachers sheet accepted: names and ten-digit education ids as KRÉTA exports them.
const QString& teachers_workbook() {
  static const QString path = [] {
    const QString file = folder().filePath(QStringLiteral("tanarok.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Tanárok");
    worksheet_write_string(sheet, 0, 0, "Tanár neve", nullptr);
    worksheet_write_string(sheet, 0, 1, "Oktatási azonosító", nullptr);
    for (int row = 1; row <= DEFAULT_IMPORT_LIMITS.max_master_data_records; ++row) {
      const QByteArray name = QStringLiteral("Tanár %1 Katalin").arg(row, 5, 10, QLatin1Char('0')).toUtf8();
      const QByteArray id = QByteArray::number(7'000'000'000LL + row);
      worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, name.constData(), nullptr);
      worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 1, id.constData(), nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
    return file;
  }();
  return path;
}

void BM_LargestTeachersSheetFromFileToCommit(benchmark::State& state) {
  const ProjectAggregate school = blank_project(QStringLiteral("Bench Gimnázium"), QStringLiteral("Bench"), QStringLiteral("2025/2026"));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ProjectService> projects = service_over(school);
    state.ResumeTiming();
    const ImportReviewSession session = ImportReviewSession::from_file(teachers_workbook(), projects->project());
    const ImportPlan plan = session.build_plan();
    MasterDataImportCommitAdapter adapter(*projects, session);
    const ImportCommitSummary summary = adapter.commit(plan, plan.expected_project_revision);
    state.counters["created"] = static_cast<double>(summary.created);
    state.counters["teachers"] = static_cast<double>(projects->project().teachers.size());
  }
  state.counters["peak_rss_mb"] = peak_resident_megabytes();
}
BENCHMARK(BM_LargestTeachersSheetFromFileToCommit)->Unit(benchmark::kMillisecond)->Iterations(1);

// The matrix as KRÉTA lays it out: one column per class of the scope and per group of it,
// class names merged over their columns, and rows of distinct teachers and subjects with ten
// counts each, up to the accepted number of cells.
const QString& assignment_workbook() {
  static const QString path = [] {
    const bench::MatrixColumns columns =
        bench::assignment_matrix_columns(bench::matrix_school(), bench::matrix_scope());
    if (columns.size() < CELLS_PER_ROW) throw std::logic_error("too few columns");
    const QString file = folder().filePath(QStringLiteral("tantargyfelosztas.xlsx"));
    // Ten consecutive columns from a start that moves on with the row: ten distinct cells.
    bench::write_assignment_matrix(
        file, bench::matrix_school(), columns,
        static_cast<int>(DEFAULT_IMPORT_LIMITS.max_teaching_assignment_cells / CELLS_PER_ROW), CELLS_PER_ROW,
        [](int row, int cell, std::size_t count) {
          return (static_cast<std::size_t>(row) * 7 % count + static_cast<std::size_t>(cell)) % count;
        });
    return file;
  }();
  return path;
}

void BM_LargestTeachingAssignmentFromFileToCommit(benchmark::State& state) {
  const QString& path = assignment_workbook();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ProjectService> projects = service_over(bench::matrix_school());
    state.ResumeTiming();
    TeachingAssignmentReviewSession session(inspect_teaching_assignments_file(path), projects->project(),
                                            DEFAULT_IMPORT_LIMITS, std::nullopt, {}, bench::matrix_scope());
    const LessonCardImportPlan plan = session.build_card_plan();
    TeachingAssignmentImportCommitAdapter adapter(*projects, session);
    const TeachingAssignmentCommitSummary summary = adapter.commit(plan, adapter.current_project_revision());
    state.counters["cells"] = static_cast<double>(session.total_count());
    state.counters["cards_created"] = static_cast<double>(summary.cards_created);
  }
  state.counters["peak_rss_mb"] = peak_resident_megabytes();
}
BENCHMARK(BM_LargestTeachingAssignmentFromFileToCommit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
