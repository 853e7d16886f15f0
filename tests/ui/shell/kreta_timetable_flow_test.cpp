/*
 * Drives the KRÉTA timetable import from a workbook on disk to the opened project, with the review
 * step answered by a function stored in answers_. That function gets the parsed preview and the
 * school year, and what it returns decides whether a project is created. One test answers with
 * fixed values, one operates the real dialog on a workbook exported from a demonstration school,
 * and one feeds a sheet that cannot be parsed. The review function has to be set before
 * import_kreta_timetable is called, because the import asks for it during the call.
 */
#include "application/project/project_service.h"
#include "domain/kreta_timetable_names.h"
#include "domain/school_year.h"
#include "exporting/excel/kreta_timetable.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/ui/shell/kreta_weekly_workbook.h"
#include "tests/ui/shell/window_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "ui/import/kreta_timetable_import_dialog.h"
#include "ui/shell/import_flows.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <map>

namespace zorvek::testing {
namespace {

using KretaTimetableFlowTest = WindowFixture;

// Runs the same import twice, and the review's answer is the one thing that differs. An empty
// answer has to leave the window without a project, and a filled one has to turn the preview into
// the open project.
TEST_F(KretaTimetableFlowTest, TheReviewedTimetableBecomesTheOpenProjectOnlyWhenTheReviewCreatesIt) {
  struct Case {
    const char* name;
    bool review_creates;
  };
  for (const Case& c : {Case{"the review is closed", false}, Case{"the review creates", true}}) {
    SCOPED_TRACE(c.name);
    MainWindow& window = make_window(false);
    const QString file = two_lesson_kreta_weekly_workbook(path(QStringLiteral("OrarendExport.xlsx")));
    int reviews = 0;
    // Set anew in each pass because it captures that pass's counter and case by reference.
    answers_.imports.kreta_timetable_review = [&](QWidget*, const KretaTimetablePreview& preview,
                                                  const QString& school_year) -> std::optional<KretaTimetableReviewAnswer> {
      ++reviews;
      EXPECT_EQ(preview.lesson_count(), 2);
      EXPECT_EQ(school_year, QStringLiteral("2031/2032"));
      if (!c.review_creates) return std::nullopt;
      // The Tuesday row of the workbook names a group but no class, so the answer links "Német 9"
      // to 9.A by hand. The spaces around the institution name are there for the trimming check
      // below.
      return KretaTimetableReviewAnswer{.preview = preview,
                                        .institution_name = QStringLiteral("  Minta Gimnázium "),
                                        .display_name = QStringLiteral("Órarend 2031"),
                                        .group_classes = {{QStringLiteral("Német 9"), {QStringLiteral("9.A")}}}};
    };
    EXPECT_EQ(window.import_flows().import_kreta_timetable(file), c.review_creates);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(window.host().has_active_project(), c.review_creates);
    // With the review closed there is no new project, so the checks below would have nothing to
    // read.
    if (!c.review_creates) continue;
    EXPECT_EQ(service_->project().institution.value().name, QStringLiteral("Minta Gimnázium")) << "names are trimmed";
    EXPECT_EQ(service_->project().placements.size(), 2U);
    EXPECT_TRUE(status().startsWith(QStringLiteral("2 óra importálva új projektbe")));
  }
}

// The source class names of every group of several classes, by group name.
std::map<QString, QStringList> classes_of_shared_groups(const ProjectAggregate& project) {
  // The key is the group's name and not its id, so that an exported project and its reimport can
  // be compared even if their ids differ. Two shared groups of the same name would fall on one
  // entry, and the later one would stay.
  std::map<QString, QStringList> classes;
  for (const auto& [id, group] : project.groups) {
    QStringList names;
    for (const QString& class_id : group.source_class_ids) names << project.classes.at(class_id).name;
    // Duplicates go before the size test, so a group that lists one class twice does not count as
    // shared. Sorting makes the comparison independent of the order of ids: 9.B, 9.A, 9.B becomes
    // 9.A, 9.B and is kept, while 9.A, 9.A becomes 9.A and is dropped.
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    if (names.size() > 1) classes[group.name] = names;
  }
  return classes;
}

// The program's own KRÉTA workbook of the multi-site school, whose grade groups ("10. évf.
// francia") take one site's classes: its review opens with every group linked, so the planner
// names the institution and creates the project, and the groups keep their classes.
TEST_F(KretaTimetableFlowTest, TheProgramsOwnExportOpensWithEveryGroupLinkedAndNothingToAsk) {
  MainWindow& window = make_window(false);
  const ProjectAggregate school = demo::build_catalogue_demo(QStringLiteral("expert_multisite"));
  const QString file = path(QStringLiteral("kreta.xlsx"));
  // Both dates are ISO strings, which the export plan below parses into its validity range.
  const auto [start, end] = school_year_period_dates(school.metadata.school_year);
  // The demonstration timetable is not complete: its unplaced cards are overridden.
  ASSERT_TRUE(write_kreta_timetable_xlsx(build_export_snapshot(school),
                                         ExportPlan({.kind = ExportKind::KretaTimetableXlsx,
                                                     .scope = TimetableScope::Classes,
                                                     .validity_start = QDate::fromString(start, Qt::ISODate),
                                                     .validity_end = QDate::fromString(end, Qt::ISODate),
                                                     .output_path = file,
                                                     .allow_critical_errors = true}))
                  .success);
  const std::map<QString, QStringList> shared = classes_of_shared_groups(school);
  // Makes sure there is something to compare: with an empty map the loop at the end would pass
  // without checking a group.
  ASSERT_GT(shared.size(), 50U);

  // The dialog lives inside the review function. It is opened with show() and not exec(), so
  // control comes straight back and the lines below can operate it.
  answers_.imports.kreta_timetable_review = [&](QWidget* parent, const KretaTimetablePreview& preview,
                                                const QString& school_year) -> std::optional<KretaTimetableReviewAnswer> {
    KretaTimetableImportDialog dialog(preview, school_year, parent);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.readiness->text(), QStringLiteral("A létrehozáshoz add meg az intézmény nevét."));
    // The readiness text names the institution as the missing item, and this loop confirms that no
    // row still asks for a class. A failing row prints its group name.
    for (int row = 0; row < dialog.group_table->rowCount(); ++row) {
      EXPECT_NE(dialog.group_table->item(row, KretaTimetableImportDialog::CLASSES_COLUMN)->text(),
                QStringLiteral("Kiválasztás szükséges"))
          << dialog.group_table->item(row, KretaTimetableImportDialog::GROUP_COLUMN)->text().toStdString();
    }
    dialog.institution_field->setFocus();
    // The name is typed key by key, as a user would enter it, and the readiness text has to follow
    // the edit before the button is clicked.
    QTest::keyClicks(dialog.institution_field, QStringLiteral("Minta Iskola"));
    EXPECT_EQ(dialog.readiness->text(), QStringLiteral("Minden szükséges adat megvan. Létrehozhatod a projektet."));
    QTest::mouseClick(dialog.import_button, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // An EXPECT does not stop the function, and an ASSERT cannot be used in one that returns a
    // value. The empty answer makes the import fail instead, which the ASSERT_TRUE below reports.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    // The answer is read from the dialog before this function returns, since the dialog is a local
    // and ends with it.
    return KretaTimetableReviewAnswer{.preview = dialog.preview(),
                                      .institution_name = dialog.institution_name(),
                                      .display_name = dialog.display_name(),
                                      .group_classes = dialog.group_classes()};
  };
  ASSERT_TRUE(window.import_flows().import_kreta_timetable(file));
  EXPECT_EQ(service_->project().institution.value().name, QStringLiteral("Minta Iskola"));
  const std::map<QString, QStringList> imported = classes_of_shared_groups(service_->project());
  for (const auto& [group, classes] : shared) {
    const auto found = imported.find(group);
    if (found == imported.end()) continue;  // a group without a placed lesson is not in the file
    EXPECT_EQ(found->second, classes) << group.toStdString();
  }
  // The loop skips groups that are missing from the import, so it alone would not notice lost
  // groups. This count does.
  EXPECT_EQ(imported.size(), 84U) << "every group of several classes that has a lesson comes back with them";
}

// The workbook is a valid file with one sheet and one cell, but holds no timetable. The import has
// to return false, name the problem in the status line and leave the window without a project.
TEST_F(KretaTimetableFlowTest, AnUnreadableWorkbookIsReportedAndNoReviewOpens) {
  MainWindow& window = make_window(false);
  const QString file = path(QStringLiteral("rossz.xlsx"));
  test::write_xlsx(file, {{.name = QStringLiteral("Munka1"), .rows = {{QStringLiteral("semmi")}}}});
  EXPECT_FALSE(window.import_flows().import_kreta_timetable(file));
  // Only the fixed beginning is compared, since the reason follows the colon.
  EXPECT_TRUE(status().startsWith(QStringLiteral("A KRÉTA-órarend nem importálható: ")));
  EXPECT_FALSE(window.host().has_active_project());
}

}  // namespace
}  // namespace zorvek::testing
