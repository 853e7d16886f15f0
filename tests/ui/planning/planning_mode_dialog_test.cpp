/*
 * Drives the planning mode dialog through its public widgets and checks what it reports back: the
 * depth index, the scope key, the chosen ids and the unplaced-only box. Most tests take the same
 * ten scope kinds, change a few options, build the dialog and then switch kinds or select rows as
 * a user would. The expected Hungarian texts and the enabled state of the start button show
 * whether the choice is valid at that moment. The last test uses a real demonstration school and
 * saves two pictures.
 */
#include "ui/planning/planning_mode_dialog.h"

#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_style.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The page's ten scope kinds, with classes, teachers and days to choose from.
PlanningModeDialogOptions page_options() {
  const QStringList keys{"view", "selected", "profile", "classes", "groups", "teachers", "rooms", "sites", "days", "project"};
  PlanningModeDialogOptions options{.action_label = QStringLiteral("Tervezés indítása")};
  for (const QString& key : keys) options.scope_options.push_back({.label = "Kör " + key, .value = key});
  options.scope_entities_by_key.insert("classes", {{.label = "5.A", .value = "k5a"},
                                                   {.label = "5.B", .value = "k5b"},
                                                   {.label = "6.A", .value = "k6a"}});
  options.scope_entities_by_key.insert("teachers", {{.label = "Kiss Anna", .value = "t1"}, {.label = "Nagy Béla", .value = "t2"}});
  options.scope_entities_by_key.insert("days", {{.label = "Hétfő", .value = "d1"}});
  options.scope_entities_by_key.insert("groups", {});
  return options;
}

// Goes through the selector's index, so the dialog reacts as it does to a user's choice. The key
// has to be one of the offered kinds: findData gives -1 for an unknown one, which would leave no
// kind chosen.
void choose_kind(PlanningModeDialog& dialog, const QString& key) {
  dialog.scope_selector->setCurrentIndex(dialog.scope_selector->findData(key));
}

// Finds rows that the filter has hidden as well, which the filter test relies on. A label without
// a match gives a null pointer, and the callers use the result unchecked, so the label must belong
// to the kind shown.
QListWidgetItem* row_labelled(PlanningModeDialog& dialog, const QString& label) {
  return dialog.entities->findItems(label, Qt::MatchExactly).value(0);
}

class PlanningModeDialogTest : public ::testing::Test {
 protected:
  // The fixture is constructed before each test body, so the theme is in place before any dialog
  // is built.
  PlanningModeDialogTest() { testing::install_application_theme(); }
};

TEST_F(PlanningModeDialogTest, OpensOnTheRecommendedDepthWhateverIndexItIsGiven) {
  // 1 is the recommended depth itself, while 7 and -1 lie outside the options and must end up on 1
  // too. The 3 further down is a valid index and has to survive, which shows that the fallback
  // does not swallow good values.
  for (const int index : {1, 7, -1}) {
    PlanningModeDialog dialog({.current_index = index});
    EXPECT_EQ(dialog.depth_selector->currentText(), "Normál – ajánlott");
    EXPECT_EQ(dialog.depth_description->text(), PLANNING_MODE_OPTIONS[1].description.toString());
    EXPECT_EQ(dialog.selected_index(), 1);
  }
  PlanningModeDialog dialog({.current_index = 3});
  EXPECT_EQ(dialog.selected_index(), 3);
  // The description has to follow the selector while the dialog is in use, not just when it opens.
  dialog.depth_selector->setCurrentIndex(0);
  EXPECT_EQ(dialog.depth_description->text(), PLANNING_MODE_OPTIONS[0].description.toString());
  EXPECT_EQ(dialog.windowTitle(), "Tervezés indítása");
  EXPECT_EQ(dialog.start_button->text(), "Terv készítése");
}

