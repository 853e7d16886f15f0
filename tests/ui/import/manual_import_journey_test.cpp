// The guided manual entry: step states and the completion count, which step buttons stay
// reachable, the entry list with its kept current row, and the requests that carry the
// current step's contract.
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/manual_import_completion_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui_system/components/buttons.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Drives the five-step manual entry widget, mostly by clicking its buttons, and checks the states,
// texts, list and signals that follow. Requests leave the journey as signals carrying the current
// step's contract id; answers come back through set_entries, mark_manual_change and
// complete_contract, which are refused when they name another step. The next button leads from
// step to step and from the last one to the completion page, which then asks for a data check.
// Steps are counted from zero: teachers, classes, groups, rooms, subjects. Each test creates its
// own journey, so no state passes between tests.
SourceContractId contract_at(const QSignalSpy& spy, qsizetype call, int argument = 0) {
  return spy.at(call).at(argument).value<SourceContractId>();
}

// Reads what the step button displays, which is not the same as journey.step_state(): the current
// step shows "current" here even when its stored state is already Complete.
QString step_state(const ManualImportJourney& journey, int step) {
  return journey.step_row->button(static_cast<std::size_t>(step))->property("stepState").toString();
}

// Tells whether a step can be reached from the step row, since Qt ignores clicks on a disabled
// button.
bool step_enabled(const ManualImportJourney& journey, int step) {
  return journey.step_row->button(static_cast<std::size_t>(step))->isEnabled();
}

// Leaving a pending step with the next button marks it Skipped. Five clicks with nothing recorded
// therefore give 0 of 5 recorded and 5 of 5 postponed.
TEST(ManualImportJourney, SkippingAllFiveStepsCountsNoneRecordedAndFivePostponed) {
  ManualImportJourney journey;
  QSignalSpy entries(&journey, &ManualImportJourney::entriesRequested);
  QSignalSpy steps(&journey, &ManualImportJourney::stepChanged);
  EXPECT_FALSE(journey.previous_button->isEnabled());
  // Four clicks lead from step 0 to step 4, the last one, where the button's text changes to name
  // the data check.
  for (int step = 0; step < 4; ++step) journey.next_button->click();
  EXPECT_EQ(journey.next_button->text(), "Tovább az adatellenőrzéshez");
  EXPECT_EQ(journey.current_title(), "Tantárgyak");
  // The spies are emptied so that the counts below cover just the click that leaves the last step.
  entries.clear();
  steps.clear();

  journey.next_button->click();

  ASSERT_TRUE(journey.showing_completion());
  // Leaving the last step asks for its list once more before the completion page.
  ASSERT_EQ(entries.count(), 1);
  EXPECT_EQ(contract_at(entries, 0), SUBJECTS_V1.contract_id);
  ASSERT_EQ(steps.count(), 1);
  // The completion page is reported as step 5, one past the last index, while the title sent with
  // it is still that of the subjects step.
  EXPECT_EQ(steps.at(0).at(0).toInt(), 5);
  EXPECT_EQ(steps.at(0).at(1).toString(), "Tantárgyak");
  EXPECT_EQ(journey.completion->complete_summary->text(),
            "Rögzített adattípusok: 0 / 5\nKésőbbre hagyva: 5 / 5\n"
            "A hiányzó adatokat később az Adatok oldalon is pótolhatod.");
  for (int step = 0; step < 5; ++step) EXPECT_EQ(journey.step_state(step), ManualStepState::Skipped) << step;
}

