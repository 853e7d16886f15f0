// The output core over the largest demonstration school: the export snapshot with its
// fingerprint (taken on the GUI thread before every output, goal under 30 ms), the export
// preflight of the KRÉTA workbook (goal under 50 ms) and the KRÉTA workbook written to a
// temporary folder (goal under 1 s); every class's timetable as one A4 PDF of one page per
// class (goal under 3 s), the A3 matrix of every class (goal under 3 s) and the page estimate that runs on every page-setup change (goal
// under 50 ms).

#include "bench/font_benchmarks.h"
#include "bench/largest_demo_school.h"
#include "domain/school_year.h"
#include "exporting/excel/kreta_timetable.h"
#include "exporting/preflight.h"
#include "exporting/rendering/pdf_writer.h"
#include "exporting/snapshots.h"

#include "ui_system/asset_paths.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

const ProjectAggregate& largest_demo() {
  static const ProjectAggregate project = largest_demo_school();
  return project;
}

const ExportSnapshot& largest_snapshot() {
  static const ExportSnapshot snapshot = build_export_snapshot(largest_demo());
  return snapshot;
}

// The demonstration timetables are not complete: their unplaced cards are overridden.
ExportPlan kreta_plan(const QString& output_path) {
  const ExportSnapshot& snapshot = largest_snapshot();
  const auto [start, end] = school_year_period_dates(largest_demo().metadata.school_year);
  return ExportPlan({.kind = ExportKind::KretaTimetableXlsx,
                     .scope = TimetableScope::Classes,
                     .validity_start = QDate::fromString(start, Qt::ISODate),
                     .validity_end = QDate::fromString(end, Qt::ISODate),
                     .output_path = output_path,
                     .overwrite_policy = OverwritePolicy::Replace,
                     .expected_project_revision = snapshot.project_revision,
                     .snapshot_fingerprint = snapshot.fingerprint,
                     .allow_critical_errors = true});
}

void BM_SnapshotWithFingerprint(benchmark::State& state) {
  const ProjectAggregate& project = largest_demo();
  for (auto _ : state) benchmark::DoNotOptimize(build_export_snapshot(project));
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
  state.counters["placements"] = static_cast<double>(project.placements.size());
}

void BM_KretaPreflight(benchmark::State& state) {
  const ExportSnapshot& snapshot = largest_snapshot();
  const QTemporaryDir folder;
  const ExportPlan plan = kreta_plan(folder.filePath("kreta.xlsx"));
  for (auto _ : state) benchmark::DoNotOptimize(run_export_preflight(snapshot, plan, snapshot.fingerprint));
}

void BM_KretaWorkbook(benchmark::State& state) {
  const ExportSnapshot& snapshot = largest_snapshot();
  const QTemporaryDir folder;
  const ExportPlan plan = kreta_plan(folder.filePath("kreta.xlsx"));
  int rows = 0;
  for (auto _ : state) rows = write_kreta_timetable_xlsx(snapshot, plan, {.current_fingerprint = snapshot.fingerprint}).rows;
  state.counters["rows"] = rows;
}

ExportPlan class_pdf_plan(const QString& output_path) {
  return ExportPlan({.kind = ExportKind::Pdf,
                     .scope = TimetableScope::Classes,
                     .page = {.paper_size = "A4", .orientation = "landscape"},
                     .layout = {.fit_mode = "fit_page"},
                     .output_path = output_path,
                     .overwrite_policy = OverwritePolicy::Replace});
}

void BM_EveryClassPdf(benchmark::State& state) {
  const ExportSnapshot& snapshot = largest_snapshot();
  const QTemporaryDir folder;
  const ExportPlan plan = class_pdf_plan(folder.filePath("osztalyok.pdf"));
  int pages = 0;
  for (auto _ : state) pages = write_pdf(snapshot, plan, {}, asset_logo_path()).pages;
  state.counters["pages"] = pages;
}

void BM_A3ClassMatrixPdf(benchmark::State& state) {
  const ExportSnapshot& snapshot = largest_snapshot();
  const QTemporaryDir folder;
  const ExportPlan plan({.kind = ExportKind::Pdf,
                         .scope = TimetableScope::Classes,
                         .page = {.paper_size = "A3", .orientation = "landscape", .margin_mm = 6.0},
                         .layout = {.aggregate_mode = "matrix"},
                         .output_path = folder.filePath("matrix.pdf"),
                         .overwrite_policy = OverwritePolicy::Replace});
  int pages = 0;
  for (auto _ : state) pages = write_pdf(snapshot, plan, {}, asset_logo_path()).pages;
  state.counters["pages"] = pages;
}

void BM_EstimatePages(benchmark::State& state) {
  const ExportSnapshot& snapshot = largest_snapshot();
  const ExportPlan plan = class_pdf_plan("osztalyok.pdf");
  const auto models = build_timetable_print_view_models(snapshot, plan);
  const QtTimetableRenderer renderer;
  const PageSettings readable_page{.paper_size = "A4", .orientation = "portrait"};
  for (auto _ : state) benchmark::DoNotOptimize(renderer.estimate_pages(models, readable_page, {}));
}

BENCHMARK(BM_SnapshotWithFingerprint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KretaPreflight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KretaWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryClassPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A3ClassMatrixPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstimatePages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

// The PDF is drawn offscreen with the program's own fonts, as the program registers them.
int main(int argc, char** argv) {
  return zorvek::bench::run_font_benchmarks<QGuiApplication>(argc, argv);
}
