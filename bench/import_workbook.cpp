// The import engine on large generated KRÉTA teachers sheets, written here with
// libxlsxwriter in its constant-memory mode (inline strings, rows streamed to disk).
//
// Reading: the safety preflight and the parse of a sheet of 250,000 rows (the row limit, the
// header row included). Written with inline strings, its sheet part comes close to the 64 MiB
// that one archive member may hold, so the file itself stays far below 100 MiB: a 100 MiB
// workbook of one 250,000-row sheet cannot pass that member limit. The goal is under 10 s and
// under 500 MB of peak memory each (the counter peak_rss_mb is the process's peak so far, so
// run one benchmark at a time to read it).
//
// Cancelling: a request to stop, made from another thread at each tenth of a full reading of
// that sheet, by structure discovery and by the parse; worst_gap_ms is the longest time from
// the request to the end of the reading (goal under 1 s).
//
// Review and commit: a 5,000-teacher sheet reviewed into the largest demonstration school
// (goal under 1 s), one decision changed with its rebuilt preview (goal under 50 ms), and the
// commit of the whole plan through the project service (goal under 500 ms).
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/largest_demo_school.h"
#include "bench/streamed_workbook.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_session.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/sources/kreta_teaching_assignments/structure_discovery.h"
#include "persistence/new_schema.h"
#include "persistence/sqlite_project_repository.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace zorvek;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

std::string random_text(std::mt19937_64& random, std::size_t length) {
  static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  std::string text(length, ' ');
  for (char& c : text) c = LETTERS[random() % (sizeof LETTERS - 1)];
  return text;
}

// A teachers sheet: name, education identifier, job and, when `filler` is above 0, a
// "Megjegyzés" column of that many random characters that the import does not read.
QString teachers_workbook(const QString& name, int rows, std::size_t filler) {
  const QString path = folder().filePath(name);
  if (QFileInfo::exists(path)) return path;
  lxw_workbook* workbook = bench::new_streamed_workbook(path);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Tanárok");
  worksheet_write_string(sheet, 0, 0, "Tanár neve", nullptr);
  worksheet_write_string(sheet, 0, 1, "Oktatási azonosító", nullptr);
  worksheet_write_string(sheet, 0, 2, "Munkakör", nullptr);
  if (filler > 0) worksheet_write_string(sheet, 0, 3, "Megjegyzés", nullptr);
  std::mt19937_64 random(20251001);
  for (int row = 1; row <= rows; ++row) {
    const std::string teacher = "Tanár " + std::to_string(row) + " " + random_text(random, 8);
    const std::string identifier = std::to_string(7000000000LL + row);
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, teacher.c_str(), nullptr);
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 1, identifier.c_str(), nullptr);
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 2, "tanár", nullptr);
    if (filler > 0) {
      worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 3, random_text(random, filler).c_str(), nullptr);
    }
  }
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
  return path;
}