TEST_F(PlanningModeDialogTest, WithoutOptionsItOffersTheCurrentViewAlone) {
  PlanningModeDialog dialog;
  ASSERT_EQ(dialog.scope_selector->count(), 1);
  EXPECT_EQ(dialog.scope_selector->currentText(), "Aktuális órarendi nézet");
  // isHidden() is used because the dialog has not been shown yet: isVisible() would be false for
  // every child and could not tell a hidden widget from one that is merely waiting for its window.
  EXPECT_TRUE(dialog.entities->isHidden());
  EXPECT_TRUE(dialog.search_field->isHidden());
  EXPECT_TRUE(dialog.selection_hint->isHidden());
  EXPECT_TRUE(dialog.start_button->isEnabled());
  EXPECT_EQ(dialog.selected_scope_key(), "view");
  EXPECT_TRUE(dialog.selected_scope_ids().isEmpty());
  EXPECT_TRUE(dialog.unplaced_only_selected());
  EXPECT_TRUE(dialog.regeneration_summary->isHidden());
  dialog.show();
  EXPECT_GE(dialog.width(), 560);
}

TEST_F(PlanningModeDialogTest, FixedScopesTurnTheUnplacedOnlyChoiceOff) {
  PlanningModeDialog dialog(page_options());
  EXPECT_TRUE(dialog.unplaced_only->isEnabled());
  choose_kind(dialog, "days");
  EXPECT_FALSE(dialog.unplaced_only->isChecked());
  EXPECT_FALSE(dialog.unplaced_only->isEnabled());
  choose_kind(dialog, "classes");
  EXPECT_TRUE(dialog.unplaced_only->isEnabled());
  // Leaving the fixed scope gives the box back but not its tick, so the user has to choose
  // unplaced-only again.
  EXPECT_FALSE(dialog.unplaced_only->isChecked());
  // Ticked once more so that the next switch has something to clear; otherwise the check after
  // "selected" would pass on the old state.
  dialog.unplaced_only->setChecked(true);
  choose_kind(dialog, "selected");
  EXPECT_FALSE(dialog.unplaced_only->isChecked());
  EXPECT_FALSE(dialog.unplaced_only->isEnabled());
}

TEST_F(PlanningModeDialogTest, ALockedScopeKeepsTheKindAndTheBoxDisabled) {
  PlanningModeDialogOptions options = page_options();
  options.initial_scope_key = "project";
  options.unplaced_only = false;
  options.scope_locked = true;
  options.regeneration_summary = "<b>Minden nem zárolt óra</b> új helyet kaphat.";
  PlanningModeDialog dialog(options);
  EXPECT_EQ(dialog.selected_scope_key(), "project");
  EXPECT_FALSE(dialog.scope_selector->isEnabled());
  EXPECT_FALSE(dialog.unplaced_only->isEnabled());
  // A disabled combo box still accepts an index set from code. Choosing "classes" normally enables
  // the box, so this shows that the lock outweighs the rule of the kind.
  choose_kind(dialog, "classes");
  EXPECT_FALSE(dialog.unplaced_only->isEnabled());
  EXPECT_FALSE(dialog.regeneration_summary->isHidden());
  // The summary set above contains bold tags. As plain text they appear as typed and are not
  // rendered.
  EXPECT_EQ(dialog.regeneration_summary->textFormat(), Qt::PlainText);
}

TEST_F(PlanningModeDialogTest, DeselectingEveryRowAsksForOne) {
  PlanningModeDialogOptions options = page_options();
  options.initial_scope_key = "classes";
  options.initial_selected_ids = {"k5b"};
  PlanningModeDialog dialog(options);
  EXPECT_EQ(dialog.selection_hint->text(), "1 elem kijelölve. Több elem is kijelölhető.");
  EXPECT_TRUE(dialog.start_button->isEnabled());
  // "5.B" was the one selected row, so the count drops from 1 to 0; the hint changes and the start
  // button is disabled in the same step.
  row_labelled(dialog, "5.B")->setSelected(false);
  EXPECT_EQ(dialog.selection_hint->text(), "Válassz legalább egy elemet a folytatáshoz.");
  EXPECT_FALSE(dialog.start_button->isEnabled());
  // Return cannot accept an invalid choice either.
  dialog.show();
  // Called directly because a disabled button stops only clicks. The dialog has to make its own
  // check in accept(), and staying visible proves that it refused.
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  row_labelled(dialog, "6.A")->setSelected(true);
  dialog.start_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selected_scope_ids(), QStringList{"k6a"});
}

