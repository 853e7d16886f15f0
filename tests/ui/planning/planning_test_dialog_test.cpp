/*
 * Builds the readiness test dialog from small hand-made reports, then reads its public widgets and
 * clicks its buttons to pin what the user sees and what the caller gets back. A report decides the
 * badge, the summary, the rows under seven category tabs and the note, while a separate options
 * value decides which buttons exist. The selected row drives the explanation box and the open
 * button, so many tests change the tab or row first and read those two afterwards. The outcome is
 * spread over the dialog result, repairs_requested() and the navigation signal, and the tests
 * check how these combine. The last test runs the real analysis on two demonstration schools and
 * saves pictures.
 */
#include "ui/planning/planning_test_dialog.h"

#include "application/planning/readiness/cards_without_room.h"
#include "application/planning/readiness/planning_repair_analysis.h"
#include "application/planning/readiness/planning_test_analysis.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui_system/components/buttons.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zorvek {
namespace {

// What the explanation box holds while the selected row is a category's placeholder row, which
// stands for no finding.
const QString NO_FINDING = QStringLiteral("Ebben a kategóriában a gyors teszt nem talált bizonyított akadályt.");

// Detail and guidance are derived from the title, so a test can predict the whole explanation:
// "Kapacitás" gives "Kapacitás részletei" and "Kapacitás teendője". Leaving out kind and id makes
// a finding without a target, for which the open button must stay disabled.
PlanningTestFinding finding(const QString& category, PlanningTestLevel level, const QString& title,
                            const QString& kind = {}, const QString& id = {}) {
  return {.category = category,
          .level = level,
          .title_hu = title,
          .detail_hu = title + " részletei",
          .guidance_hu = title + " teendője",
          .target_kind = kind,
          .target_id = id};
}

// A RED report: a teacher's capacity first, then a tight room minimum of a group audience.
PlanningTestReport red_report() {
  // The order matters, because the dialog opens on the tab of the first finding. The counts matter
  // too: one finding under "Tanárok" and two under "Termek" give the tab texts "(1)" and "(2)".
  // The third finding has no target on purpose.
  return {.selected_card_ids = {"c1", "c2"},
          .findings = {finding("Tanárok", PlanningTestLevel::Red, "Kapacitás", "teacher", "t1"),
                       finding("Termek", PlanningTestLevel::Yellow, "Teremminimum", "group", "g1"),
                       finding("Termek", PlanningTestLevel::Yellow, "Cél nélkül")}};
}

// The rooms finding as the readiness test makes it for seven lessons without a room.
PlanningTestFinding roomless_lessons() {
  // Title and guidance come from the same functions the tests compare with, so a reworded text
  // cannot make the title check in the note test pass over this row unnoticed.
  return {.category = "Termek",
          .level = PlanningTestLevel::Warning,
          .title_hu = cards_without_room_title(),
          .detail_hu = "7 órának nincs helyisége.",
          .guidance_hu = where_rooms_are_given_text(),
          .card_ids = {"c1"},
          .target_kind = "card",
          .target_id = "c1"};
}

// Collects the texts in tab order, so a comparison with a list checks the names and their sequence
// together.
QStringList tab_texts(const QTabWidget& tabs) {
  QStringList texts;
  for (int index = 0; index < tabs.count(); ++index) texts.push_back(tabs.tabText(index));
  return texts;
}

class PlanningTestDialogTest : public ::testing::Test {
 protected:
  // The fixture is constructed before the test body, so the theme is in place before any dialog of
  // the test is built.
  PlanningTestDialogTest() { testing::install_application_theme(); }
};

// An empty category still has one row, the "Rendben" placeholder, so the row count is 1 and not 0.
TEST_F(PlanningTestDialogTest, AReportWithoutFindingsShowsSevenQuietTabs) {
  PlanningTestDialog dialog(PlanningTestReport{});
  EXPECT_EQ(dialog.windowTitle(), "Órarend tesztelése");
  EXPECT_EQ(dialog.status_badge->text(), "Nem található bizonyított akadály");
  EXPECT_EQ(dialog.status_badge->property("level").toString(), "green");
  EXPECT_EQ(dialog.status_badge->accessibleName(), "Teszt eredménye: Nem található bizonyított akadály");
  EXPECT_EQ(dialog.summary->text(), PlanningTestReport{}.summary_hu());
  EXPECT_EQ(tab_texts(*dialog.tabs),
            (QStringList{"Általános", "Osztályok", "Tanárok", "Tantárgyak", "Kapcsolatok", "Termek", "Zárolások"}));
  for (const QTableWidget* table : dialog.category_tables()) {
    // ASSERT rather than EXPECT: without a row, item(0, 0) would be null and the next lines would
    // dereference it.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "Rendben");
    EXPECT_EQ(table->item(0, 1)->text(), "Nem található bizonyított akadály");
    EXPECT_EQ(table->item(0, 2)->text(), "A gyors teszt ebben a kategóriában nem talált hibát.");
  }
  EXPECT_EQ(dialog.tabs->currentIndex(), 0);
  EXPECT_EQ(dialog.category_tables().front()->currentRow(), 0);
  // Row 0 is selected, yet there is no finding, because the placeholder row maps to none. Callers
  // have to handle the null pointer.
  EXPECT_EQ(dialog.current_finding(), nullptr);
  EXPECT_EQ(dialog.detail->toPlainText(), NO_FINDING);
  EXPECT_FALSE(dialog.open_button->isEnabled());
  // Read-only: only closing.
  EXPECT_EQ(dialog.close_button->text(), "Bezárás");
  // A button the options do not ask for is a null pointer, not a hidden widget. Code using these
  // members must test them first.
  EXPECT_EQ(dialog.continue_button, nullptr);
  EXPECT_EQ(dialog.override_checkbox, nullptr);
  EXPECT_EQ(dialog.repair_button, nullptr);
  EXPECT_FALSE(dialog.note->text().contains("egzakt"));
}

TEST_F(PlanningTestDialogTest, OpensOnTheTabOfTheFirstFinding) {
  PlanningTestDialog dialog(red_report());
  EXPECT_EQ(dialog.status_badge->text(), "Bizonyított beállítási akadály");
  EXPECT_EQ(dialog.status_badge->property("level").toString(), "red");
  // The count is appended only where a category has findings. Indexes 2 and 5 follow the fixed
  // order of the seven tabs, in which "Tanárok" is third and "Termek" sixth.
  EXPECT_EQ(tab_texts(*dialog.tabs)[2], "Tanárok (1)");
  EXPECT_EQ(tab_texts(*dialog.tabs)[5], "Termek (2)");
  EXPECT_EQ(dialog.tabs->currentIndex(), 2);
  ASSERT_NE(dialog.current_finding(), nullptr);
  EXPECT_EQ(dialog.current_finding()->title_hu, "Kapacitás");
  // Both parts of the explanation stand under their own heading with a blank line between them;
  // the text is built from the detail and the guidance of the finding.
  EXPECT_EQ(dialog.detail->toPlainText(), "Miért jelzi?\nKapacitás részletei\n\nMit lehet tenni?\nKapacitás teendője");
  EXPECT_TRUE(dialog.open_button->isEnabled());
  const QTableWidget& teachers = *dialog.category_tables()[2];
  EXPECT_EQ(teachers.item(0, 0)->text(), "Akadály");
  EXPECT_EQ(teachers.item(0, 2)->foreground().color(), QColor(Qt::darkRed));
  EXPECT_EQ(teachers.item(0, 1)->toolTip(), "Kapacitás részletei");

  // Another tab selects its first row; a finding without a target cannot be opened.
  dialog.tabs->setCurrentIndex(5);
  EXPECT_EQ(dialog.current_finding()->title_hu, "Teremminimum");
  EXPECT_EQ(dialog.category_tables()[5]->item(0, 0)->text(), "Szűk feltétel");
  // The row number counts within the category: row 1 here is the third finding of the report.
  dialog.category_tables()[5]->selectRow(1);
  EXPECT_EQ(dialog.current_finding()->title_hu, "Cél nélkül");
  EXPECT_FALSE(dialog.open_button->isEnabled());
  // Going to a tab without findings must replace the previous explanation and disable the button,
  // or the box would still describe a finding of another tab.
  dialog.tabs->setCurrentIndex(0);
  EXPECT_EQ(dialog.detail->toPlainText(), NO_FINDING);
  EXPECT_FALSE(dialog.open_button->isEnabled());
}

TEST_F(PlanningTestDialogTest, ContinuingAfterAProvenBlockerNeedsTheOverrideBox) {
  PlanningTestDialog dialog(red_report(), nullptr,
                            {.allow_continue = true, .require_override_confirmation = true, .repair_action_count = 3});
  ASSERT_NE(dialog.override_checkbox, nullptr);
  ASSERT_NE(dialog.continue_button, nullptr);
  EXPECT_EQ(dialog.continue_button->text(), "Folytatás tervezéssel");
  EXPECT_EQ(dialog.close_button->text(), "Mégse");
  EXPECT_FALSE(dialog.override_checkbox->isChecked());
  EXPECT_FALSE(dialog.continue_button->isEnabled());
  // The box is ticked, cleared and ticked again to show that the button follows it both ways and
  // does not stay enabled after the first tick.
  dialog.override_checkbox->setChecked(true);
  EXPECT_TRUE(dialog.continue_button->isEnabled());
  dialog.override_checkbox->setChecked(false);
  EXPECT_FALSE(dialog.continue_button->isEnabled());
  // Left ticked for the rest of the test, since click() on a disabled button does nothing and the
  // dialog would never be accepted.
  dialog.override_checkbox->setChecked(true);
  ASSERT_NE(dialog.repair_button, nullptr);
  EXPECT_EQ(dialog.repair_button->text(), "Javasolt javítások (3)");
  dialog.show();
  testing::save_screenshot(dialog, QStringLiteral("planning_test_dialog_red_override"));
  dialog.continue_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Accepting means continuing to plan; the repair request is a separate flag that has to stay
  // false here.
  EXPECT_FALSE(dialog.repairs_requested());
}

TEST_F(PlanningTestDialogTest, TheOptionsDecideWhichButtonsExist) {
  // The dialog ends with the lambda, so the answers are returned as values. The third one tests
  // the pointer before asking whether the button is enabled, because without allow_continue there
  // is no button.
  const auto buttons = [](PlanningTestDialogOptions options) {
    PlanningTestDialog dialog(red_report(), nullptr, options);
    return std::tuple{dialog.override_checkbox != nullptr, dialog.continue_button != nullptr,
                      dialog.continue_button != nullptr && dialog.continue_button->isEnabled(),
                      dialog.close_button->text()};
  };
  // Without continuing the override has no effect.
  EXPECT_EQ(buttons({.require_override_confirmation = true}), std::tuple(false, false, false, QString("Bezárás")));
  // The report is RED in each of these calls, yet continuing is enabled at once here: the
  // confirmation depends on the option and not on the level of the report.
  EXPECT_EQ(buttons({.allow_continue = true}), std::tuple(false, true, true, QString("Mégse")));
  EXPECT_EQ(buttons({.allow_continue = true, .require_override_confirmation = true}),
            std::tuple(true, true, false, QString("Mégse")));
}

TEST_F(PlanningTestDialogTest, TheRepairsButtonClosesAndAsksForTheRepairs) {
  // A positive repair_action_count is what makes the repair button exist; with default options the
  // pointer is null.
  PlanningTestDialog dialog(red_report(), nullptr, {.allow_continue = true, .repair_action_count = 1});
  dialog.show();
  dialog.repair_button->click();
  EXPECT_TRUE(dialog.repairs_requested());
  // The result is the same as for a plain close, so a caller has to ask repairs_requested() to
  // tell the two apart.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PlanningTestDialogTest, OpeningAFindingClosesTheDialogBeforeTheNavigation) {
  PlanningTestDialog dialog(red_report());
  dialog.tabs->setCurrentIndex(5);
  std::vector<std::pair<QString, QString>> requested;
  // The lambda runs directly within the emission, in the same thread, so its checks see the dialog
  // as it is at that moment. Checking after click() returned could not tell whether the dialog
  // closed before or after the signal.
  QObject::connect(&dialog, &PlanningTestDialog::navigationRequested, [&](const QString& kind, const QString& id) {
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.repairs_requested());
    requested.emplace_back(kind, id);
  });
  // Shown first, because isVisible() would be false anyway for a dialog that was never shown.
  dialog.show();
  dialog.open_button->click();
  // Comparing the whole list also catches a signal that is missing or sent twice. The pair is the
  // target of the first row under "Termek", the tab chosen above.
  EXPECT_EQ(requested, (std::vector<std::pair<QString, QString>>{{"group", "g1"}}));
}

