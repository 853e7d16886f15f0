// Both output pages over the shipped demonstration school with the most placements, laid out
// at the two screen sizes a planner works at: real names, real blockers and every context.
#include "application/project/demo_catalog.h"
#include "domain/school_year.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/output/output_center_page.h"
#include "ui/output/output_option_lists.h"
#include "ui/output/printing_center_page.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

ExportSnapshot largest_demo_snapshot() {
  const QString folder = built_demo_folder();
  const SQLiteProjectRepository repository;
  ExportSnapshot largest;
  for (const DemoDescriptor& demo : DEMO_CATALOG) {
    ExportSnapshot snapshot = build_export_snapshot(repository.load(QDir(folder).absoluteFilePath(demo.filename)));
    if (snapshot.placements.size() > largest.placements.size()) largest = std::move(snapshot);
  }
  return largest;
}

TEST(DemoSchoolOutputPages, TheLargestSchoolReadsWellOnBothPagesAtBothScreenSizes) {
  ASSERT_FALSE(built_demo_folder().isEmpty()) << "the build writes demo-projects beside the program";
  install_application_theme();
  const ExportSnapshot snapshot = largest_demo_snapshot();
  const QTemporaryDir target;
  const auto [start, end] = school_year_validity_dates(snapshot.school_year);
  const ExportPreflightResult result = run_export_preflight(
      snapshot, ExportPlan({.kind = ExportKind::KretaTimetableXlsx,
                            .scope = TimetableScope::Classes,
                            .validity_start = start,
                            .validity_end = end,
                            .output_path = target.filePath("kreta.xlsx"),
                            .expected_project_revision = snapshot.project_revision,
                            .snapshot_fingerprint = snapshot.fingerprint}),
      snapshot.fingerprint);

  OutputCenterPage center;
  center.refresh({.snapshot = snapshot, .preflight = result});
  EXPECT_EQ(center.tiles.value("exportable")->value(), QString::number(result.placed_rows));
  EXPECT_EQ(center.mapping_list->topLevelItemCount(), static_cast<int>(result.kreta_target_mappings.size()));
  EXPECT_EQ(center.issue_tree->topLevelItemCount(), static_cast<int>(result.blockers().size()));
  center.show();
  check_page_at_screen_sizes(center, QStringLiteral("output_center_largest_demo_school"), [&center](QSize screen) {
    center.resize(screen.width(), screen.height() - 120);
    center.apply_width_mode(screen.width());
  });

  const auto [entities, filters] = export_options(snapshot);
  PrintingCenterPage printing;
  printing.refresh(entities, print_context_options(snapshot));
  ASSERT_TRUE(printing.ensure_default_selection());
  EXPECT_EQ(printing.selected_entity_ids().size(), entities.at(TimetableScope::Classes).size());
  printing.mode_tabs->setCurrentIndex(1);
  printing.show();
  check_page_at_screen_sizes(printing, QStringLiteral("printing_center_largest_demo_school"),
                             [&printing](QSize screen) {
                               printing.resize(screen.width(), screen.height() - 120);
                               printing.apply_width_mode(screen.width());
                             });
}

}  // namespace
}  // namespace zorvek::testing
