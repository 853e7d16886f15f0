// The class review of a groups import: suggestion cards, phases, the manual editor, bulk
// apply, skip and refusals.
#include "ui/import/group_class_review.h"

#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/ui/import/group_class_review_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/group_class_review_rows.h"
#include "ui/import/group_decision_editor.h"
#include "ui/import/group_review_counts.h"
#include "ui/import/group_source_class_selector.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/segmented_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Two groups of 9.a, one of 9.a and 9.b, and two without a class in their names.
const QStringList NAMES{"9.a angol 1", "9.a angol 2", "9.A/B német", "Szakkör", "Kórus"};

// Searches the whole widget tree, hidden labels included, so a test can read the texts of a phase
// that is not on display. An unknown object name gives an empty list.
QStringList texts_of(const QWidget& root, const QString& object_name) {
  QStringList texts;
  for (const QLabel* found : root.findChildren<QLabel*>(object_name)) texts.append(found->text());
  return texts;
}

// Replaces the selection through the selection model, without mouse events, so the table's own
// click handling plays no part here.
void select_rows(QTableWidget& table, const QList<int>& rows) {
  table.clearSelection();
  for (const int row : rows) {
    // Select adds to what is already selected, and Rows widens the index in column 0 to the whole
    // row. With ClearAndSelect only the last row of the list would stay selected.
    table.selectionModel()->select(table.model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

// Names 0 to 2 carry a class marker and become suggestions. Names 3 and 4 carry none and become
// manual work, which is not counted as a true error.
TEST(GroupClassReviewRows, SplitTheRowsIntoSuggestionManualAndErrorSets) {
  GroupReviewSchool school(NAMES);
  const ImportReviewSession& session = *school.session;
  QStringList eligible = eligible_suggestion_rows(session);  // in suggestion order
  // Sorting as text is enough to restore the sheet order here, because the row numbers 2 to 4 have
  // one digit each.
  eligible.sort();
  EXPECT_EQ(eligible, QStringList({group_row(0), group_row(1), group_row(2)}));
  EXPECT_EQ(bulk_repairable_count(session), 3);
  EXPECT_EQ(manual_rows(session), QStringList({group_row(3), group_row(4)}));
  EXPECT_TRUE(true_error_rows(session).isEmpty());
  EXPECT_EQ(suggested_class_ids_for_row(session, group_row(2)), QStringList({school.class_9a, school.class_9b}));
  EXPECT_TRUE(suggested_class_ids_for_row(session, group_row(3)).isEmpty());
  EXPECT_EQ(group_source_name(session, group_row(0)), "9.a angol 1");
  // Ids that the project does not know are left out of the summary. When no known class remains,
  // the fixed text asking for an individual choice takes its place.
  EXPECT_EQ(group_class_summary({school.class_9a, "missing", school.class_9b}, school.project), "9.a + 9.b");
  EXPECT_EQ(group_class_summary({"missing"}, school.project), "Egyedi kiválasztás szükséges");

  const auto cards = group_suggestion_cards(session, school.project);
  ASSERT_EQ(cards.size(), 2u);
  // Picks the card by its number of classes, so the checks on its content do not depend on the
  // order of the cards.
  const auto& single = cards[0].class_ids.size() == 1 ? cards[0] : cards[1];
  EXPECT_EQ(single.id, school.class_9a);
  EXPECT_EQ(single.class_summary, "9.a");
  EXPECT_EQ(single.group_names, QStringList({"9.a angol 1", "9.a angol 2"}));
  // Lists compare element by element and a prefix is the smaller one, so the card of 9.a alone
  // comes before the card of 9.a and 9.b.
  EXPECT_LT(cards[0].class_ids, cards[1].class_ids);
}

// The five processed rows divide into 3 repairable, 2 manual and 0 errors. The three repairable
// ones need only two cards, since both English groups belong to 9.a alone.
TEST(GroupClassReview, OpensInTheAutomaticPhaseWithEveryCardTickedAndTheCounts) {
  GroupReviewSchool school(NAMES);
  GroupClassReview review(*school.session, school.project);
  EXPECT_EQ(review.phase(), "automatic");
  EXPECT_EQ(review.phase_stack->currentIndex(), 0);
  // The review is never shown in this test, so isVisible() would be false for every child.
  // isHidden() tells whether the widget itself was hidden, which is what the phase controls.
  EXPECT_FALSE(review.summary->isHidden());
  EXPECT_TRUE(review.phase_success->isHidden());
  EXPECT_EQ(review.summary->processed_count->text(), "5");
  EXPECT_EQ(review.summary->repairable_count->text(), "3");
  EXPECT_EQ(review.summary->manual_count->text(), "2");
  EXPECT_EQ(review.summary->error_count->text(), "0");
  EXPECT_EQ(review.phase_tabs->button("automatic")->text(), "Automatikus javaslatok  3");
  EXPECT_EQ(review.phase_tabs->button("manual")->text(), "Kézi javítás  2");
  // The accessible name gives the number together with its unit, while the visible text has only
  // the bare number after the label.
  EXPECT_EQ(review.phase_tabs->button("manual")->accessibleName(), "Kézi javítás, 2 csoport");
  EXPECT_EQ(texts_of(review, "GroupSuggestionOverviewTitle"),
            QStringList({"3 csoporthoz találtunk egyértelmű osztálykapcsolatot."}));
  ASSERT_EQ(review.suggestion_checkboxes.size(), 2);
  for (const QCheckBox* box : review.suggestion_checkboxes) EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(review.selection_count->text(), "2 javaslatcsoport · 3 csoport");
  EXPECT_TRUE(review.accept_selected->isEnabled());
  EXPECT_EQ(review.manual_progress->text(), "0 / 2 kézi döntés elkészült");
  // Open suggestions and open manual rows both still wait here, so the import may not go on.
  EXPECT_FALSE(review.can_continue());
}

TEST(GroupClassReview, UntickingEveryCardDisablesTheAcceptButton) {
  GroupReviewSchool school(NAMES);
  GroupClassReview review(*school.session, school.project);
  for (QCheckBox* box : review.suggestion_checkboxes) box->setChecked(false);
  EXPECT_EQ(review.selection_count->text(), "0 javaslatcsoport · 0 csoport");
  EXPECT_FALSE(review.accept_selected->isEnabled());
  // The spy starts after the unticking, so it counts only what the approval below causes.
  QSignalSpy changed(&review, &GroupClassReview::reviewChanged);
  // Called directly because a disabled button ignores clicks. The method has to cope with an empty
  // selection by itself: no signal, and all three suggestions stay open.
  review.approve_selected_suggestions();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(bulk_repairable_count(*school.session), 3);
}

// Works through the two cards one at a time. Approving 9.a settles two of the three groups and
// leaves the phase alone; approving 9.a + 9.b settles the last one, and only then does the review
// move on.
TEST(GroupClassReview, ApprovingTheLastSuggestionCardSwitchesToTheManualPhase) {
  GroupReviewSchool school(NAMES);
  GroupClassReview review(*school.session, school.project);
  QSignalSpy changed(&review, &GroupClassReview::reviewChanged);
  // First only the 9.a card: one card is left, so the review stays automatic.
  review.suggestion_checkboxes.value(school.class_9a + "|" + school.class_9b)->setChecked(false);
  // Only the ticked card is written to the session, and reviewChanged comes once for the whole
  // approval, although it decides two groups.
  review.accept_selected->click();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(review.phase(), "automatic");
  EXPECT_EQ(school.session->decision_for(group_row(0))->source_class_ids, QStringList({school.class_9a}));
  // The first 2 counts the groups just approved, the second the rows without any suggestion. The
  // group on the card that is still open appears in neither.
  EXPECT_EQ(review.phase_success->text(),
            "✓ 2 csoport osztálykapcsolata jóváhagyva. 2 csoporthoz szükséges kézi döntés. 0 valódi hiba.");
  ASSERT_EQ(review.suggestion_checkboxes.size(), 1);
  EXPECT_EQ(review.summary->repairable_count->text(), "1");

  // A rebuild after every card was unticked ticks them all again.
  review.suggestion_checkboxes.begin().value()->setChecked(false);
  review.refresh();
  // The box is looked up again and not kept in a variable across refresh(), because the rebuild
  // creates the cards anew.
  EXPECT_TRUE(review.suggestion_checkboxes.begin().value()->isChecked());

  // This click works only because the rebuild ticked the last card again; with nothing ticked it
  // would approve nothing.
  review.accept_selected->click();
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(review.phase(), "manual");
  // The stack follows the phase: page 0 is the automatic one, page 1 the manual one.
  EXPECT_EQ(review.phase_stack->currentIndex(), 1);
  EXPECT_TRUE(review.summary->isHidden());
  EXPECT_FALSE(review.phase_success->isHidden());
  EXPECT_EQ(school.session->decision_for(group_row(2))->source_class_ids,
            QStringList({school.class_9a, school.class_9b}));
  // Approved groups do not show up in the manual list. It holds just the two rows without classes,
  // and the first of them becomes current without a click.
  EXPECT_EQ(review.listed_row_ids(), QStringList({group_row(3), group_row(4)}));
  EXPECT_EQ(review.current_row_id(), group_row(3));
  EXPECT_EQ(texts_of(review, "GroupSuggestionOverviewTitle"), QStringList({"Nincs elfogadásra váró automatikus javaslat."}));
  // The pointer is null when the overview offers no way on to manual work, so it has to be checked
  // before it is used.
  ASSERT_NE(review.to_manual, nullptr);
  EXPECT_EQ(review.to_manual->text(), "Tovább a kézi javításhoz  (2)");
}

// The message belongs to the manual phase. Going back to the automatic phase hides it, and each
// entry writes it afresh from the current counts.
TEST(GroupClassReview, EnteringTheManualPhaseFirstWritesTheRemainingWork) {
  GroupReviewSchool school(NAMES);
  GroupClassReview review(*school.session, school.project);
  review.phase_tabs->button("manual")->click();
  EXPECT_EQ(review.phase(), "manual");
  // Nothing was approved yet, so the message lacks the "✓" part that follows an approval and
  // begins with the remaining work.
  EXPECT_EQ(review.phase_success->text(), "2 csoporthoz szükséges kézi döntés. 0 valódi hiba.");
  EXPECT_EQ(review.list_count->text(), "2 sor");
  EXPECT_EQ(review.selected_name->text(), "Szakkör");
  EXPECT_EQ(review.selected_context->text(),
            "Nem található egyértelmű osztályjelölés a csoport nevében. Válaszd ki, mely osztályok tanulói tartoznak "
            "a csoporthoz.");
  // "Szakkör" names no class, so the selector has no suggestion to offer and hides the button for
  // it.
  EXPECT_TRUE(review.editor->class_selector->apply_suggested->isHidden());
  review.phase_tabs->button("automatic")->click();
  EXPECT_TRUE(review.phase_success->isHidden());
  review.phase_tabs->button("manual")->click();
  EXPECT_EQ(review.phase_success->text(), "2 csoporthoz szükséges kézi döntés. 0 valódi hiba.");
}

// Table rows and name indexes differ in this test: the manual list shows names 3 and 4 as its rows
// 0 and 1.
TEST(GroupClassReview, InBulkModeOneRowIsNotEnoughAndTwoRowsShareTheClasses) {
  GroupReviewSchool school(NAMES);
  GroupClassReview review(*school.session, school.project);
  review.set_phase("manual");
  // Outside bulk mode the editor offers only the actions for a single row; the bulk button and
  // those actions take turns.
  EXPECT_TRUE(review.editor->bulk_apply->isHidden());
  review.bulk_mode->click();
  EXPECT_FALSE(review.bulk_hint->isHidden());
  EXPECT_TRUE(review.editor_actions->isHidden());
  // One selected row already brings up the bulk button, but it stays disabled and its text says
  // what is still needed.
  select_rows(*review.table, {0});
  EXPECT_FALSE(review.editor->bulk_apply->isHidden());
  EXPECT_FALSE(review.editor->bulk_apply->isEnabled());
  EXPECT_EQ(review.editor->bulk_apply->text(), "Jelölj ki legalább 2 csoportot");
  EXPECT_EQ(review.selected_name->text(), "Több csoport közös beállítása");

  // In bulk mode a plain click adds a row to the selection.
  review.resize(1100, 700);
  // The widget must be shown and large enough before the clicks, since visualRect() and the
  // delivery of mouse events rely on a finished layout with row 1 inside the viewport.
  review.show();
  const auto click_row = [&](int row) {
    // Item views take mouse events on their viewport, and visualRect() is in viewport coordinates,
    // so the centre of the row can be used as it is.
    QTest::mouseClick(review.table->viewport(), Qt::LeftButton, {},
                      review.table->visualRect(review.table->model()->index(row, 0)).center());
  };
  // Row 0 is still selected from above, so this click makes two.
  click_row(1);
  EXPECT_TRUE(review.editor->bulk_apply->isEnabled());
  EXPECT_EQ(review.editor->bulk_apply->text(), "Mentés a kijelölt 2 csoporthoz");
  // A second click on the same row takes it out again. One row is left and the button goes back to
  // disabled.
  click_row(1);
  EXPECT_FALSE(review.editor->bulk_apply->isEnabled());
  click_row(1);
  EXPECT_EQ(review.selected_name->text(), "2 csoport közös beállítása");
  review.editor->class_selector->set_selected_ids({school.class_10a});
  // One bulk save reports one change, however many groups it writes.
  QSignalSpy changed(&review, &GroupClassReview::reviewChanged);
  review.editor->bulk_apply->click();
  EXPECT_EQ(changed.count(), 1);
  // The indexes count the names in the sheet, so 3 and 4 are the two rows that were selected in
  // the table as 0 and 1.
  for (const int row : {3, 4}) {
    EXPECT_EQ(school.session->decision_for(group_row(row))->source_class_ids, QStringList({school.class_10a}));
  }
  // Rows with a finished decision leave the list. With both gone, the empty label takes over and
  // says that the import can go on.
  EXPECT_TRUE(review.listed_row_ids().isEmpty());
  EXPECT_FALSE(review.empty_label->isHidden());
  EXPECT_EQ(review.empty_label->text(),
            "Minden kézi döntés elkészült. Folytathatod az import változásainak áttekintésével.");
  EXPECT_EQ(review.manual_progress->text(), "2 / 2 kézi döntés elkészült");

  // The same button switches bulk mode off again and brings back the actions for a single row.
  review.bulk_mode->click();
  EXPECT_TRUE(review.editor->bulk_apply->isHidden());
  EXPECT_FALSE(review.editor_actions->isHidden());
}

// Skipping is a decision like any other: it is stored in the session, counts as progress and
// removes the row from the list. The review then moves on to the next row by itself.
TEST(GroupClassReview, SkippingTakesTheGroupOutOfTheImportAndBringsTheNextOne) {
  GroupReviewSchool school(NAMES);
  GroupClassReview review(*school.session, school.project);
  review.set_phase("manual");
  ASSERT_EQ(review.current_row_id(), group_row(3));
  QSignalSpy changed(&review, &GroupClassReview::reviewChanged);
  review.skip_button->click();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(school.session->decision_for(group_row(3))->action, ImportAction::Skip);
  // The decision holds what was chosen and the row plan what the session makes of it, so both are
  // checked.
  EXPECT_EQ(school.session->row_plan_for(group_row(3))->status, ReviewRowStatus::Skipped);
  EXPECT_EQ(review.listed_row_ids(), QStringList({group_row(4)}));
  EXPECT_EQ(review.current_row_id(), group_row(4));
  EXPECT_EQ(review.selected_name->text(), "Kórus");
  // The total stays at 2 although the list has shrunk to one row. Progress is measured against all
  // manual rows, not against those still listed.
  EXPECT_EQ(review.manual_progress->text(), "1 / 2 kézi döntés elkészült");
  EXPECT_EQ(review.manual_progress->accessibleDescription(), "1 kézi döntés elkészült, 1 van hátra.");

  // Saving the last one with its classes leaves nothing to review.
  review.editor->class_selector->set_selected_ids({school.class_9b});
  review.save_button->click();
  EXPECT_EQ(school.session->decision_for(group_row(4))->source_class_ids, QStringList({school.class_9b}));
  EXPECT_EQ(review.manual_progress->text(), "2 / 2 kézi döntés elkészült");
  EXPECT_TRUE(review.listed_row_ids().isEmpty());
  EXPECT_EQ(review.phase_tabs->button("manual")->text(), "Kézi javítás  0");
}

// Each refusal must come as one requestFailed, leave the session unchanged and keep the rows and
// the editor ready for another try.
TEST(GroupClassReview, RefusalsAreReportedAndTheReviewStaysUsable) {
  GroupReviewSchool school(NAMES);
  GroupClassReview review(*school.session, school.project);
  review.set_phase("manual");
  QSignalSpy failed(&review, &GroupClassReview::requestFailed);
  QSignalSpy changed(&review, &GroupClassReview::reviewChanged);
  // A snapshot taken before any attempt. Comparing the complete set of decisions later also
  // catches a bulk save that wrote one row before it was refused.
  const auto before = school.session->decisions();

  // No class is ticked for the current row, and a new group cannot be imported without one. The
  // message states the rule first and then, after an empty line, the ways out.
  review.save_button->click();
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed.at(0).at(0).toString(),
            "A csoport importálásához legalább egy forrásosztályt ki kell választani.\n\nVálassz egy vagy több "
            "osztályt, fogadd el a javaslatot, vagy hagyd ki a sort ebből az importból.");

  review.bulk_mode->click();
  select_rows(*review.table, {0, 1});
  // The bulk path has its own wording for an empty choice, so it is tested apart from the single
  // save.
  review.editor->bulk_apply->click();
  ASSERT_EQ(failed.count(), 2);
  EXPECT_EQ(failed.at(1).at(0).toString(), "Válassz legalább egy forrásosztályt a tömeges beállításhoz.");

  // Classes of two timetable contexts cannot share a group; the session says so.
  review.editor->class_selector->set_selected_ids({school.class_9a, school.class_far});
  // Here the choice is not empty, so the request gets as far as the session. 11.c is at another
  // site than 9.a, and the session's own reason is passed on to the user.
  review.editor->bulk_apply->click();
  ASSERT_EQ(failed.count(), 3);
  EXPECT_EQ(failed.at(2).at(0).toString(),
            "A kiválasztott osztályok más-más órarendi beállítást használnak, ezért nem kerülhetnek egy csoporthoz.");
  EXPECT_EQ(school.session->decisions(), before);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(review.listed_row_ids(), QStringList({group_row(3), group_row(4)}));

  // The two rows are still selected after the refusals, so correcting the classes is enough. The
  // failure count stays at 3 and the first reviewChanged arrives.
  review.editor->class_selector->set_selected_ids({school.class_9a});
  review.editor->bulk_apply->click();
  EXPECT_EQ(failed.count(), 3);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(school.session->decision_for(group_row(3))->source_class_ids, QStringList({school.class_9a}));
}

// Two groups of the same name cannot be told apart by name, so the editor asks whether each is new
// or an existing one. "Kórus" occurs once and needs only its classes.
TEST(GroupClassReview, TheEditorShowsTheIdentityRowsOnlyForAGroupWhoseIdentityIsInDoubt) {
  GroupReviewSchool school({"Szakkör", "Szakkör", "Kórus"});
  GroupClassReview review(*school.session, school.project);
  review.set_phase("manual");
  ASSERT_EQ(review.listed_row_ids(), QStringList({group_row(0), group_row(1), group_row(2)}));
  // The checks below rest on this reason code. Without it they would test an ordinary row.
  ASSERT_TRUE(school.session->row_plan_for(group_row(0))->reason_codes.contains("duplicate_source_name"));
  EXPECT_FALSE(review.editor->action_combo->isHidden());
  EXPECT_FALSE(review.editor->target_combo->isHidden());
  EXPECT_TRUE(review.editor->update_name->isHidden());
  EXPECT_EQ(review.editor->action_combo->currentText(), "Új adatként létrehozás");
  EXPECT_EQ(review.editor->target_combo->currentText(), "Válassz meglévő rekordot");
  // While the action is to create a new record there is nothing to link to, so the target list is
  // shown but cannot be used.
  EXPECT_FALSE(review.editor->target_combo->isEnabled());
  // Row 2 is "Kórus". Making it current loads it into the editor, which must hide the rows left
  // open by the duplicate before it.
  review.table->setCurrentCell(2, 0);
  EXPECT_TRUE(review.editor->action_combo->isHidden());
  EXPECT_TRUE(review.editor->target_combo->isHidden());
  EXPECT_TRUE(review.editor->code_field->isHidden());
  EXPECT_FALSE(review.editor->class_selector->isHidden());
}

// Both rows share a name, which is what brings up the action and target lists used here.
TEST(GroupClassReview, AGroupCanBeLinkedToAnExistingGroupOnceOneIsChosen) {
  GroupReviewSchool school({"Szakkör", "Szakkör"});
  GroupClassReview review(*school.session, school.project);
  review.set_phase("manual");
  QSignalSpy failed(&review, &GroupClassReview::requestFailed);
  // The entry is found by its visible text. Choosing it is what enables the target list.
  review.editor->action_combo->setCurrentIndex(review.editor->action_combo->findText("A meglévő adat használata"));
  EXPECT_TRUE(review.editor->target_combo->isEnabled());
  // The first entry of the target list is only a prompt, so saving now has no target and must be
  // refused.
  review.save_button->click();
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed.at(0).at(0).toString(), "Válaszd ki a meglévő célrekordot.");
  // The entries carry the group id as their data. "g-regi" is the existing group that the fixture
  // puts into the project.
  review.editor->target_combo->setCurrentIndex(review.editor->target_combo->findData("g-regi"));
  // The test ticks no class before linking, and the save still goes through, while creating a
  // group without a class is refused.
  review.save_button->click();
  EXPECT_EQ(failed.count(), 1);
  const auto decision = school.session->decision_for(group_row(0));
  EXPECT_EQ(decision->action, ImportAction::Link);
  EXPECT_EQ(decision->target_id, std::optional<QString>("g-regi"));
  // Saving by hand marks the decision as confirmed by the user.
  EXPECT_TRUE(decision->explicitly_confirmed);
}

TEST(GroupClassReview, SavingANewGroupNeedsACodeAndKeepsItsNewIdWhenSavedAgain) {
  GroupReviewSchool school({"Szakkör", "Kórus"});
  GroupClassReview review(*school.session, school.project);
  review.set_phase("manual");
  QSignalSpy failed(&review, &GroupClassReview::requestFailed);
  // A class is chosen first, so that the refusal below is about the code and not about missing
  // classes.
  review.editor->class_selector->set_selected_ids({school.class_9a});
  // Spaces alone count as no code.
  review.editor->code_field->setText("   ");
  review.save_button->click();
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed.at(0).at(0).toString(), "Az új rekord rövid kódja kötelező.");

  // The surrounding spaces are cut off, so the decision holds "SZAK". The class ticked before the
  // refusal is still there and is saved with it.
  review.editor->code_field->setText(" SZAK ");
  review.save_button->click();
  EXPECT_EQ(failed.count(), 1);
  auto decision = school.session->decision_for(group_row(0));
  EXPECT_EQ(decision->code, "SZAK");
  EXPECT_EQ(decision->source_class_ids, QStringList({school.class_9a}));
  EXPECT_EQ(decision->group_type, "Bontott csoport");
  // For a new group the target id is the one it will be created under. It is copied out here
  // because the decision is replaced below.
  const std::optional<QString> saved_id = decision->target_id;
  ASSERT_TRUE(saved_id.has_value());

  // Sent back to the list without classes, the row is saved again under the same id.
  school.session->set_decision(mapping_decision({.source_row_id = group_row(0),
                                                 .action = ImportAction::Create,
                                                 .target_id = saved_id,
                                                 .code = "SZAK",
                                                 .source_class_ids = {},
                                                 .group_type = "Bontott csoport",
                                                 .explicitly_confirmed = true}));
  // The decision was set directly in the session, past the review, so the list has to be rebuilt
  // before the row appears in it again.
  review.refresh();
  review.set_phase("manual");
  // After the first save the review had moved on, so this makes sure that the next save goes to
  // the reopened row and not to "Kórus".
  ASSERT_EQ(review.current_row_id(), group_row(0));
  review.editor->class_selector->set_selected_ids({school.class_9b});
  review.save_button->click();
  // A second save takes over the id already given. A fresh one would turn the same sheet row into
  // a different group.
  EXPECT_EQ(school.session->decision_for(group_row(0))->target_id, saved_id);
}