TEST_F(PlanningTestDialogTest, TheNoteNamesTheExactTestOnlyWhenItRan) {
  PlanningTestReport report = red_report();
  // The sentence follows this flag of the report, which records that the exact test ran, and no
  // dialog option.
  report.exact_resource_test_performed = true;
  PlanningTestDialog dialog(report);
  // Only the beginning is compared; the sentences about the statuses that follow have their own
  // test.
  EXPECT_TRUE(dialog.note->text().startsWith(
      "A részletes teszt a gyors ellenőrzések mellett egy korlátozott, egzakt erőforráspróbát is lefuttatott. "))
      << dialog.note->text().toStdString();
}

// The note explains the statuses the rows show: "zöld" only where every row reads "Rendben".
TEST_F(PlanningTestDialogTest, TheNoteExplainsTheStatusesItsRowsShow) {
  // The green sentence belongs to a report without findings. Otherwise the note joins one sentence
  // for each status present, in the order obstacle, tight condition, lessons without a room. The
  // closing no_promise sentence is added when there is no obstacle: "tight only" ends with it,
  // "obstacle and tight" does not.
  const QString green = "A zöld eredmény azt jelenti, hogy a teszt nem talált bizonyított akadályt; nem garantálja a "
                        "teljes órarend elkészíthetőségét.";
  const QString red = "Az „Akadály” sor bizonyított akadályt jelez: az érintett órák a jelenlegi beállításokkal nem "
                      "helyezhetők el mind.";
  const QString yellow = "A „Szűk feltétel” sor nem bizonyított akadály, de ott kevés a tervezési mozgástér: a "
                         "tervezés tovább tarthat, és egyes órák elhelyezetlenek maradhatnak.";
  const QString no_promise = "A teszt nem garantálja a teljes órarend elkészíthetőségét.";
  // The name labels the failure message through SCOPED_TRACE, since the cases share the same
  // expectations.
  struct NoteCase {
    const char* name;
    PlanningTestReport report;
    QString note;
  };
  const NoteCase cases[] = {
      {"no finding", PlanningTestReport{}, green},
      {"tight only",
       {.findings = {finding("Osztályok", PlanningTestLevel::Yellow, "Szűk"),
                     finding("Termek", PlanningTestLevel::Yellow, "Teremminimum")}},
       yellow + " " + no_promise},
      {"obstacle and tight", red_report(), red + " " + yellow},
      {"obstacle only", {.findings = {finding("Tanárok", PlanningTestLevel::Red, "Kapacitás")}}, red},
      {"lessons without a room only", {.findings = {roomless_lessons()}},
       cards_without_room_meaning_text() + " " + no_promise},
      {"tight and lessons without a room",
       {.findings = {finding("Osztályok", PlanningTestLevel::Yellow, "Szűk"), roomless_lessons()}},
       yellow + " " + cards_without_room_meaning_text() + " " + no_promise},
  };
  for (const NoteCase& row : cases) {
    SCOPED_TRACE(row.name);
    PlanningTestDialog dialog(row.report, nullptr, {.allow_continue = true});
    EXPECT_EQ(dialog.note->text(), row.note);
    // Besides the exact text, each row is checked against the note, so a status that appears in a
    // table without its explanation fails even where the expected text was adapted.
    for (const QTableWidget* table : dialog.category_tables()) {
      for (int line = 0; line < table->rowCount(); ++line) {
        const QString status = table->item(line, 0)->text();
        // The rule runs one way only. Empty categories of a mixed report still read "Rendben", and
        // the note does not speak of "zöld" there.
        if (status != "Rendben") {
          EXPECT_FALSE(dialog.note->text().contains("zöld")) << status.toStdString();
        }
        if (status == "Szűk feltétel") {
          EXPECT_TRUE(dialog.note->text().contains("„Szűk feltétel”"));
        }
        if (status == "Akadály") {
          EXPECT_TRUE(dialog.note->text().contains("„Akadály”"));
        }
        // A lesson without a room is placed without one: a warning, never a tight condition.
        if (table->item(line, 1)->text() == cards_without_room_title()) {
          EXPECT_EQ(status, "Figyelmeztetés");
        }
      }
    }
  }
}

