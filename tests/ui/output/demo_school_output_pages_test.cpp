// Both output pages over the shipped demonstration school with the most placements, laid out
// at the two screen sizes a planner works at: real names, real blockers and every context.
#include "application/project/demo_catalog.h"
#include "domain/school_year.h"
#include "exporting/layouts/print_view_models.h"
#include "exporting/preflight.h"
#include "exporting/rendering/qt_timetable_renderer.h"
#include "exporting/snapshots.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/output/export_wizard_dialog.h"
#include "ui/output/output_center_page.h"
#include "ui/output/output_option_lists.h"
#include "ui/output/printing_center_page.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/wizard_bars.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Loads the demonstration schools in turn and keeps the one with the most placements. It does not
// check the folder itself, so both tests assert it first.
ExportSnapshot largest_demo_snapshot() {
  const QString folder = built_demo_folder();
  const SQLiteProjectRepository repository;
  ExportSnapshot largest;
  for (const DemoDescriptor& demo : DEMO_CATALOG) {
    ExportSnapshot snapshot = build_export_snapshot(repository.load(QDir(folder).absoluteFilePath(demo.filename)));
    // The size is compared before the move empties the source. On a tie the earlier school stays:
    // sizes 300, 420 and 420 give the second. If no school had a placement, the default snapshot
    // would be returned.
    if (snapshot.placements.size() > largest.placements.size()) largest = std::move(snapshot);
  }
  return largest;
}

// Fills both pages from one snapshot, compares their figures with the data they were given, then
// checks the layout at the screen sizes.
TEST(DemoSchoolOutputPages, TheLargestSchoolReadsWellOnBothPagesAtBothScreenSizes) {
  ASSERT_FALSE(built_demo_folder().isEmpty()) << "the build writes demo-projects beside the program";
  install_application_theme();
  const ExportSnapshot snapshot = largest_demo_snapshot();
  // Lives to the end of the test and is deleted with its contents then; filePath() only builds a
  // path and creates no file.
  const QTemporaryDir target;
  const auto [start, end] = school_year_validity_dates(snapshot.school_year);
  // The plan's revision and fingerprint, and the separate fingerprint argument, all come from the
  // same snapshot, so the check sees no outdated data.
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
  // The expected figures come from the preflight result and not from constants, so a changed
  // demonstration school does not break them.
  EXPECT_EQ(center.tiles.value("exportable")->value(), QString::number(result.placed_rows));
  EXPECT_EQ(center.mapping_panel->list->topLevelItemCount(), static_cast<int>(result.kreta_target_mappings.size()));
  EXPECT_EQ(center.issue_panel->tree->topLevelItemCount(), static_cast<int>(result.blockers().size()));
  center.show();
  check_page_at_screen_sizes(center, QStringLiteral("output_center_largest_demo_school"), [&center](QSize screen) {
    // The page gets 120 px less height than the screen, 960 for a height of 1080, while the width
    // mode follows the full width.
    center.resize(screen.width(), screen.height() - 120);
    center.apply_width_mode(screen.width());
  });

  const auto [entities, filters] = export_options(snapshot);
  PrintingCenterPage printing;
  printing.refresh(entities, print_context_options(snapshot));
  // Selects the classes before the layout is checked; the next line expects as many of them as the
  // option list holds.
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

// The classes of one school on A4 give the same pages from the printing center and from the
// export wizard's "Olvasható méret": one page a class, however crowded a class's week is.
TEST(DemoSchoolOutputPages, BothPrintPathsGiveOneA4PagePerClass) {
  ASSERT_FALSE(built_demo_folder().isEmpty()) << "the build writes demo-projects beside the program";
  install_application_theme();
  const ExportSnapshot snapshot = largest_demo_snapshot();
  const auto [entities, filters] = export_options(snapshot);
  const int classes = static_cast<int>(entities.at(TimetableScope::Classes).size());
  // Makes sure that the page counts below are compared on a school of some size: 21 classes pass,
  // 20 do not.
  ASSERT_GT(classes, 20);
  const QtTimetableRenderer renderer;
  // Both plans are measured by the same function and renderer, so a difference in pages can come
  // only from the plans.
  const auto pages_of = [&](const ExportPlan& plan) {
    return renderer.estimate_pages(build_timetable_print_view_models(snapshot, plan), plan.page(), plan.layout());
  };

  PrintingCenterPage printing;
  printing.refresh(entities, print_context_options(snapshot));
  ASSERT_TRUE(printing.ensure_default_selection());
  // Taken from the default selection without touching a setting, so the A4 below is the page's own
  // choice.
  const ExportPlan printed = printing.individual_request().to_plan(ExportKind::PrintPreview);
  EXPECT_EQ(printed.page().paper_size, "A4");

  ExportWizardDialog wizard(
      ExportKind::Pdf,
      {.entity_options = entities, .filter_options = filters, .initial_scope = TimetableScope::Classes});
  wizard.show();
  // Waits for the window to be exposed, so that the simulated clicks and keys meet a shown dialog.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
  // Leaves the content step with its initial selection and opens the settings, where the two boxes
  // changed below are.
  QTest::mouseClick(wizard.footer->next_button, Qt::LeftButton);
  // The wizard opens classes on A3 fitted to the width; the planner picks A4 and the readable size.
  wizard.settings_step->paper_size->setFocus();
  // The up key picks the previous entry, so this relies on A4 standing just before A3. The asserts
  // on the current texts stop the test if the order changes.
  QTest::keyClick(wizard.settings_step->paper_size, Qt::Key_Up);
  wizard.settings_step->fit_mode->setFocus();
  QTest::keyClick(wizard.settings_step->fit_mode, Qt::Key_Up);
  ASSERT_EQ(wizard.settings_step->paper_size->currentText(), QStringLiteral("A4"));
  ASSERT_EQ(wizard.settings_step->fit_mode->currentText(), QStringLiteral("Olvasható méret"));
  // A PDF request without a target makes to_plan() throw, so a path is set although only pages are
  // estimated.
  wizard.set_output_path(QStringLiteral("/tmp/orarend.pdf"));
  const ExportPlan wizard_plan = wizard.request().to_plan();
  EXPECT_EQ(wizard_plan.selected_entity_ids().size(), static_cast<qsizetype>(classes));

  // Counts must match exactly: 24 classes need 24 pages, and one week running over to a second
  // page would give 25.
  EXPECT_EQ(pages_of(printed), classes);
  EXPECT_EQ(pages_of(wizard_plan), classes);
}

}  // namespace
}  // namespace zorvek::testing