// The card shortens its list after three names and marks the cut with an ellipsis, while its count
// and the details cover all four groups.
TEST(GroupClassReview, ACardOfManyGroupsShowsThreeNamesAndItsDetailsListThemAll) {
  GroupReviewSchool school({"9.a angol 1", "9.a angol 2", "9.a angol 3", "9.a angol 4"});
  GroupClassReview review(*school.session, school.project);
  EXPECT_EQ(texts_of(review, "GroupSuggestionExamples"), QStringList({"9.a angol 1, 9.a angol 2, 9.a angol 3…"}));
  EXPECT_EQ(texts_of(review, "GroupSuggestionBucketCount"), QStringList({"4 csoport"}));
  SecondaryButton* details = nullptr;
  // The button is found by its text, as other secondary buttons may be in the review too. There is
  // a single card, so a single match is expected.
  for (auto* button : review.findChildren<SecondaryButton*>()) {
    if (button->text() == "Részletek") details = button;
  }
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->accessibleDescription(), "Megmutatja a(z) 9.a javaslat által érintett 4 csoportot.");
  QString listed;
  // Must be queued before the click. The click does not return until the dialog closes, so only a
  // timer firing in the dialog's event loop can read the list and accept it. If no dialog opens,
  // the text stays empty and the check below fails.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (const auto* list = dialog->findChild<QLabel*>("GroupSuggestionDetailsList")) listed = list->text();
      dialog->accept();
    }
  });
  details->click();
  EXPECT_EQ(listed, "• 9.a angol 1\n• 9.a angol 2\n• 9.a angol 3\n• 9.a angol 4");
  // Looking at the details decides nothing.
  EXPECT_EQ(bulk_repairable_count(*school.session), 4);
}