TEST(ManualImportJourney, TheLastStepAsksForTheDataCheckAndShowsOnlyTheRunReported) {
  ManualImportJourney journey;
  // The check is requested by the completion page and not by the journey, so the spy has to watch
  // that page.
  QSignalSpy check(journey.completion, &ManualImportCompletionPage::checkRequested);
  // STEP_COUNT - 1 clicks stop on the last step, one click short of the completion page.
  for (int step = 0; step < ManualImportJourney::STEP_COUNT - 1; ++step) journey.next_button->click();
  EXPECT_EQ(check.count(), 0) << "only the step named after the check asks for it";

  journey.next_button->click();

  ASSERT_TRUE(journey.showing_completion());
  EXPECT_EQ(check.count(), 1);
  EXPECT_EQ(journey.completion->check_summary->text(), "Az adatellenőrzés még nem futott le.");
  // The test hands in the result itself; the page asks for a check with its signal and displays
  // what show_check is given.
  journey.completion->show_check({.last_run_at = QStringLiteral("2026-12-29T10:00:00Z"),
                                  .last_error_count = 2,
                                  .last_warning_count = 1,
                                  .last_suggestion_count = 0});
  EXPECT_EQ(journey.completion->check_summary->text(),
            "Adatellenőrzés: 2 hiba, 1 figyelmeztetés, 0 javaslat.\nA részleteket az Ellenőrzések oldalon látod.");
  // With just a run time set and the counts left at their defaults, the page has to say that
  // nothing was found. That differs from the text for a check that has not run yet.
  journey.completion->show_check({.last_run_at = QStringLiteral("2026-12-29T10:01:00Z")});
  EXPECT_EQ(journey.completion->check_summary->text(), "Az adatellenőrzés nem talált problémát.");

  // Back to the subjects and on again: the earlier result is not shown as the new one's.
  journey.completion->back_to_subjects_button->click();
  journey.next_button->click();
  // The spy was not cleared, so 2 means one request for each of the two arrivals at the completion
  // page.
  EXPECT_EQ(check.count(), 2);
  EXPECT_EQ(journey.completion->check_summary->text(), "Az adatellenőrzés még nem futott le.");
}

// Both calls mark the current step Complete. mark_manual_change stays on it so that more entries
// can follow, while complete_contract also moves to the next step.
TEST(ManualImportJourney, AnImportCompletesAndAdvancesAManualChangeCompletesAndStays) {
  ManualImportJourney journey;
  journey.next_button->click();
  ASSERT_EQ(journey.current_contract(), CLASSES_V1.contract_id);

  // A request for a step that is not current changes nothing.
  EXPECT_FALSE(journey.complete_contract(TEACHERS_V1.contract_id));
  // The refusal shows in the return value, and neither the current step nor its stored state may
  // change with it.
  EXPECT_FALSE(journey.mark_manual_change(GROUPS_V1.contract_id));
  EXPECT_EQ(journey.current_step(), 1);
  EXPECT_EQ(journey.step_state(1), ManualStepState::Pending);

  EXPECT_TRUE(journey.mark_manual_change(CLASSES_V1.contract_id));
  EXPECT_EQ(journey.current_step(), 1);
  EXPECT_EQ(journey.step_state(1), ManualStepState::Complete);
  // For the step row, being current outranks being complete; "complete" appears once the step has
  // been left.
  EXPECT_EQ(step_state(journey, 1), "current");
  journey.next_button->click();
  EXPECT_EQ(journey.step_state(1), ManualStepState::Complete) << "the next button never undoes a completion";
  EXPECT_EQ(step_state(journey, 1), "complete");
  EXPECT_EQ(journey.step_row->button(1)->accessibleDescription(), "elkészült");

  // The journey stands on step 2 here, so this call completes the groups and goes to step 3
  // without a click on the next button.
  EXPECT_TRUE(journey.complete_contract(GROUPS_V1.contract_id));
  EXPECT_EQ(journey.current_step(), 3);
  EXPECT_EQ(journey.step_state(2), ManualStepState::Complete);
  // Step 0 was left by the very first click with nothing recorded, and completing later steps does
  // not alter that.
  EXPECT_EQ(journey.step_state(0), ManualStepState::Skipped);
}