const QString& large_workbook() {
  static const QString path = teachers_workbook(QStringLiteral("large.xlsx"), 249'999, 0);
  return path;
}

const QString& school_workbook() {
  static const QString path = teachers_workbook(QStringLiteral("school.xlsx"), 5'000, 0);
  return path;
}

// A school's own staff: the commit's share of the time without thousands of new colours.
const QString& staff_workbook() {
  static const QString path = teachers_workbook(QStringLiteral("staff.xlsx"), 150, 0);
  return path;
}

const ProjectAggregate& school() {
  static const ProjectAggregate project = largest_demo_school();
  return project;
}

// The sheet bounds alone: the parse reads every row of the large sheet instead of stopping at
// the records that one school brings.
ImportLimits whole_sheet_limits() {
  ImportLimits limits;
  limits.max_master_data_records = limits.max_row_count;
  return limits;
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PreflightLargeTeachers(benchmark::State& state) {
  const QString& path = large_workbook();
  XlsxFileEvidence evidence;
  for (auto _ : state) {
    evidence = preflight_xlsx(path);
    benchmark::DoNotOptimize(evidence);
  }
  state.counters["file_mb"] = static_cast<double>(evidence.size_bytes) / 1048576.0;
  state.counters["uncompressed_mb"] = static_cast<double>(evidence.total_uncompressed_bytes) / 1048576.0;
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_PreflightLargeTeachers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParseLargeTeachers(benchmark::State& state) {
  const XlsxFileEvidence evidence = preflight_xlsx(large_workbook());
  std::size_t records = 0;
  for (auto _ : state) {
    const MasterDataParseResult parsed = parse_master_data(evidence, TEACHERS_V1, whole_sheet_limits());
    records = parsed.records.size();
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_ParseLargeTeachers)->Unit(benchmark::kMillisecond)->Iterations(1);

// The longest wait from a cancellation request to the end of `read`, over requests made at
// each tenth of the time that a reading without a request takes.
double worst_cancel_gap_ms(const std::function<void(const CancelPredicate&)>& read) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  read({});
  const Clock::duration full = Clock::now() - started;
  double worst = 0.0;
  for (int tenth = 1; tenth <= 9; ++tenth) {
    std::atomic<bool> requested{false};
    Clock::time_point requested_at{};
    std::thread requester([&] {
      std::this_thread::sleep_for(full * tenth / 10);
      requested_at = Clock::now();
      requested.store(true);
    });
    bool cancelled = false;
    try {
      read([&] { return requested.load(); });
    } catch (const ImportCancelledError&) {
      cancelled = true;
    }
    const Clock::time_point ended = Clock::now();
    requester.join();
    if (cancelled) worst = std::max(worst, std::chrono::duration<double, std::milli>(ended - requested_at).count());
  }
  return worst;
}

void BM_CancelLargeTeachersDiscovery(benchmark::State& state) {
  const XlsxFileEvidence evidence = preflight_xlsx(large_workbook());
  for (auto _ : state) {
    state.counters["worst_gap_ms"] = worst_cancel_gap_ms([&](const CancelPredicate& cancelled) {
      benchmark::DoNotOptimize(discover_teaching_assignment_structures(evidence, DEFAULT_IMPORT_LIMITS, cancelled).status);
    });
  }
}
BENCHMARK(BM_CancelLargeTeachersDiscovery)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CancelLargeTeachersParse(benchmark::State& state) {
  const XlsxFileEvidence evidence = preflight_xlsx(large_workbook());
  for (auto _ : state) {
    state.counters["worst_gap_ms"] = worst_cancel_gap_ms([&](const CancelPredicate& cancelled) {
      benchmark::DoNotOptimize(parse_master_data(evidence, TEACHERS_V1, whole_sheet_limits(), cancelled).records.size());
    });
  }
}
BENCHMARK(BM_CancelLargeTeachersParse)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReviewSession5000Teachers(benchmark::State& state) {
  const MasterDataInspection inspection = inspect_master_data_file(school_workbook());
  for (auto _ : state) {
    ImportReviewSession session(inspection, school());
    benchmark::DoNotOptimize(session.ready_count());
  }
}
BENCHMARK(BM_ReviewSession5000Teachers)->Unit(benchmark::kMillisecond);

void BM_SetDecisionWithPreview(benchmark::State& state) {
  ImportReviewSession session(inspect_master_data_file(school_workbook()), school());
  const QString row = session.row_plans().front().source_row_id;
  for (auto _ : state) {
    session.set_decision(session.allocate_create_decision(row));
    benchmark::DoNotOptimize(session.preview().fingerprint);
  }
}
BENCHMARK(BM_SetDecisionWithPreview)->Unit(benchmark::kMillisecond);

void commit_into_largest_school(benchmark::State& state, const QString& workbook, qint64 teachers) {
  const MasterDataInspection inspection = inspect_master_data_file(workbook);
  const auto repository = std::make_shared<const SQLiteProjectRepository>();
  // The program builds the current schema's template once per process, at the first project
  // file it creates or saves or the first commit it checks for size, and copies it from then
  // on; a commit measures the copy, as every commit after the process's first does.
  read_new_schema_template([](Connection&) {});
  for (auto _ : state) {
    state.PauseTiming();
    ProjectService projects(repository, std::make_shared<const RecoveryStore>(repository, folder().filePath(QStringLiteral("r"))),
                            school());
    const ImportReviewSession session(inspection, projects.project());
    const ImportPlan plan = session.build_plan();
    MasterDataImportCommitAdapter adapter(projects, session);
    state.ResumeTiming();
    const ImportCommitSummary summary = adapter.commit(plan, plan.expected_project_revision);
    if (summary.created != teachers) state.SkipWithError("not every teacher was created");
  }
}

// The commit hands out the new teachers' automatic colours from the teacher colours read once;
// once a colour family is crowded its keys skip the nearness search, so what is left is mostly
// recording the import mappings and re-checking the review's plan before the swap.
void BM_Commit5000TeachersIntoLargestSchool(benchmark::State& state) {
  commit_into_largest_school(state, school_workbook(), 5'000);
}
BENCHMARK(BM_Commit5000TeachersIntoLargestSchool)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Commit150TeachersIntoLargestSchool(benchmark::State& state) {
  commit_into_largest_school(state, staff_workbook(), 150);
}
BENCHMARK(BM_Commit150TeachersIntoLargestSchool)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