TEST(GroupClassReview, SuggestionsOfOneClassSetThroughDifferentPatternsShareOneCard) {
  // A compact, a multi-class and a grade-wide marker all name 9.a and 9.b.
  GroupReviewSchool school({"9.A/B német", "9. évfolyam angol", "9.a 9.b ének"});
  // Three separate suggestions must exist first, or a single card would prove nothing about
  // merging. The grade-wide marker fits because 9.a and 9.b are the only classes of grade 9 in the
  // fixture.
  ASSERT_EQ(school.session->group_class_suggestions().size(), 3u);
  GroupClassReview review(*school.session, school.project);
  ASSERT_EQ(review.suggestion_checkboxes.size(), 1);
  // A card is keyed by its class ids joined with "|", so suggestions with the same classes meet
  // under one key.
  const QString card_id = school.class_9a + "|" + school.class_9b;
  EXPECT_EQ(review.suggestion_checkboxes.value(card_id)->accessibleName(), "9.a + 9.b; 3 csoport kijelölése");
  EXPECT_EQ(texts_of(review, "GroupSuggestionBucketCount"), QStringList({"3 csoport"}));
  const auto cards = group_suggestion_cards(*school.session, school.project);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].bucket_ids.size(), 3);
  // Splitting into three parts means that the separator occurs twice: the evidence of all three
  // patterns is kept, not just that of the first.
  EXPECT_EQ(cards[0].evidence.split(" · Minta").size(), 3);
  EXPECT_EQ(cards[0].group_names, QStringList({"9.A/B német", "9. évfolyam angol", "9.a 9.b ének"}));

  // One click settles the groups of every suggestion merged into the card.
  review.accept_selected->click();
  for (const int row : {0, 1, 2}) {
    EXPECT_EQ(school.session->decision_for(group_row(row))->source_class_ids,
              QStringList({school.class_9a, school.class_9b}));
  }
  // With no suggestion left the review moves to the manual phase even though no row waits there,
  // and the import can go on at once.
  EXPECT_EQ(review.phase(), "manual");
  EXPECT_TRUE(review.can_continue());
}

