/*
 * Checks the saved mappings dialog by working its own widgets over a small project. The dialog
 * gets the fixture's project store itself, so what a test changes before opening shows in the
 * table, and what a button changes shows in the store. The usual path is to open the dialog,
 * select a row, press a button or set a filter, and then compare the table, the buttons and the
 * stored project. Unfiltered, the rows are im3, im2, im1 and im4, and the row numbers in the tests
 * rely on that order.
 */
#include "ui/import/saved_mappings_dialog.h"

#include "editing_session/saved_mappings_model.h"
#include "tests/support/live_project.h"
#include "tests/support/saved_mappings_project.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/wizard_bars.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

class SavedMappingsWindow : public ::testing::Test {
 protected:
  // Waits until the window is on screen, because several tests check `isVisible` on parts of it.
  // The caller owns the dialog, which is destroyed at the end of the test.
  std::unique_ptr<SavedMappingsDialog> open() {
    // With false as the last argument a delete click removes the mapping at once, which the delete
    // test relies on.
    auto dialog = std::make_unique<SavedMappingsDialog>(*fixture.projects, nullptr, false);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }
  // Makes the row current and selects it across all columns, as a click would. The number is the
  // row in the table as filtered at that moment, not a fixed mapping.
  static void select(SavedMappingsDialog& dialog, int row) {
    dialog.table->selectionModel()->setCurrentIndex(dialog.model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Gives an empty string when no row is selected, so a comparison fails instead of reading
  // through an empty result.
  static QString selected_id(const SavedMappingsDialog& dialog) {
    return dialog.selected() ? dialog.selected()->mapping_id : QString();
  }
  // Chooses by the stored data rather than by the shown text. A value that is not in the list
  // gives index -1, which clears the choice.
  static void choose(ComboField* combo, const QString& value) { combo->setCurrentIndex(combo->findData(value)); }

  // GoogleTest builds the test class anew for each test, so the changes of one test do not reach
  // the next.
  testing::SavedMappingsProject fixture;
};

TEST_F(SavedMappingsWindow, ProjectWithoutMappingsShowsTheEmptyNoticeAndDisablesEveryAction) {
  // Has to come before `open`, so that the dialog is built over a project that has no mappings.
  testing::live_project(*fixture.projects).import_mappings.clear();
  const auto dialog = open();
  EXPECT_EQ(dialog->model()->rowCount(), 0);
  EXPECT_TRUE(dialog->empty->isVisible());
  EXPECT_EQ(dialog->empty->text(), u"Nincs a szűrésnek megfelelő mentett összerendelés."_s);
  EXPECT_FALSE(dialog->open_target->isEnabled());
  EXPECT_FALSE(dialog->toggle_active->isEnabled());
  EXPECT_FALSE(dialog->delete_button->isEnabled());
  // With no row to describe, the button falls back to the text it has for an active mapping.
  EXPECT_EQ(dialog->toggle_active->text(), u"Inaktiválás"_s);
  EXPECT_EQ(dialog->contract->count(), 1);
}

TEST_F(SavedMappingsWindow, FirstRowIsSelectedAndTheButtonsFollowTheSelection) {
  const auto dialog = open();
  EXPECT_FALSE(dialog->empty->isVisible());
  EXPECT_EQ(selected_id(*dialog), u"im3"_s);  // inactive class mapping
  EXPECT_TRUE(dialog->open_target->isEnabled());
  // The text names what a click will do, not the present state: an inactive mapping offers to
  // reactivate, an active one to deactivate.
  EXPECT_EQ(dialog->toggle_active->text(), u"Újraaktiválás"_s);
  select(*dialog, 2);  // im1, active
  EXPECT_EQ(dialog->toggle_active->text(), u"Inaktiválás"_s);
  EXPECT_TRUE(dialog->delete_button->isEnabled());
}

TEST_F(SavedMappingsWindow, MappingWithoutItsTargetShowsMissingAndInvalidAndCannotBeOpened) {
  const auto dialog = open();
  select(*dialog, 1);
  ASSERT_EQ(selected_id(*dialog), u"im2"_s);
  // Column 2 shows the target's name and column 5 the status; both tell that the target is gone.
  EXPECT_EQ(dialog->model()->index(1, 2).data().toString(), u"Hiányzó cél"_s);
  EXPECT_EQ(dialog->model()->index(1, 5).data().toString(), u"Érvénytelen cél"_s);
  EXPECT_FALSE(dialog->open_target->isEnabled());
  EXPECT_TRUE(dialog->toggle_active->isEnabled());
  QSignalSpy opened(dialog.get(), &SavedMappingsDialog::openTargetRequested);
  // Clicking a disabled button does nothing in Qt, so neither the signal nor the closing of the
  // dialog may follow.
  dialog->open_target->click();
  EXPECT_EQ(opened.count(), 0);
  EXPECT_TRUE(dialog->isVisible());

  // The filter leaves a single row, and im2 is selected again although its row number went from 1
  // to 0.
  choose(dialog->status, u"invalid"_s);
  ASSERT_EQ(dialog->model()->rowCount(), 1);
  EXPECT_EQ(selected_id(*dialog), u"im2"_s);
}

TEST_F(SavedMappingsWindow, ReactivatingAMappingWhoseTargetIsGoneIsShownAndChangesNothing) {
  const auto dialog = open();
  select(*dialog, 1);
  // A copy, not a reference: it has to keep the state from before the click for the comparison
  // below.
  const ProjectAggregate before = fixture.projects->project();
  dialog->toggle_active->click();
  EXPECT_TRUE(dialog->failure->isVisible());
  EXPECT_EQ(dialog->failure->text(), u"A leképezés célpontja már nem található."_s);
  EXPECT_EQ(fixture.projects->project(), before);
  // A refused change must not mark the project as modified either.
  EXPECT_FALSE(fixture.projects->dirty());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(selected_id(*dialog), u"im2"_s);
  EXPECT_EQ(dialog->model()->rowCount(), 4);
  // The dialog stays usable: the next change goes through and clears the notice.
  select(*dialog, 2);
  dialog->toggle_active->click();
  EXPECT_FALSE(dialog->failure->isVisible());
  EXPECT_FALSE(fixture.projects->project().import_mappings.at(u"im1"_s).active);
}

TEST_F(SavedMappingsWindow, SearchMatchesTheTargetNameOnly) {
  const auto dialog = open();
  // Searching narrows the table at once, and the one row that is left becomes the selected one.
  dialog->search->setText(u"nagy"_s);
  ASSERT_EQ(dialog->model()->rowCount(), 1);
  EXPECT_EQ(selected_id(*dialog), u"im4"_s);
  dialog->search->setText(u"kreta_teachers"_s);
  EXPECT_EQ(dialog->model()->rowCount(), 0);
  EXPECT_TRUE(dialog->empty->isVisible());
  // No rows means no selection, so the actions on a mapping are switched off as well.
  EXPECT_FALSE(dialog->delete_button->isEnabled());
}

TEST_F(SavedMappingsWindow, TogglingTheThirdRowLeavesTheFirstRowSelected) {
  const auto dialog = open();
  select(*dialog, 2);
  ASSERT_EQ(selected_id(*dialog), u"im1"_s);
  dialog->toggle_active->click();
  EXPECT_FALSE(fixture.projects->project().import_mappings.at(u"im1"_s).active);
  EXPECT_TRUE(fixture.projects->dirty());
  // The selection goes back to the first row after a change instead of staying on im1. A second
  // click on the button would therefore act on im3.
  EXPECT_EQ(dialog->table->currentIndex().row(), 0);
  EXPECT_EQ(selected_id(*dialog), u"im3"_s);
  EXPECT_EQ(dialog->model()->index(2, 5).data().toString(), u"Inaktív"_s);
}

TEST_F(SavedMappingsWindow, DeletingWithoutPromptsRemovesOnlyTheMappingAndKeepsTheContractChoice) {
  const auto dialog = open();
  // The state before is copied while `after` below is a reference, so the two differ once the
  // mapping is deleted.
  const ProjectAggregate before = fixture.projects->project();
  select(*dialog, 0);  // im3, the only KRETA_MASTER_CLASSES mapping
  dialog->delete_button->click();
  const ProjectAggregate& after = fixture.projects->project();
  EXPECT_FALSE(after.import_mappings.contains(u"im3"_s));
  EXPECT_EQ(after.classes, before.classes);
  EXPECT_EQ(after.teachers, before.teachers);
  EXPECT_EQ(after.lesson_cards, before.lesson_cards);
  EXPECT_EQ(after.placements, before.placements);
  EXPECT_EQ(dialog->model()->rowCount(), 3);
  // With im3 gone the other rows move up by one, so im2 is now first and selected.
  EXPECT_EQ(selected_id(*dialog), u"im2"_s);

  // The contract is still offered although its last mapping has just been deleted. Choosing it
  // takes the table from 3 rows to none.
  choose(dialog->contract, u"KRETA_MASTER_CLASSES/1"_s);
  EXPECT_EQ(dialog->model()->rowCount(), 0);
  EXPECT_TRUE(dialog->empty->isVisible());
}

TEST_F(SavedMappingsWindow, OpeningATargetAsksForItAndAcceptsTheDialog) {
  const auto dialog = open();
  select(*dialog, 3);  // im4, teacher t2
  QSignalSpy opened(dialog.get(), &SavedMappingsDialog::openTargetRequested);
  dialog->open_target->click();
  // The dialog does not open the target itself. It sends the target's kind and id, and then closes
  // as accepted.
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).toString(), u"teacher"_s);
  EXPECT_EQ(opened.at(0).at(1).toString(), u"t2"_s);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SavedMappingsWindow, HeaderCloseRejectsAndBezarasAccepts) {
  const auto rejected = open();
  rejected->header->close_button->click();
  EXPECT_EQ(rejected->result(), QDialog::Rejected);
  // A new QDialog already has the result Rejected, so the check above would pass without any
  // click. This one shows that the dialog really closed.
  EXPECT_FALSE(rejected->isVisible());
  const auto accepted = open();
  accepted->close_button->click();
  EXPECT_EQ(accepted->result(), QDialog::Accepted);
}

TEST_F(SavedMappingsWindow, Picture) {
  // The theme is installed before the dialog is built, so that the picture shows the dialog with
  // it.
  testing::install_application_theme();
  const auto dialog = open();
  dialog->resize(1240, 700);
  // Lets the pending events run, so that the layout follows the new size before the picture is
  // taken.
  QTest::qWait(0);
  select(*dialog, 1);
  testing::save_screenshot(*dialog, u"saved_mappings_dialog"_s);
}

}  // namespace
}  // namespace zorvek
