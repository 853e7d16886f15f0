// What the timetable review hands back builds the new project: a workbook generated here is
// previewed by the import engine, reviewed in the dialog and built.
#include "domain/kreta_timetable_names.h"
#include "domain/project_aggregate.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/importing/workbook_fixture.h"
#include "ui/import/kreta_timetable_class_selector.h"
#include "ui/import/kreta_timetable_import_dialog.h"
#include "ui_system/components/text_fields.h"

#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Writes a one-sheet weekly workbook, previews it through the import service, edits that preview
// in the review dialog and checks the project built from the result. The helpers assemble the
// header and lesson rows, find a group's table row and turn class ids into names. Data runs one
// way: write_xlsx, preview, dialog edits, accept, build_project. The edits have to come before
// accept, and the build takes the preview and details held by the dialog.
QStringList weekly_headers() {
  QStringList headers;
  for (QStringView header : kreta_timetable::WEEKLY_HEADERS) headers.append(header.toString());
  return headers;
}

// The cells are positional and sit under the row from weekly_headers, so a swapped argument lands
// in another column. An empty class_name or group leaves that cell blank.
QStringList lesson_row(const QString& week, const QString& day, const QString& number, const QString& class_name,
                       const QString& group, const QString& subject, const QString& teacher) {
  return {week, day, number, class_name, group, subject, teacher, QStringLiteral("12")};
}

// Keeps the order of ids, so a comparison also checks the order in which the sources are stored.
// An id without a class makes at() throw, which fails the test.
QString class_names_of(const ProjectAggregate& project, const QStringList& ids) {
  QStringList names;
  for (const QString& id : ids) names.append(project.classes.at(id).name);
  return names.join(u',');
}

// Gives the first row whose column 0 text matches, or -1. Column 0 must hold an item in each row,
// because text() is called on it directly.
int row_of(const QTableWidget& table, const QString& group) {
  for (int row = 0; row < table.rowCount(); ++row) {
    if (table.item(row, 0)->text() == group) return row;
  }
  return -1;
}

TEST(TimetableReviewBuild, TheReviewedPreviewAndDetailsBuildThePlacedProject) {
  test::Files files;
  const QString path = files.path(QStringLiteral("OrarendExport.xlsx"));
  const QString every = kreta_timetable::EVERY_WEEK.toString();
  test::write_xlsx(path, {{.name = kreta_timetable::WEEKLY_SHEET.toString(),
                           .rows = {weekly_headers(),
                                    lesson_row(every, QStringLiteral("Hétfő"), QStringLiteral("1"), QStringLiteral("9.A"),
                                               {}, QStringLiteral("Matematika"), QStringLiteral("Kiss Anna")),
                                    lesson_row(every, QStringLiteral("Hétfő"), QStringLiteral("2"), QStringLiteral("9.B"),
                                               QStringLiteral("Német 9"), QStringLiteral("Német"),
                                               QStringLiteral("Nagy Béla")),
                                    lesson_row(every, QStringLiteral("Kedd"), QStringLiteral("2"), {},
                                               QStringLiteral("Német 9"), QStringLiteral("Német"),
                                               QStringLiteral("Nagy Béla")),
                                    lesson_row(every, QStringLiteral("Szerda"), QStringLiteral("3"), {},
                                               QStringLiteral("Angol 9"), QStringLiteral("Angol"),
                                               QStringLiteral("Tóth Csilla")),
                                    lesson_row(every, QStringLiteral("Csütörtök"), QStringLiteral("4"), {},
                                               QStringLiteral("Szakkör"), QStringLiteral("Rajz"),
                                               QStringLiteral("Kiss Anna"))}}});
  const KretaTimetableImportService service;
  const KretaTimetablePreview preview = service.preview(path);
  // "Német 9" is not listed although its Tuesday row names no class: its Monday row gives 9.B, and
  // that is enough for the group.
  ASSERT_EQ(preview.unresolved_groups, (QStringList{QStringLiteral("Angol 9"), QStringLiteral("Szakkör")}));

  KretaTimetableImportDialog dialog(preview, QStringLiteral("2026/2027"));
  // The outer spaces are deliberate input: the built institution name is expected without them.
  dialog.institution_field->setText(QStringLiteral("  Próba Gimnázium  "));
  // "Német 9" has 9.B from the file; 9.A is added to it.
  dialog.group_table->setCurrentCell(row_of(*dialog.group_table, QStringLiteral("Német 9")), 0);
  // This applies to the group in the current table row, so setCurrentCell has to come first. 9.B
  // is not passed here, yet it must stay among the group's sources.
  dialog.class_selector->set_selected_ids({QStringLiteral("9.A")});
  // "Angol 9" goes to a class that only the review adds.
  dialog.add_class_named(QStringLiteral("9.C"));
  dialog.group_table->setCurrentCell(row_of(*dialog.group_table, QStringLiteral("Angol 9")), 0);
  // 9.C occurs in no lesson row, so it comes from add_class_named above.
  dialog.class_selector->set_selected_ids({QStringLiteral("9.C")});
  // "Szakkör" is left out with its lesson.
  qobject_cast<QToolButton*>(
      dialog.group_table->cellWidget(row_of(*dialog.group_table, QStringLiteral("Szakkör")),
                                     KretaTimetableImportDialog::EXCLUDE_COLUMN))
      ->click();
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);

  // The const preview read from the file cannot hold the edits, so the build has to start from
  // dialog.preview().
  const ProjectAggregate project = service.build_project(dialog.preview(), dialog.project_details());
  ASSERT_TRUE(project.institution.has_value());
  EXPECT_EQ(project.institution->name, "Próba Gimnázium");
  EXPECT_EQ(project.metadata.display_name, "2026/2027 KRÉTA-órarend");
  EXPECT_EQ(project.metadata.school_year, "2026/2027");
  // Five lesson rows less the excluded "Szakkör" lesson leave 5 - 1 = 4 cards and as many
  // placements.
  EXPECT_EQ(project.lesson_cards.size(), 4U);
  EXPECT_EQ(project.placements.size(), 4U);
  QStringList class_names;
  for (const auto& [id, school_class] : project.classes) class_names.append(school_class.name);
  // The classes are walked in the container's own order, so the names are sorted before they are
  // compared.
  class_names.sort();
  EXPECT_EQ(class_names, (QStringList{QStringLiteral("9.A"), QStringLiteral("9.B"), QStringLiteral("9.C")}));
  std::map<QString, QString> group_sources;
  for (const auto& [id, group] : project.groups) group_sources[group.name] = class_names_of(project, group.source_class_ids);
  // "Szakkör" must be gone as a group too, not just as a lesson. In "9.B,9.A" the class from the
  // file comes before the one added in the review.
  EXPECT_EQ(group_sources, (std::map<QString, QString>{{QStringLiteral("Angol 9"), QStringLiteral("9.C")},
                                                       {QStringLiteral("Német 9"), QStringLiteral("9.B,9.A")}}));
}

}  // namespace
}  // namespace zorvek