// Adds a class under the given id, so that the test decides how the ids compare as text.
QString add_class_as(ProjectAggregate& project, const QString& id, const QString& name, const QString& code) {
  // The class is first added in the usual way and then moved to the wanted id in both maps that
  // use it as a key.
  const QString made = test::add_class(project, name, code);
  // A copy, because find() points into the map and the entry is erased two lines below. The id
  // inside the class has to change along with the key.
  NamedEntity school_class = *project.classes.find(made);
  school_class.id = id;
  project.classes.erase(made);
  project.classes.insert_or_assign(id, school_class);
  // Copied before the erase for the same reason. Without this step the class would lose its branch
  // under the new id.
  const QString branch = *project.class_branch_assignments.find(made);
  project.class_branch_assignments.erase(made);
  project.class_branch_assignments.insert_or_assign(id, branch);
  return id;
}

// Each card compares by its classes in turn, with numbers by value. 9.a comes before 9.a + 9.b,
// which continues it, then 9.b, and 10.a last, although "10" sorts before "9" as plain text.
TEST(GroupClassReview, TheSuggestionCardsFollowTheClassesInHungarianNaturalOrder) {
  // The ids run opposite to the names, so an order by id puts 10.a first.
  ProjectAggregate project = test::school_project();
  add_class_as(project, QStringLiteral("a-osztaly"), QStringLiteral("10.a"), QStringLiteral("10A"));
  add_class_as(project, QStringLiteral("b-osztaly"), QStringLiteral("9.b"), QStringLiteral("9B"));
  add_class_as(project, QStringLiteral("c-osztaly"), QStringLiteral("9.a"), QStringLiteral("9A"));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("csoportok.xlsx"));
  test::write_xlsx(path, {{QStringLiteral("Csoportok"),
                           {{QStringLiteral("Csoport neve"), QStringLiteral("Csoport típusa")},
                            {QStringLiteral("10.a angol"), QStringLiteral("Bontott csoport")},
                            {QStringLiteral("9.b angol"), QStringLiteral("Bontott csoport")},
                            {QStringLiteral("9.a angol"), QStringLiteral("Bontott csoport")},
                            {QStringLiteral("9.A/B német"), QStringLiteral("Bontott csoport")}}}});
  // Opened only after the workbook is written and all three classes are in the project, since the
  // names are matched against them.
  ImportReviewSession session = ImportReviewSession::from_file(path, project);

  QStringList summaries;
  for (const GroupSuggestionCardData& card : group_suggestion_cards(session, project)) summaries.append(card.class_summary);
  EXPECT_EQ(summaries, QStringList({"9.a", "9.a + 9.b", "9.b", "10.a"}));
  GroupClassReview review(session, project);
  EXPECT_EQ(texts_of(review, "GroupSuggestionBucketTitle"), summaries) << "the overview lists the cards in that order";
}