// Three clicks skip steps 0 to 2 and arrive at step 3, which stays Pending because it has not been
// left with the next button.
TEST(ManualImportJourney, GoingBackLeavesALaterPendingStepUnreachableButSkippedStepsReachable) {
  ManualImportJourney journey;
  for (int step = 0; step < 3; ++step) journey.next_button->click();
  ASSERT_EQ(journey.current_step(), 3);
  // Step 1 can be clicked because it was skipped earlier. Jumping back this way does not mark step
  // 3 as skipped.
  journey.step_row->button(1)->click();

  EXPECT_EQ(journey.current_step(), 1);
  EXPECT_EQ(step_state(journey, 3), "pending");
  // Having been visited is not enough: a pending step other than the current one is disabled, so
  // from here step 3 is reached again through the next button.
  EXPECT_FALSE(step_enabled(journey, 3));
  EXPECT_EQ(journey.step_row->button(3)->accessibleDescription(), "még nem következik");
  EXPECT_TRUE(step_enabled(journey, 2));
  EXPECT_EQ(step_state(journey, 2), "skipped");
  EXPECT_EQ(journey.step_row->button(2)->accessibleDescription(), "későbbre hagyva");
  EXPECT_EQ(journey.step_row->button(1)->accessibleDescription(), "jelenlegi lépés");
  // The accessible name counts from one, so the step with index 1 is read out as "2.".
  EXPECT_EQ(journey.step_row->button(1)->accessibleName(), "2. Osztályok");
  EXPECT_FALSE(step_enabled(journey, 4));

  journey.previous_button->click();
  EXPECT_EQ(journey.current_step(), 0);
  EXPECT_FALSE(journey.previous_button->isEnabled());
}

TEST(ManualImportJourney, TheListShowsTheWindowsEntriesAndKeepsTheCurrentRowByItsId) {
  ManualImportJourney journey;
  // Each entry holds an id, a name and a details text. The ids run against the row order on
  // purpose, so that a row index cannot pass for an id.
  const std::vector<ManualEntry> teachers{{"t2", "Kiss Anna", "Nincs megadott szak · Inaktív"},
                                          {"t1", "Nagy Béla", "matematika"}};
  ASSERT_TRUE(journey.set_entries(TEACHERS_V1.contract_id, teachers));
  ASSERT_EQ(journey.entry_list->topLevelItemCount(), 2);
  const QTreeWidgetItem* first = journey.entry_list->topLevelItem(0);
  EXPECT_EQ(first->text(0), "Kiss Anna");
  EXPECT_EQ(first->text(1), "Nincs megadott szak · Inaktív");
  EXPECT_EQ(first->toolTip(1), "Nincs megadott szak · Inaktív");
  EXPECT_EQ(journey.entry_count->text(), "2 tanár");
  EXPECT_EQ(journey.entry_list->accessibleDescription(), "2 rögzített tanár. A lista üresen is továbbléphető.");
  // The journey is never shown in this test, so isVisible() would be false for any child.
  // isHidden() tells whether the widget itself was hidden.
  EXPECT_TRUE(journey.empty_state->isHidden());
  EXPECT_FALSE(journey.edit_button->isEnabled()) << "no row is current yet";

  QSignalSpy edits(&journey, &ManualImportJourney::editRequested);
  QSignalSpy deletes(&journey, &ManualImportJourney::deleteRequested);
  journey.edit_button->click();
  // Without a current row the button is disabled and the click has no effect, so no request
  // without an entry id goes out.
  EXPECT_EQ(edits.count(), 0);

  journey.entry_list->setCurrentItem(journey.entry_list->topLevelItem(1));
  ASSERT_TRUE(journey.delete_button->isEnabled());
  journey.delete_button->click();
  ASSERT_EQ(deletes.count(), 1);
  EXPECT_EQ(contract_at(deletes, 0), TEACHERS_V1.contract_id);
  // The request names the entry by its id, not by its row or its name.
  EXPECT_EQ(deletes.at(0).at(1).toString(), "t1");

  // After an edit the window refills the same step in a new order: "t1" stays current.
  const std::vector<ManualEntry> reordered{{"t1", "Nagy Béla", "fizika"}, {"t2", "Kiss Anna", ""}};
  // "t1" moves from row 1 to row 0. Keeping the row number instead of the id would make "t2"
  // current, and the next edit would go to the wrong teacher.
  ASSERT_TRUE(journey.set_entries(TEACHERS_V1.contract_id, reordered));
  ASSERT_NE(journey.entry_list->currentItem(), nullptr);
  // The new details text also proves that the row was refilled and not just moved.
  EXPECT_EQ(journey.entry_list->currentItem()->text(1), "fizika");
  journey.edit_button->click();
  ASSERT_EQ(edits.count(), 1);
  EXPECT_EQ(edits.at(0).at(1).toString(), "t1");

  // Another step's list is refused and the shown list stays.
  EXPECT_FALSE(journey.set_entries(CLASSES_V1.contract_id, {}));
  EXPECT_EQ(journey.entry_list->topLevelItemCount(), 2);
}

