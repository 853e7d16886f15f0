// The output pages over the largest demonstration school. The output center refreshes itself
// after every project edit while it is the current page: a new snapshot, the KRÉTA preflight
// and the blocker tree and mapping list rebuilt (goal under 50 ms). The print preview of every
// class's timetable draws all its pages again after a page-setup change, here the user
// turning the page (goal under 300 ms). The page's own share of a refresh is measured alone.

#include "bench/font_benchmarks.h"
#include "bench/largest_demo_school.h"
#include "domain/school_year.h"
#include "exporting/layouts/print_view_models.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "ui/output/native_print_controller.h"
#include "ui/output/output_center_page.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

ProjectAggregate& largest_demo() {
  static ProjectAggregate project = largest_demo_school();
  return project;
}

// The provider the main window gives the page: the KRÉTA plan of the chosen period and profile.
ExportPreflightResult kreta_preflight(const ExportSnapshot& snapshot, const QString& target, const QDate& start,
                                      const QDate& end, const QString& profile_id) {
  const ExportPlan plan({.kind = ExportKind::KretaTimetableXlsx,
                         .scope = TimetableScope::Classes,
                         .profile_ids = profile_id.isEmpty() ? QStringList{} : QStringList{profile_id},
                         .validity_start = start,
                         .validity_end = end,
                         .output_path = target,
                         .overwrite_policy = OverwritePolicy::Replace,
                         .expected_project_revision = snapshot.project_revision,
                         .snapshot_fingerprint = snapshot.fingerprint});
  return run_export_preflight(snapshot, plan, snapshot.fingerprint);
}

void BM_OutputCenterRefreshAfterEdit(benchmark::State& state) {
  ProjectAggregate& project = largest_demo();
  const QTemporaryDir folder;
  const QString target = folder.filePath("kreta.xlsx");
  std::optional<ExportSnapshot> last;
  OutputCenterPage page({.snapshot =
                             [&project, &last] {
                               last = build_export_snapshot(project, {.dirty = true});
                               return *last;
                             },
                         .preflight =
                             [&last, &target](const QDate& start, const QDate& end, const QString& profile_id) {
                               return kreta_preflight(*last, target, start, end, profile_id);
                             },
                         .check_state = [&project] { return std::optional(project.check_state); }});
  page.resize(1600, 900);
  page.refresh();
  const QString card_id = project.lesson_cards.begin()->first;
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    project.lesson_cards.mutable_at(card_id).notes = QStringLiteral("Megjegyzés %1").arg(++edit);
    state.ResumeTiming();
    page.refresh();
  }
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
  state.counters["blocker_rows"] = page.issue_panel->tree->topLevelItemCount();
}

// The page's own share of a refresh: the tiles, blocker tree and mapping list of a ready result.
void BM_OutputCenterShowsAResult(benchmark::State& state) {
  const QTemporaryDir folder;
  const ExportSnapshot snapshot = build_export_snapshot(largest_demo());
  const auto [start, end] = school_year_validity_dates(snapshot.school_year);
  const ExportPreflightResult result = kreta_preflight(snapshot, folder.filePath("kreta.xlsx"), start, end, {});
  OutputCenterPage page;
  page.resize(1600, 900);
  for (auto _ : state) page.refresh({.snapshot = snapshot, .preflight = result});
  state.counters["mappings"] = static_cast<double>(result.kreta_target_mappings.size());
}

void BM_PreviewRedrawAfterPageSetup(benchmark::State& state) {
  const ExportSnapshot snapshot = build_export_snapshot(largest_demo());
  const ExportPlan plan({.kind = ExportKind::PrintPreview,
                         .scope = TimetableScope::Classes,
                         .page = {.paper_size = "A4", .orientation = "landscape", .margin_mm = 6.0},
                         .layout = {.fit_mode = "fit_page"},
                         .draft = true});
  const std::vector<TimetablePrintViewModel> models = build_timetable_print_view_models(snapshot, plan);
  NativePrintController controller;
  PreparedPrintPreview prepared = controller.create_preview_dialog(models, plan.page(), plan.layout(), true);
  prepared.dialog->resize(1400, 900);
  prepared.dialog->show();
  QApplication::processEvents();
  auto* preview = prepared.dialog->findChild<QPrintPreviewWidget*>();
  bool portrait = false;
  for (auto _ : state) {
    portrait = !portrait;
    if (portrait) {
      preview->setPortraitOrientation();
    } else {
      preview->setLandscapeOrientation();
    }
    QApplication::processEvents();
  }
  state.counters["pages"] = controller.last_render_stats() ? controller.last_render_stats()->pages : 0;
  prepared.dialog->close();
}

BENCHMARK(BM_OutputCenterRefreshAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputCenterShowsAResult)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRedrawAfterPageSetup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

// The pages and the preview are widgets, drawn offscreen with the program's own fonts.
int main(int argc, char** argv) {
  return zorvek::bench::run_font_benchmarks<QApplication>(argc, argv);
}