TEST_F(PlanningModeDialogTest, EachKindRemembersItsSelection) {
  PlanningModeDialog dialog(page_options());
  choose_kind(dialog, "classes");
  EXPECT_TRUE(dialog.selected_scope_ids().isEmpty());
  EXPECT_FALSE(dialog.start_button->isEnabled());
  // Selected from the bottom up on purpose: the ids are expected back in row order, k5a before
  // k6a, whatever the order of selection.
  row_labelled(dialog, "6.A")->setSelected(true);
  row_labelled(dialog, "5.A")->setSelected(true);
  EXPECT_EQ(dialog.selection_hint->text(), "2 elem kijelölve. Több elem is kijelölhető.");
  choose_kind(dialog, "teachers");
  EXPECT_TRUE(dialog.selected_scope_ids().isEmpty());
  row_labelled(dialog, "Nagy Béla")->setSelected(true);
  choose_kind(dialog, "classes");
  EXPECT_EQ(dialog.selected_scope_ids(), (QStringList{"k5a", "k6a"}));
  choose_kind(dialog, "teachers");
  EXPECT_EQ(dialog.selected_scope_ids(), QStringList{"t2"});
  // A kind whose list is empty needs no choice.
  choose_kind(dialog, "groups");
  EXPECT_TRUE(dialog.entities->isHidden());
  EXPECT_TRUE(dialog.start_button->isEnabled());
  EXPECT_TRUE(dialog.selected_scope_ids().isEmpty());
}

TEST_F(PlanningModeDialogTest, AnInitialKindThatIsNotOfferedOpensOnTheFirstKind) {
  PlanningModeDialogOptions options = page_options();
  options.scope_options.removeAt(0);  // "view"
  // "k5a" is a class, but the dialog opens on "selected". The initial ids belong to the initial
  // kind, so they must not turn up later when "classes" is chosen.
  options.initial_selected_ids = {"k5a"};
  PlanningModeDialog dialog(options);
  EXPECT_EQ(dialog.selected_scope_key(), "selected");
  choose_kind(dialog, "classes");
  EXPECT_TRUE(dialog.selected_scope_ids().isEmpty());
}

TEST_F(PlanningModeDialogTest, TheFilterHidesRowsButKeepsTheirSelection) {
  PlanningModeDialogOptions options = page_options();
  options.initial_scope_key = "classes";
  options.initial_selected_ids = {"k6a"};
  PlanningModeDialog dialog(options);
  // The spaces and the small letter check that the filter trims its text and ignores case: "  5.a
  // " still finds "5.A".
  dialog.search_field->setText("  5.a ");
  EXPECT_FALSE(row_labelled(dialog, "5.A")->isHidden());
  EXPECT_TRUE(row_labelled(dialog, "5.B")->isHidden());
  EXPECT_TRUE(row_labelled(dialog, "6.A")->isHidden());
  // "6.A" is hidden at this point, yet it still counts as selected, so the filter must change
  // visibility alone and leave the selection as it is.
  EXPECT_EQ(dialog.selected_scope_ids(), QStringList{"k6a"});
  EXPECT_EQ(dialog.selection_hint->text(), "1 elem kijelölve. Több elem is kijelölhető.");
  // A change of kind shows every row of the new kind until the search is edited again.
  choose_kind(dialog, "teachers");
  EXPECT_FALSE(row_labelled(dialog, "Kiss Anna")->isHidden());
  dialog.search_field->setText("");
  choose_kind(dialog, "classes");
  EXPECT_FALSE(row_labelled(dialog, "6.A")->isHidden());
}