TEST(ManualImportJourney, AnEmptyClassListShowsTheOverlayAndAStepChangeStartsWithoutACurrentRow) {
  ManualImportJourney journey;
  ASSERT_TRUE(journey.set_entries(TEACHERS_V1.contract_id, {{"t1", "Nagy Béla", "matematika"}}));
  journey.entry_list->setCurrentItem(journey.entry_list->topLevelItem(0));
  ASSERT_TRUE(journey.edit_button->isEnabled());

  // The step change clears the old rows at once and shows a loading text until set_entries
  // delivers the new list. Edit and delete are disabled with it, so the teacher chosen before
  // cannot be sent under the classes contract.
  journey.next_button->click();
  EXPECT_EQ(journey.entry_list->topLevelItemCount(), 0);
  EXPECT_EQ(journey.entry_count->text(), "Betöltés…");
  EXPECT_EQ(journey.entry_count->accessibleName(), "Osztálylista betöltése");
  EXPECT_FALSE(journey.edit_button->isEnabled());
  EXPECT_FALSE(journey.delete_button->isEnabled());

  // An empty list is a valid answer: it is accepted, replaces the loading text with a count of 0
  // and brings up the overlay.
  ASSERT_TRUE(journey.set_entries(CLASSES_V1.contract_id, {}));
  EXPECT_FALSE(journey.empty_state->isHidden());
  EXPECT_EQ(journey.empty_title->text(), "Még nincs hozzáadott osztály");
  EXPECT_EQ(journey.empty_title->accessibleName(), "Üres osztálylista");
  EXPECT_EQ(journey.empty_description->text(),
            "Adj hozzá egy osztályt, illessz be egy listát, vagy tölts be adatokat KRÉTA-fájlból.");
  EXPECT_EQ(journey.entry_count->text(), "0 osztály");
}

// The table covers steps 0, 2, 3 and 4. Each row gives the texts expected on one step, and the
// same contract id must come with all three requests.
TEST(ManualImportJourney, EachStepNamesItsKindAndRequestsCarryItsContract) {
  struct Case {
    int step;
    SourceContractId contract;
    QString create;
    QString edit;
    QString header;
    QString hint;
    QString file_tooltip;
  };
  // The teachers step names a particular export in its tooltip; the other steps listed here share
  // this general text.
  const QString other_file = QStringLiteral("Az aktuális adattípus KRÉTA XLSX-fájljának kiválasztása.");
  const Case cases[] = {
      {0, TEACHERS_V1.contract_id, "Új tanár", "Tanár szerkesztése", "Tanár neve",
       "A hozzáadott tanárok azonnal megjelennek az alábbi előnézeti listában.",
       "A KRÉTA „Alkalmazottak munkaügyi adatai” XLSX-exportjának kiválasztása."},
      {2, GROUPS_V1.contract_id, "Új csoport", "Csoport szerkesztése", "Csoport neve",
       "A hozzáadott csoportok azonnal megjelennek az alábbi előnézeti listában.", other_file},
      {3, ROOMS_V1.contract_id, "Új terem", "Terem szerkesztése", "Terem neve",
       "A hozzáadott termek azonnal megjelennek az alábbi előnézeti listában.", other_file},
      {4, SUBJECTS_V1.contract_id, "Új tantárgy", "Tantárgy szerkesztése", "Tantárgy neve",
       "A hozzáadott tantárgyak azonnal megjelennek az alábbi előnézeti listában.", other_file},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.step);
    ManualImportJourney journey;
    // Each case starts with a new journey on step 0, so the number of clicks equals the index of
    // the step wanted.
    for (int step = 0; step < test_case.step; ++step) journey.next_button->click();
    ASSERT_EQ(journey.current_contract(), test_case.contract);
    EXPECT_EQ(journey.create_button->text(), test_case.create);
    EXPECT_EQ(journey.edit_button->text(), test_case.edit);
    EXPECT_EQ(journey.entry_list->headerItem()->text(0), test_case.header);
    EXPECT_EQ(journey.entry_list->headerItem()->text(1), "További adatok");
    EXPECT_EQ(journey.entry_hint->text(), test_case.hint);
    EXPECT_EQ(journey.file_button->toolTip(), test_case.file_tooltip);

    // Each button has its own signal, so a count of one per spy also shows that no click set off
    // another button's request.
    QSignalSpy clipboard(&journey, &ManualImportJourney::clipboardRequested);
    QSignalSpy file(&journey, &ManualImportJourney::fileRequested);
    QSignalSpy create(&journey, &ManualImportJourney::createRequested);
    journey.clipboard_button->click();
    journey.file_button->click();
    journey.create_button->click();
    ASSERT_EQ(clipboard.count(), 1);
    ASSERT_EQ(file.count(), 1);
    ASSERT_EQ(create.count(), 1);
    EXPECT_EQ(contract_at(clipboard, 0), test_case.contract);
    EXPECT_EQ(contract_at(file, 0), test_case.contract);
    EXPECT_EQ(contract_at(create, 0), test_case.contract);
  }
}