// Warnings alone leave planning free: the badge says so in green.
TEST_F(PlanningTestDialogTest, AReportOfWarningsOnlyIsPlannable) {
  const PlanningTestReport report{.findings = {roomless_lessons()}};
  // Asked of the report itself, so the rule for stopping is checked apart from how the dialog
  // words it.
  EXPECT_FALSE(report.stops_at_gate());
  PlanningTestDialog dialog(report);
  EXPECT_EQ(dialog.status_badge->text(), "Tervezhető, figyelmeztetéssel");
  EXPECT_EQ(dialog.status_badge->property("level").toString(), "green");
  // The summary says 1 although the finding's detail speaks of 7 lessons: one finding is one
  // warning here.
  EXPECT_EQ(dialog.summary->text(),
            "Nem található bizonyított akadály és szűk feltétel; 1 figyelmeztetés a tervezést nem hátráltatja.");
}

// The explanation box shows the selected row's text whole, its "Mit lehet tenni?" advice to the
// last line, on a 1366 × 768 screen and at the dialog's smallest size.
TEST_F(PlanningTestDialogTest, TheWholeAdviceOfTheSelectedRowShowsAtEverySize) {
  // The tight finding comes first, so the dialog opens on "Osztályok" and the test has to switch
  // to "Termek" to select the row with the long advice.
  const PlanningTestReport report{.findings = {finding("Osztályok", PlanningTestLevel::Yellow, "Szűk"), roomless_lessons()}};
  for (const QSize size : {QSize(1080, 696), QSize(800, 540)}) {
    SCOPED_TRACE(size.width());
    PlanningTestDialog dialog(report, nullptr, {.allow_continue = true});
    dialog.resize(size);
    dialog.show();
    dialog.tabs->setCurrentIndex(5);
    // Lets the pending layout work finish; before that the scroll bar's range may still belong to
    // an earlier size.
    QCoreApplication::processEvents();
    // Both checks are fatal, because the measurement below means something only while the row with
    // the long advice is selected.
    ASSERT_NE(dialog.current_finding(), nullptr);
    ASSERT_EQ(dialog.current_finding()->title_hu, cards_without_room_title());
    EXPECT_TRUE(dialog.detail->toPlainText().contains("Mit lehet tenni?\n" + where_rooms_are_given_text()));
    // A maximum of 0 means there is nothing to scroll to, so the whole text fits into the box.
    EXPECT_EQ(dialog.detail->verticalScrollBar()->maximum(), 0) << "no line of the text is cut off";
  }
}