TEST(GroupClassReview, WithNothingToReviewTheOverviewSaysSo) {
  GroupReviewSchool school({"9.a angol"});
  // Approved before the review is built, so the review finds no suggestion and no manual row from
  // the start.
  school.session->approve_all_unambiguous_group_suggestions();
  GroupClassReview review(*school.session, school.project);
  EXPECT_TRUE(review.can_continue());
  // No manual work remains, so no button leading there is created.
  EXPECT_EQ(review.to_manual, nullptr);
  QStringList banners;
  for (const SuccessBanner* banner : review.findChildren<SuccessBanner*>()) banners.append(banner->text());
  // The review may hold several success banners, so it is enough that one of them has this text.
  EXPECT_TRUE(banners.contains("Minden csoport osztálykapcsolata rendezve."));
}

// Makes pictures for people to look at and checks no values itself. Each width gets its own school
// and review, so the first picture is always of the automatic phase.
TEST(GroupClassReview, Screenshots) {
  install_application_theme();
  for (const int width : {1240, 1440}) {
    GroupReviewSchool school(NAMES);
    GroupClassReview review(*school.session, school.project);
    review.resize(width - 320, 640);
    review.show();
    save_screenshot(review, QStringLiteral("group_class_review_automatic_%1").arg(width));
    review.set_phase("manual");
    save_screenshot(review, QStringLiteral("group_class_review_manual_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek::testing
