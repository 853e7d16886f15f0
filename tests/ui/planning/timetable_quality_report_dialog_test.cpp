/*
 * Drives the quality report dialog from a report to its list, its detail text and its two buttons.
 * One test builds the report from a demo school file, while the others use a fixed report of four
 * aspects, or an empty one, so that counts and card ids are known. The current list row decides
 * whether the open button is enabled and which card ids it sends. The detail text comes from
 * quality_report_item_detail, which is also tested alone, without a dialog.
 */
#include "ui/planning/timetable_quality_report_dialog.h"

#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Derives the texts from the code, so an expected string can be written down from the code alone:
// "students" gives the guidance "students tanács".
TimetableQualityReportItem aspect(const QString& code, QStringList card_ids, QStringList target_labels) {
  return {.code = code,
          .title_hu = code + QStringLiteral(" cím"),
          .status_hu = QStringLiteral("Rendben"),
          .headline_hu = code + QStringLiteral(" tények"),
          .guidance_hu = code + QStringLiteral(" tanács"),
          .explanation_hu = code + QStringLiteral(" magyarázat"),
          .card_ids = std::move(card_ids),
          .target_labels = std::move(target_labels)};
}

// Four aspects: ten classes under the students, none under the rooms, which have no cards.
TimetableQualityReport four_aspects() {
  // "1.a" to "10.a" are two more than the eight names a detail text lists, which makes the
  // expected ending "és további 2".
  QStringList classes;
  for (int index = 1; index <= 10; ++index) classes.push_back(QStringLiteral("%1.a").arg(index));
  return {.rating_hu = QStringLiteral("<b>Jó</b>"),
          .summary_hu = QStringLiteral("Összefoglaló"),
          .items = {aspect("mandatory", {"c1"}, {"T1"}), aspect("students", {"c2", "c3"}, classes),
                    aspect("teachers", {"c4"}, {}), aspect("rooms", {}, {})}};
}

TEST(TimetableQualityReportDialog, OpensOnTheFirstAspectOfARealReport) {
  testing::install_application_theme();
  testing::BuiltDemoSchool demo(QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek"));
  // Stops the test here when the demo file did not open, since the next line uses the session.
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  const TimetableQualityReport report = build_timetable_quality_report(demo.session->commands().project());
  TimetableQualityReportDialog dialog(report);
  EXPECT_EQ(dialog.windowTitle(), "Órarend-minőségi jelentés");
  EXPECT_EQ(dialog.title->text(), "Minősítés: " + report.rating_hu);
  // Must hold before item(0) is dereferenced below.
  ASSERT_EQ(dialog.items->count(), 4);
  EXPECT_EQ(dialog.items->currentRow(), 0);
  const TimetableQualityReportItem& first = report.items.front();
  EXPECT_EQ(dialog.items->item(0)->text(), first.title_hu + " — " + first.status_hu + "\n" + first.headline_hu);
  EXPECT_EQ(dialog.detail->text(), quality_report_item_detail(first));
  EXPECT_TRUE(dialog.detail->text().startsWith("Mit vizsgál?\n" + first.explanation_hu + "\n\nMit érdemes tenni?\n"));
  // The demo's own data decides whether the first aspect has cards, so the expectation is computed
  // from the report and not fixed.
  EXPECT_EQ(dialog.open_button->isEnabled(), !first.card_ids.isEmpty());
  dialog.show();
  testing::save_screenshot(dialog, QStringLiteral("timetable_quality_report_dialog"));
}

TEST(TimetableQualityReportDialog, NamesEightAffectedTargetsAndCountsTheRest) {
  const TimetableQualityReport report = four_aspects();
  EXPECT_EQ(quality_report_item_detail(report.items[1]),
            "Mit vizsgál?\nstudents magyarázat\n\nMit érdemes tenni?\nstudents tanács\n\nLeginkább érintett: "
            "1.a, 2.a, 3.a, 4.a, 5.a, 6.a, 7.a, 8.a és további 2");
  // One target is named without a count of further ones, and the heading must not be repeated.
  EXPECT_EQ(quality_report_item_detail(report.items[0]).count("Leginkább érintett: "), 1);
  // The teachers have a card but no target labels; the line depends on the labels, not on the
  // cards.
  EXPECT_FALSE(quality_report_item_detail(report.items[2]).contains("Leginkább érintett"));
}

TEST(TimetableQualityReportDialog, TheOpenButtonFollowsTheCardsOfTheCurrentAspect) {
  TimetableQualityReportDialog dialog(four_aspects());
  // A rating from a file shows as written, never as markup.
  EXPECT_EQ(dialog.title->textFormat(), Qt::PlainText);
  // The first aspect is current from the start and carries "c1".
  EXPECT_TRUE(dialog.open_button->isEnabled());
  // Row 3 is the rooms aspect, whose card list is empty.
  dialog.items->setCurrentRow(3);
  EXPECT_FALSE(dialog.open_button->isEnabled());
  std::vector<QStringList> requested;
  // The checks inside the handler fix the order: the dialog is already hidden and its result set
  // when the signal arrives, so a receiver can act on the page behind it.
  QObject::connect(&dialog, &TimetableQualityReportDialog::affectedCardsRequested, [&](const QStringList& ids) {
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    requested.push_back(ids);
  });
  // The dialog has to be visible first, or the handler's check that it is hidden would prove
  // nothing.
  dialog.show();
  dialog.items->setCurrentRow(1);
  dialog.open_button->click();
  // click() runs the handler before it returns, so the list is already filled; front() below needs
  // an entry.
  ASSERT_EQ(requested.size(), 1u);
  EXPECT_EQ(requested.front(), (QStringList{"c2", "c3"}));
}

TEST(TimetableQualityReportDialog, ClosingAccepts) {
  TimetableQualityReportDialog dialog(four_aspects());
  dialog.show();
  dialog.close_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // A report without items leaves no current aspect, so the detail stays empty and there are no
  // cards to open.
  TimetableQualityReportDialog empty(TimetableQualityReport{});
  EXPECT_EQ(empty.items->count(), 0);
  EXPECT_TRUE(empty.detail->text().isEmpty());
  EXPECT_FALSE(empty.open_button->isEnabled());
}

}  // namespace
}  // namespace zorvek