TEST_F(PlanningTestDialogTest, AYellowReportShowsTheWarningBadge) {
  // The title carries markup, and through finding() so do the detail and the guidance. That lets
  // one report test both the explanation box and the tooltip.
  PlanningTestReport report{.findings = {finding("Osztályok", PlanningTestLevel::Yellow, "<b>Szűk</b>", "class", "k1")}};
  PlanningTestDialog dialog(report);
  EXPECT_EQ(dialog.status_badge->property("level").toString(), "yellow");
  EXPECT_EQ(dialog.status_badge->text(), "Kevés a tervezési mozgástér");
  EXPECT_EQ(dialog.tabs->currentIndex(), 1);
  EXPECT_EQ(dialog.category_tables()[1]->item(0, 0)->foreground().color(), QColor(Qt::darkYellow));
  // A finding's text from the project shows as written.
  EXPECT_TRUE(dialog.detail->toPlainText().contains("<b>Szűk</b> részletei"));
  // Qt renders a tooltip that looks like markup as rich text, so the raw detail would lose its
  // tags; the expected value therefore goes through plain_tooltip.
  EXPECT_EQ(dialog.category_tables()[1]->item(0, 2)->toolTip(), plain_tooltip("<b>Szűk</b> részletei"));
}

TEST_F(PlanningTestDialogTest, EachBadgeShowsTheColoursOfItsOwnLevel) {
  // The colour drawn at the badge's left edge; the dialog is made in the same place each time,
  // the first one never painted, as when the page opens a dialog it does not show.
  const auto badge_colour = [](const PlanningTestReport& report, bool paint) {
    PlanningTestDialog dialog(report);
    // The dialog has still been built and destroyed by now, which is the effect the unpainted call
    // is made for.
    if (!paint) return QString();
    dialog.show();
    const QImage badge = dialog.status_badge->grab().toImage();
    // Three pixels in and halfway down lies on the badge's surface beside its text. QColor gives
    // the name in lower case, so it is raised to match the spelling of the colour tokens.
    return badge.pixelColor(3, badge.height() / 2).name(QColor::HexRgb).toUpper();
  };
  const PlanningTestReport yellow{.findings = {finding("Termek", PlanningTestLevel::Yellow, "Szűk")}};
  // The result is dropped on purpose; this is the never painted dialog that comes before the
  // others. The painted ones then change level each time, so a colour kept from an earlier badge
  // would differ from the expected one.
  badge_colour(PlanningTestReport{}, false);
  EXPECT_EQ(badge_colour(red_report(), true), QString(COLORS.danger_surface));
  EXPECT_EQ(badge_colour(yellow, true), QString(COLORS.warning_surface));
  EXPECT_EQ(badge_colour(PlanningTestReport{}, true), QString(COLORS.success_surface));
}