TEST(ManualImportJourney, TheHelpButtonNamesTheKretaExportOfTheCurrentKind) {
  struct Case {
    int step;
    QString title;
    QString text;
  };
  const Case cases[] = {
      {0, "Milyen KRÉTA-fájl szükséges?",
       "A KRÉTA rendszerből exportált „Alkalmazottak munkaügyi adatai” XLSX-fájlt válaszd ki. A betöltött adatokat a "
       "véglegesítés előtt még ellenőrizheted és javíthatod."},
      {3, "Termek letöltése a KRÉTA rendszerből",
       "A termek listájához a KRÉTA Termek exportját használd.\n\nLetöltési útvonal:\nNyilvántartás → Termek → Export "
       "→ Export\n\nA fájlt .xlsx formátumban mentsd el."},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.step);
    ManualImportJourney journey;
    for (int step = 0; step < test_case.step; ++step) journey.next_button->click();
    QString title;
    QString text;
    // The help button opens a modal box, and click() does not return until that box is closed. The
    // callback is therefore queued beforehand: it runs in the box's event loop, copies the texts
    // and accepts the box. Queued after the click, it would come too late.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      box->accept();
    });
    journey.help_button->click();
    // Both strings were filled through the reference capture before click() returned. If the
    // callback finds no message box they stay empty and the comparison fails.
    EXPECT_EQ(title, test_case.title);
    EXPECT_EQ(text, test_case.text);
  }
}

TEST(ManualImportJourney, TheCompletionPageLeadsOnOrBackToTheSubjects) {
  ManualImportJourney journey;
  for (int step = 0; step < 4; ++step) journey.next_button->click();
  // Completing the last step leads straight to the completion page. The four steps clicked through
  // before it count as postponed, which gives 1 of 5 and 4 of 5.
  ASSERT_TRUE(journey.complete_contract(SUBJECTS_V1.contract_id));
  ASSERT_TRUE(journey.showing_completion());
  EXPECT_TRUE(journey.completion->complete_summary->text().startsWith("Rögzített adattípusok: 1 / 5\nKésőbbre hagyva: 4 / 5"));

  QSignalSpy finished(&journey, &ManualImportJourney::finished);
  journey.completion->finish_button->click();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(journey.showing_completion()) << "finishing leaves the journey as it is";

  journey.completion->back_to_subjects_button->click();
  EXPECT_FALSE(journey.showing_completion());
  EXPECT_EQ(journey.current_step(), 4);
  // Going back reopens the last step and keeps its completion.
  EXPECT_EQ(journey.step_state(4), ManualStepState::Complete);

  // Reset has to clear both kinds of finished state, since steps 0 to 3 are Skipped and step 4 is
  // Complete at this point.
  journey.reset();
  EXPECT_EQ(journey.current_step(), 0);
  for (int step = 0; step < 5; ++step) EXPECT_EQ(journey.step_state(step), ManualStepState::Pending);
}

