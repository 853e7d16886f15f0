/*
 * Checks which rows, texts and buttons a repair dialog builds from a report, and what its buttons
 * do. Most tests build a report by hand, open the dialog on the fixture's project and read its
 * public widgets, so expected texts follow from the ids put in. Selectable actions become tickable
 * rows that decide the apply button; the others are for review. The current row drives the detail
 * text and the navigation button. The last test feeds a demonstration school through the real
 * analysis and takes its expected values from the resulting report.
 */
#include "ui/planning/planning_repair_dialog.h"

#include "application/planning/readiness/planning_repair_analysis.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zorvek {
namespace {

using testing::CheckProject;

// Every text is built from the id, so an expected string such as "Ok a1" shows which action it
// came from. The kind follows selectable, which keeps the two fields consistent in every report
// built here.
PlanningRepairAction action(const QString& id, bool selectable, bool recommended = false) {
  return {.id = id,
          .code = id,
          .title_hu = "Cím " + id,
          .reason_hu = "Ok " + id,
          .change_hu = "Teendő " + id,
          .action_kind = selectable ? QStringLiteral("downgrade_rules") : QStringLiteral("review_profile"),
          .selectable = selectable,
          .recommended = recommended};
}

// A row's text may hold a line break: the second line carries the count of affected elements.
QStringList rows_of(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts.push_back(list.item(row)->text());
  return texts;
}

// Both conditions are needed: Qt gives a new list item the checkable flag by default, but a box is
// drawn only once the item also holds a check state.
bool has_tick_box(const QListWidgetItem& item) {
  return item.flags().testFlag(Qt::ItemIsUserCheckable) && item.data(Qt::CheckStateRole).isValid();
}

// Nine cards of class k1 in the check school; "c9" names a missing subject, teacher and class.
class PlanningRepairDialogTest : public ::testing::Test, public CheckProject {
 protected:
  PlanningRepairDialogTest() {
    testing::install_application_theme();
    add_group("g", "Fiúk");
    for (int index = 1; index <= 8; ++index) add_card(QStringLiteral("c%1").arg(index), {});
    // The next three changes each alter one part of a card's description: c2 shows its group's
    // name in place of the class, c3 reads as excluded from the timetable, and c4 as an afternoon
    // activity.
    project.lesson_cards.mutable_at("c2").group_id = "g";
    project.lesson_cards.mutable_at("c3").planning_enabled = false;
    project.lesson_cards.mutable_at("c4").counts_towards_class_daily_max = false;
    add_card("c9", {.teacher = "gone", .class_id = "gone", .subject = "gone"});
    add_rule("r1", "class_daily_max", {.classes = {"k1"}});
    add_rule("r2", "class_daily_max", {.classes = {"k1"}});
  }
};

// Without actions the summary names no counts, even though two cards are selected.
TEST_F(PlanningRepairDialogTest, AReportWithoutActionsOnlyCloses) {
  PlanningRepairDialog dialog({.selected_card_ids = {"c1", "c2"}}, nullptr, &project);
  EXPECT_EQ(dialog.windowTitle(), "Tervezés előtti ellenőrzés");
  EXPECT_EQ(dialog.summary->text(), "A kijelölt órákhoz nem találtunk előzetes beállítási problémát.");
  EXPECT_EQ(dialog.actions->count(), 0);
  EXPECT_EQ(dialog.detail->toPlainText(), "Válassz egy sort a részletes ok és a teendő megtekintéséhez.");
  EXPECT_EQ(dialog.close_button->text(), "Bezárás");
  // The apply button is not created at all here, so code using it must check for null; the
  // navigation button exists but is hidden.
  EXPECT_EQ(dialog.apply_button, nullptr);
  EXPECT_TRUE(dialog.navigation_button->isHidden());
}

TEST_F(PlanningRepairDialogTest, ReviewActionsHaveNoTickBoxAndNoApplyButton) {
  PlanningRepairReport report{.actions = {action("v1", false), action("v2", false)}, .selected_card_ids = {"c1"}};
  // One affected class gives v2 the second line "1 érintett elem"; v1 affects nothing and keeps a
  // single line.
  report.actions[1].class_ids = {"k1"};
  PlanningRepairDialog dialog(report, nullptr, &project);
  EXPECT_EQ(dialog.summary->text(),
            "0 alkalmazható javítás és 2 ellenőrzendő beállítás található a kijelölt 1 órakártyánál.");
  EXPECT_EQ(rows_of(*dialog.actions), (QStringList{"Ellenőrzendő: Cím v1", "Ellenőrzendő: Cím v2\n1 érintett elem"}));
  EXPECT_FALSE(has_tick_box(*dialog.actions->item(0)));
  EXPECT_FALSE(has_tick_box(*dialog.actions->item(1)));
  EXPECT_EQ(dialog.actions->item(0)->toolTip(), "Teendő v1");
  EXPECT_EQ(dialog.close_button->text(), "Bezárás");
  EXPECT_EQ(dialog.apply_button, nullptr);
  EXPECT_TRUE(dialog.selected_action_ids().isEmpty());
}

// The recommended flag sets the first tick: a1 starts ticked, a2 does not. The review action sits
// between them, so a2 is row 2 although it is the second selectable action.
TEST_F(PlanningRepairDialogTest, TheTickedActionsDecideTheApplyButton) {
  PlanningRepairReport report{.actions = {action("a1", true, true), action("v1", false), action("a2", true)}};
  PlanningRepairDialog dialog(report, nullptr, &project);
  EXPECT_EQ(dialog.close_button->text(), "Mégse");
  ASSERT_NE(dialog.apply_button, nullptr);
  EXPECT_EQ(dialog.apply_button->text(), "Kijelölt javítások alkalmazása");
  EXPECT_EQ(rows_of(*dialog.actions).first(), "Javítható: Cím a1");
  EXPECT_EQ(dialog.actions->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog.actions->item(2)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(dialog.apply_button->isEnabled());
  EXPECT_EQ(dialog.selected_action_ids(), QStringList{"a1"});

  dialog.actions->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(dialog.selected_action_ids(), (QStringList{"a1", "a2"}));
  // Unticking both leaves nothing to apply, which disables the button.
  dialog.actions->item(0)->setCheckState(Qt::Unchecked);
  dialog.actions->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(dialog.apply_button->isEnabled());

  // A tick has to come back before the click, because Qt ignores click() on a disabled button.
  dialog.actions->item(2)->setCheckState(Qt::Checked);
  dialog.show();
  dialog.apply_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The choice can still be read after the dialog has closed, which a caller needs once it sees
  // Accepted.
  EXPECT_EQ(dialog.selected_action_ids(), QStringList{"a2"});
}

TEST_F(PlanningRepairDialogTest, TheDetailDescribesSixCardsAndCountsTheRest) {
  PlanningRepairAction cards = action("a1", true);
  // Eight ids against a limit of six: "missing" matches no card, so it gets no line but still uses
  // up one of the six places. Five cards are described, and 8 - 6 = 2 are counted as the rest, c7
  // and c8.
  cards.card_ids = {"c1", "c2", "c3", "c4", "c9", "missing", "c7", "c8"};
  cards.rule_ids = {"r1", "r2"};
  PlanningRepairDialog dialog({.actions = {cards}}, nullptr, &project);
  // The row counts ids of all kinds, found or not: 8 cards + 2 rules = 10.
  EXPECT_EQ(dialog.actions->item(0)->text(), "Javítható: Cím a1\n10 érintett elem");
  EXPECT_EQ(dialog.detail->toPlainText(),
            "Miért jelzi?\nOk a1\n\nMit érdemes ellenőrizni?\nTeendő a1\n\n"
            "Érintett órakártyák:\n"
            "• Matematika — K1 — T1\n  rendes tanóra; Órarendben elhelyezendő\n"
            "• Matematika — Fiúk — T1\n  rendes tanóra; Órarendben elhelyezendő\n"
            "• Matematika — K1 — T1\n  rendes tanóra; Órarendből kizárva\n"
            "• Matematika — K1 — T1\n  délutáni vagy nem tanórai foglalkozás; Órarendben elhelyezendő\n"
            "• Ismeretlen tantárgy — Nincs osztály/csoport — Nincs tanár\n  rendes tanóra; Órarendben elhelyezendő\n"
            "• és további 2 órakártya\n"
            "Kapcsolati szabály: Szabály r1, Szabály r2");
}

// Names of cards and classes come from the project, so without one those sections are left out
// instead of showing bare ids.
TEST_F(PlanningRepairDialogTest, WithoutAProjectTheDetailHoldsOnlyTheReasonAndTheCheck) {
  PlanningRepairAction cards = action("a1", true);
  cards.card_ids = {"c1"};
  cards.class_ids = {"k1"};
  PlanningRepairDialog dialog({.actions = {cards}});
  EXPECT_EQ(dialog.detail->toPlainText(), "Miért jelzi?\nOk a1\n\nMit érdemes ellenőrizni?\nTeendő a1");
}

TEST_F(PlanningRepairDialogTest, NavigationLeadsToTheFirstRuleElseTheFirstClass) {
  PlanningRepairAction conflict = action("v1", false);
  // r2 stands first on purpose: navigation and detail follow the order of the action's list, not
  // the order of the ids. The class is there to show that a rule takes precedence.
  conflict.rule_ids = {"r2", "r1"};
  conflict.class_ids = {"k1"};
  PlanningRepairAction classes = action("v2", false);
  classes.class_ids = {"k1", "k2"};
  PlanningRepairAction plain = action("v3", false);
  PlanningRepairDialog dialog({.actions = {conflict, classes, plain}}, nullptr, &project);
  // No row has been chosen yet, so this also shows that the dialog opens with its first row
  // current.
  EXPECT_FALSE(dialog.navigation_button->isHidden());
  EXPECT_EQ(dialog.navigation_button->text(), "Kapcsolat szerkesztése");
  EXPECT_TRUE(dialog.detail->toPlainText().endsWith("Kapcsolati szabály: Szabály r2, Szabály r1\nÉrintett osztályok: K1"));
  dialog.actions->setCurrentRow(1);
  EXPECT_EQ(dialog.navigation_button->text(), "Osztályok megnyitása");
  dialog.actions->setCurrentRow(2);
  EXPECT_TRUE(dialog.navigation_button->isHidden());
  EXPECT_FALSE(dialog.navigation_button->isEnabled());

  std::vector<std::pair<QString, QString>> requested;
  // The slot runs inside click(), so its checks see the dialog as it is when the signal goes out:
  // already closed and not accepted. A listener can thus open another page without this dialog in
  // the way.
  QObject::connect(&dialog, &PlanningRepairDialog::navigationRequested, [&](const QString& kind, const QString& id) {
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    requested.emplace_back(kind, id);
  });
  dialog.show();
  // Row 2 left the button disabled, so a row with a target must be current before the click. The
  // first click closes the dialog, hence the second show().
  dialog.actions->setCurrentRow(0);
  dialog.navigation_button->click();
  dialog.show();
  dialog.actions->setCurrentRow(1);
  dialog.navigation_button->click();
  EXPECT_EQ(requested, (std::vector<std::pair<QString, QString>>{{"rule", "r2"}, {"class", "k1"}}));
}

TEST_F(PlanningRepairDialogTest, ItFitsTheScreenWithinItsBounds) {
  PlanningRepairDialog dialog({});
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // The screen less a margin, held between 760 and 960 wide and 500 and 620 high. On 1920 x 1080
  // that gives 960 x 620; on 800 x 600 the width 736 is raised to 760 and the height becomes 528.
  EXPECT_EQ(dialog.size(), QSize(std::max(760, std::min(960, available.width() - 64)),
                                 std::max(500, std::min(620, available.height() - 72))));
  EXPECT_EQ(dialog.minimumSize(), QSize(720, 480));
}

TEST(PlanningRepairDialogDemo, PictureOfTheRepairsProposedForADemonstrationSchool) {
  testing::install_application_theme();
  testing::BuiltDemoSchool demo(QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek"));
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  const ProjectAggregate& project = demo.session->commands().project();
  const PlanningRepairReport report = analyze_planning_repairs(project);
  // Has to stop the test when it fails, since front() below needs at least one action.
  ASSERT_FALSE(report.actions.isEmpty()) << "the school has afternoon cards in automatic planning";
  PlanningRepairDialog dialog(report, nullptr, &project);
  const PlanningRepairAction& first = report.actions.front();
  EXPECT_EQ(dialog.summary->text(),
            QStringLiteral("%1 alkalmazható javítás és %2 ellenőrzendő beállítás található a kijelölt %3 órakártyánál.")
                .arg(report.applicable_actions().size())
                .arg(report.review_actions().size())
                .arg(report.selected_card_ids.size()));
  EXPECT_TRUE(dialog.detail->toPlainText().startsWith("Miért jelzi?\n" + first.reason_hu));
  // The line about further cards appears only above the limit of six, so the check depends on what
  // the analysis found.
  if (first.card_ids.size() > 6) {
    EXPECT_TRUE(dialog.detail->toPlainText().contains(
        QStringLiteral("• és további %1 órakártya").arg(first.card_ids.size() - 6)));
  }
  dialog.show();
  testing::save_screenshot(dialog, QStringLiteral("planning_repair_dialog"));
}

}  // namespace
}  // namespace zorvek