TEST_F(PlanningTestDialogTest, PicturesOfTheReadinessTestsOfDemonstrationSchools) {
  testing::BuiltDemoSchool tight(QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek"));
  ASSERT_TRUE(tight.session) << "the build writes demo-projects beside the program";
  const PlanningTestReport report = analyze_planning_test(tight.session->commands().project());
  ASSERT_EQ(report.level(), PlanningTestLevel::Yellow) << "the school's classes have little spare time";
  // The button's number comes from the real repair analysis of the same project, so the picture
  // shows a true count.
  const int repairs = static_cast<int>(analyze_planning_repairs(tight.session->commands().project()).actions.size());
  // Before a run a YELLOW report may be continued without confirmation.
  PlanningTestDialog before_run(report, nullptr, {.allow_continue = true, .repair_action_count = repairs});
  EXPECT_EQ(before_run.tabs->currentIndex(), 1);
  // The addresses are compared: current_finding() points into the report the dialog holds and
  // gives no copy, so the pointer must not outlive the dialog.
  EXPECT_EQ(before_run.current_finding(), &before_run.report().findings.front());
  EXPECT_TRUE(before_run.continue_button->isEnabled());
  // Whether the school's first finding has a target depends on the analysis, so the button is
  // compared with the finding and not with a fixed value.
  EXPECT_EQ(before_run.open_button->isEnabled(), !report.findings.front().target_id.isEmpty());
  before_run.show();
  testing::save_screenshot(before_run, QStringLiteral("planning_test_dialog_before_run"));

  // The page's test button runs the exact test too and shows the report read-only.
  testing::BuiltDemoSchool roomy(QStringLiteral("zorvek_demo_2_altalanos_es_gimnazium.zorvek"));
  ASSERT_TRUE(roomy.session);
  const PlanningTestReport detailed =
      analyze_planning_test(roomy.session->commands().project(), std::nullopt, {.include_exact_resource_test = true});
  PlanningTestDialog on_request(detailed);
  // Asking for the exact test does not settle that it was performed, so the note is compared with
  // the report's flag in both directions.
  EXPECT_EQ(on_request.note->text().startsWith("A részletes teszt"), detailed.exact_resource_test_performed);
  on_request.show();
  testing::save_screenshot(on_request, QStringLiteral("planning_test_dialog_detailed"));
}

}  // namespace
}  // namespace zorvek