TEST_F(PlanningModeDialogTest, ThePointerShowsTheHandOnlyOverARowItCanSelect) {
  PlanningModeDialogOptions options = page_options();
  options.initial_scope_key = "classes";
  PlanningModeDialog dialog(options);
  QListWidgetItem* disabled = row_labelled(dialog, "6.A");
  disabled->setFlags(disabled->flags() & ~Qt::ItemIsEnabled);
  dialog.show();
  // The row rectangles and the mouse moves below need a window that is really on screen and laid
  // out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QWidget* viewport = dialog.entities->viewport();
  // Moves the pointer, lets the events run, then reads both signs of a hover: the cursor shape and
  // the property on the list. The two must change together.
  const auto hover = [&](const QPoint& point) {
    QTest::mouseMove(viewport, point);
    QCoreApplication::processEvents();
    return std::pair{viewport->cursor().shape(), dialog.entities->property("interactiveRowHovered").toBool()};
  };
  EXPECT_EQ(hover(dialog.entities->visualItemRect(row_labelled(dialog, "5.A")).center()),
            std::pair(Qt::PointingHandCursor, true));
  // The pointer goes from an enabled row to the disabled one, to another enabled row and then to
  // the blank area, so both switching the hand on and switching it off are exercised.
  EXPECT_EQ(hover(dialog.entities->visualItemRect(disabled).center()), std::pair(Qt::ArrowCursor, false));
  EXPECT_EQ(hover(dialog.entities->visualItemRect(row_labelled(dialog, "5.B")).center()),
            std::pair(Qt::PointingHandCursor, true));
  // Three pixels above the lower edge of the viewport lies below the last of the three short rows,
  // where no item is hit.
  EXPECT_EQ(hover({5, viewport->height() - 3}), std::pair(Qt::ArrowCursor, false));
}

TEST_F(PlanningModeDialogTest, PicturesOverTheClassesAndTeachersOfADemonstrationSchool) {
  testing::BuiltDemoSchool demo(QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek"));
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  const ProjectAggregate& project = demo.session->commands().project();
  PlanningModeDialogOptions options = page_options();
  options.scope_entities_by_key.clear();
  for (const auto& [id, school_class] : project.classes) {
    options.scope_entities_by_key["classes"].push_back({.label = school_class.name, .value = id});
  }
  for (const auto& [id, teacher] : project.teachers) {
    options.scope_entities_by_key["teachers"].push_back({.label = teacher.name, .value = id});
  }
  options.initial_scope_key = "classes";
  // Picks the second class, so the picture shows a selection away from the first row. value(1)
  // gives a default entry when there are fewer than two classes, and the count check below catches
  // that case.
  options.initial_selected_ids = {options.scope_entities_by_key["classes"].value(1).value};
  // As a child of the planning page the dialog also takes the page's rules, such as the hint's.
  QWidget page;
  page.setObjectName(QStringLiteral("AutomaticPlanningWorkspace"));
  apply_local_style(page);
  PlanningModeDialog dialog(options, &page);
  ASSERT_GT(dialog.entities->count(), 1);
  EXPECT_EQ(dialog.selection_hint->text(), "1 elem kijelölve. Több elem is kijelölhető.");
  dialog.show();
  QCoreApplication::processEvents();
  testing::save_screenshot(dialog, QStringLiteral("planning_mode_dialog"));

  // The same kinds with the scope locked to the whole project, which gives a picture of the
  // disabled controls and the summary text.
  PlanningModeDialog regeneration({.action_label = QStringLiteral("Teljes újragenerálás indítása"),
                                   .scope_options = options.scope_options,
                                   .initial_scope_key = QStringLiteral("project"),
                                   .unplaced_only = false,
                                   .scope_locked = true,
                                   .regeneration_summary = QStringLiteral(
                                       "A teljes újragenerálás %1 nem zárolt órát tervez újra; a zárolt órák a "
                                       "helyükön maradnak.")
                                                               .arg(project.lesson_cards.size())},
                                  &page);
  regeneration.show();
  QCoreApplication::processEvents();
  testing::save_screenshot(regeneration, QStringLiteral("planning_mode_dialog_full_regeneration"));
}

}  // namespace
}  // namespace zorvek