// The width is passed in, so the widget need not be resized or shown. 1365 is the last narrow
// value and 1366 the first wide one, and the second call must undo everything the first one set.
TEST(ManualImportJourney, TheWidthModeTightensThePanelUpTo1365Pixels) {
  ManualImportJourney journey;
  journey.apply_width_mode(1365);
  EXPECT_TRUE(journey.entry_hint->isHidden());
  EXPECT_EQ(journey.entry_list->minimumHeight(), 110);
  EXPECT_EQ(journey.step_panel->layout()->contentsMargins(), QMargins(14, 10, 14, 10));
  journey.apply_width_mode(1366);
  EXPECT_FALSE(journey.entry_hint->isHidden());
  EXPECT_EQ(journey.entry_list->minimumHeight(), 168);
  EXPECT_EQ(journey.step_panel->layout()->contentsMargins(), QMargins(22, 18, 22, 18));
}

// On a 1366 px screen with a row chosen by the keys: the chosen row shows its whole name where
// the list has room for it, and Delete does what the page's delete button does.
TEST(ManualImportJourney, TheChosenRowKeepsItsWholeNameAndDeleteRemovesIt) {
  // The theme comes before the journey is created, because the column check below depends on the
  // fonts and spacing really used.
  install_application_theme();
  ManualImportJourney journey;
  journey.apply_width_mode(1366);
  // The window fills the list while its page is still hidden, before the page takes its look.
  ASSERT_TRUE(journey.set_entries(TEACHERS_V1.contract_id, {{"t1", "Kovács Anna", "matematika"},
                                                            {"t2", "Dr. Szabóné Kovács Erzsébet", "fizika"}}));
  // This makes the page 1302 by 648 pixels, narrower than the 1366 given to apply_width_mode.
  journey.resize(1366 - 64, 768 - 120);
  journey.show();
  // Key handling and column widths need a window that is really on screen, so the test waits for
  // it before it sets the focus.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&journey));
  journey.entry_list->setFocus();
  QTest::keyClick(journey.entry_list, Qt::Key_Down);
  // The list has two rows, so after two presses the second one, "t2", is current. Its long name is
  // the one that could be cut off.
  QTest::keyClick(journey.entry_list, Qt::Key_Down);
  ASSERT_NE(journey.entry_list->currentItem(), nullptr);
  // The entry id is kept in the item's user data in column 0, apart from the visible text.
  ASSERT_EQ(journey.entry_list->currentItem()->data(0, Qt::UserRole).toString(), "t2");
  // Pending layout work has to finish first, or the columns would be measured at outdated widths.
  QCoreApplication::processEvents();
  const QStringList narrow = narrow_columns(journey);
  EXPECT_TRUE(narrow.isEmpty()) << narrow.join(u'\n').toStdString();

  QSignalSpy deletes(&journey, &ManualImportJourney::deleteRequested);
  // The key goes to the list and not to the delete button, yet it must send the same signal with
  // the same contract and id.
  QTest::keyClick(journey.entry_list, Qt::Key_Delete);
  ASSERT_EQ(deletes.count(), 1);
  EXPECT_EQ(contract_at(deletes, 0), TEACHERS_V1.contract_id);
  EXPECT_EQ(deletes.at(0).at(1).toString(), "t2");
}

TEST(ManualImportJourney, TheEmptyOverlayCoversTheListViewport) {
  install_application_theme();
  ManualImportJourney journey;
  journey.resize(1200, 700);
  journey.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&journey));
  // The list is emptied while the page is on screen, so the overlay has to take its place without
  // a new show event.
  ASSERT_TRUE(journey.set_entries(TEACHERS_V1.contract_id, {}));
  QCoreApplication::processEvents();
  EXPECT_EQ(journey.empty_state->geometry(), journey.entry_list->viewport()->geometry());
  // The page gets narrower and taller at once, from 1200 by 700 to 1000 by 800. An overlay placed
  // just once, or following one direction only, would no longer match the viewport.
  journey.resize(1000, 800);
  QCoreApplication::processEvents();
  EXPECT_EQ(journey.empty_state->geometry(), journey.entry_list->viewport()->geometry());
}

}  // namespace
}  // namespace zorvek::testing
