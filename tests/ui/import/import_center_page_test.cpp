// The import center page: which request each start and source card sends, the views and their
// head texts, the buttons that a missing project turns off, the width modes, and pictures of
// the three views.
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_completion_page.h"
#include "ui/import/import_source_card.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/page_headers.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The (row, column) of a card in its grid.
std::pair<int, int> cell_of(QGridLayout* grid, QWidget* card) {
  // getItemPosition() leaves its outputs untouched for an index outside the layout, and indexOf()
  // gives -1 for a widget that is not there. A card missing from the grid is therefore reported as
  // (-1, -1) and cannot be mistaken for one in the first cell.
  int row = -1;
  int column = -1;
  int row_span = 0;
  int column_span = 0;
  grid->getItemPosition(grid->indexOf(card), &row, &column, &row_span, &column_span);
  return {row, column};
}

// How many columns the cards use, checking that they fill the grid row by row in order.
template <std::size_t N>
int columns_used(QGridLayout* grid, const std::array<ImportSourceCard*, N>& cards) {
  int columns = 0;
  // The column count is read from the grid itself, as the rightmost used column plus one, so the
  // caller compares the real layout with its own expectation.
  for (ImportSourceCard* card : cards) columns = std::max(columns, cell_of(grid, card).second + 1);
  for (std::size_t index = 0; index < N; ++index) {
    const int position = static_cast<int>(index);
    // Row by row filling means that index 3 of six cards in two columns belongs at (3 / 2, 3 % 2)
    // = (1, 1), and in three columns at (1, 0).
    EXPECT_EQ(cell_of(grid, cards.at(index)), std::make_pair(position / columns, position % columns)) << index;
  }
  for (int column = 0; column < grid->columnCount(); ++column) {
    // columnCount() does not shrink when cards move into fewer columns. An emptied column must get
    // stretch 0, or it would go on taking its share of the width beside the cards.
    EXPECT_EQ(grid->columnStretch(column), column < columns ? 1 : 0) << column;
  }
  return columns;
}

// Three page signals are watched together, so a card wired to the wrong one shows up as a count
// that should have stayed at zero.
TEST(ImportCenterPage, StartCardTwoPastesWithoutAskingForAFile) {
  ImportCenterPage page;
  ImportSourceCard* quick = page.start_cards[1];
  QSignalSpy clipboard(&page, &ImportCenterPage::clipboardRequested);
  QSignalSpy files(&page, &ImportCenterPage::fileRequested);
  QSignalSpy masters(&page, &ImportCenterPage::masterFileRequested);
  // This spy listens to the card's own signal: the paste has to leave through the page's clipboard
  // signal without a contract request from the card.
  QSignalSpy card_requests(quick, &ImportSourceCard::requested);

  quick->button->click();

  EXPECT_EQ(clipboard.count(), 1);
  EXPECT_EQ(files.count(), 0);
  EXPECT_EQ(masters.count(), 0);
  EXPECT_EQ(card_requests.count(), 0);
  EXPECT_EQ(quick->button->text(), "Beillesztés a vágólapról");
  EXPECT_EQ(quick->property("sourceKind").toString(), "path");

  // The master file button has a signal of its own. The clipboard count must stay at the 1 left by
  // the first click, which shows that the two actions do not set each other off.
  page.master_file_button->click();
  EXPECT_EQ(masters.count(), 1);
  EXPECT_EQ(files.count(), 0);
  EXPECT_EQ(clipboard.count(), 1);
}

// One spy collects the requests of the first start card and then of the six source cards, in click
// order. The teaching assignment contract therefore comes first and last, with the five master
// data contracts between them in card order.
TEST(ImportCenterPage, TheTeachingAssignmentCardsAndTheMasterCardsAskForTheirOwnFile) {
  ImportCenterPage page;
  QSignalSpy files(&page, &ImportCenterPage::fileRequested);
  page.start_cards[0]->button->click();
  for (ImportSourceCard* card : page.source_cards) card->button->click();

  const std::vector<SourceContractId> expected{
      KRETA_TEACHING_ASSIGNMENTS_V1.contract_id, TEACHERS_V1.contract_id, CLASSES_V1.contract_id,
      GROUPS_V1.contract_id, SUBJECTS_V1.contract_id, ROOMS_V1.contract_id, KRETA_TEACHING_ASSIGNMENTS_V1.contract_id};
  // The loop below indexes the recorded calls, so a wrong count must end the test here rather than
  // read past the end of the spy's list.
  ASSERT_EQ(files.count(), static_cast<qsizetype>(expected.size()));
  for (std::size_t call = 0; call < expected.size(); ++call) {
    EXPECT_EQ(files.at(static_cast<qsizetype>(call)).at(0).value<SourceContractId>(), expected[call]) << call;
  }
  for (std::size_t index = 0; index < 5; ++index) {
    EXPECT_EQ(page.source_cards.at(index)->property("sourceKind").toString(), "master") << index;
  }
  EXPECT_EQ(page.source_cards[5]->property("sourceKind").toString(), "assignment");
  EXPECT_EQ(page.source_cards[5]->sequence_label->text(), "06");
  EXPECT_EQ(page.source_cards[5]->eyebrow->text(), "AJÁNLOTT · MINDEN EGYBEN");
  EXPECT_EQ(page.start_cards[0]->button->text(), "TTF kiválasztása");
}

// The page goes from start to detailed, manual, start, detailed and back to start. The order
// matters, because some texts depend on the view that was open before.
TEST(ImportCenterPage, TheViewsSwitchTheHeadTextsAndTheManualEntryHidesThem) {
  ImportCenterPage page;
  // This longer name belongs to a page that has not switched views yet. Returning to the start
  // view later gives the shorter name checked further down.
  EXPECT_EQ(page.header->accessibleName(),
            "Importközpont. KRÉTA törzsadatok és tantárgyfelosztás rendezett, biztonságos betöltése");
  EXPECT_EQ(page.section_title->text(), "Hogyan szeretnéd elkezdeni?");

  page.start_cards[2]->button->click();
  EXPECT_EQ(page.content_stack->currentWidget(), page.detailed_view);
  EXPECT_EQ(page.head_mode(), "detailed");
  EXPECT_EQ(page.section_title->text(), "Részletes forrásválasztás");
  EXPECT_EQ(page.section_subtitle->text(), "Válaszd ki közvetlenül az ellenőrizendő forrástípust.");
  EXPECT_EQ(page.supported_label->text(), "KRÉTA .xlsx  ·  TTF");
  EXPECT_EQ(page.header->accessibleName(), "Importközpont. Részletes forrásválasztás.");

  page.show_start_path("quick");
  EXPECT_EQ(page.content_stack->currentWidget(), page.manual_journey);
  EXPECT_EQ(page.head_mode(), "manual");
  // isHidden() is asked because this page is never shown: isVisible() would be false for each of
  // these widgets whatever the view did. The casts give the differently typed widgets one common
  // type for the list.
  for (QWidget* head : {static_cast<QWidget*>(page.hero), static_cast<QWidget*>(page.section_title),
                        static_cast<QWidget*>(page.section_subtitle), static_cast<QWidget*>(page.supported_label)}) {
    EXPECT_TRUE(head->isHidden()) << head->objectName().toStdString();
  }
  EXPECT_EQ(page.section_title->text(), "Részletes forrásválasztás") << "the manual mode keeps the texts";

  page.show_start_path("start");
  EXPECT_EQ(page.content_stack->currentWidget(), page.start_view);
  EXPECT_FALSE(page.hero->isHidden());
  EXPECT_FALSE(page.supported_label->isHidden());
  EXPECT_EQ(page.supported_label->text(), "Beillesztés  ·  KRÉTA .xlsx  ·  TTF");
  // The start view's name is set anew on return, so the detailed view's name does not linger for
  // screen readers.
  EXPECT_EQ(page.header->accessibleName(), "Importközpont. Biztonságos adatbetöltési lehetőségek.");

  page.show_start_path("detailed");
  // The detailed view has its own way back, which must end in the same start view as the call by
  // name.
  page.detailed_back_button->click();
  EXPECT_EQ(page.content_stack->currentWidget(), page.start_view);
}

TEST(ImportCenterPage, QuickPathResetsTheJourneyAndItsRequestsReachThePage) {
  ImportCenterPage page;
  ManualImportJourney* journey = page.manual_journey;
  QSignalSpy entries(&page, &ImportCenterPage::guidedEntriesRequested);
  QSignalSpy files(&page, &ImportCenterPage::guidedFileRequested);
  QSignalSpy finished(&page, &ImportCenterPage::manualFinished);
  page.show_start_path("quick");
  // The quick path starts at step 0, so one click leads to step 1, the classes. Completing that
  // step moves the journey on to step 2, the groups, without another click.
  journey->next_button->click();
  ASSERT_EQ(journey->current_step(), 1);
  EXPECT_TRUE(page.complete_manual_step(CLASSES_V1.contract_id));
  EXPECT_FALSE(page.mark_manual_change(CLASSES_V1.contract_id)) << "step 3 is current now";
  // The entries are accepted because the groups are the current step by now, and the file request
  // below carries the same contract for the same reason.
  EXPECT_TRUE(page.set_manual_entries(GROUPS_V1.contract_id, {{"g1", "9.A angol", "ANG1 · 1 kapcsolt osztály"}}));
  journey->file_button->click();
  ASSERT_EQ(files.count(), 1);
  EXPECT_EQ(files.at(0).at(0).value<SourceContractId>(), GROUPS_V1.contract_id);
  // Only the latest entries request is checked, since steps passed earlier may have sent requests
  // of their own.
  EXPECT_EQ(entries.last().at(0).value<SourceContractId>(), GROUPS_V1.contract_id);

  // The two ways into the journey differ: show_manual_journey() only brings the view back, while
  // the "quick" path starts again from the first step.
  page.show_manual_journey();
  EXPECT_EQ(journey->current_step(), 2) << "showing the journey again keeps its place";
  page.show_start_path("quick");
  EXPECT_EQ(journey->current_step(), 0);
  // Step 1 was completed above, so a Pending state here proves that the reset clears the step
  // states and not just the current position.
  EXPECT_EQ(journey->step_state(1), ManualStepState::Pending);

  // Five clicks from step 0 pass all five steps and reach the completion card, whose button alone
  // reports the end to the page.
  for (int step = 0; step < 5; ++step) journey->next_button->click();
  journey->completion->finish_button->click();
  EXPECT_EQ(finished.count(), 1);
}

// After the guided entry's last step the completion card is not the end of the road: the
// journey leads back to the three start options, whose imports are still there to use.
TEST(ImportCenterPage, AfterTheGuidedEntryTheImportsAreStillOffered) {
  install_application_theme();
  ImportCenterPage page;
  page.resize(1400, 860);
  // The page is really shown because isVisible() is true only inside a visible window, and this
  // test asks what a user can see and click.
  page.show();
  ManualImportJourney* journey = page.manual_journey;
  QSignalSpy files(&page, &ImportCenterPage::fileRequested);
  QSignalSpy pastes(&page, &ImportCenterPage::clipboardRequested);
  page.show_start_path("quick");
  for (int step = 0; step < ManualImportJourney::STEP_COUNT; ++step) {
    QTest::mouseClick(journey->next_button, Qt::LeftButton);
  }
  ASSERT_TRUE(journey->showing_completion());
  ASSERT_TRUE(journey->start_options_button->isVisible()) << "the completion card leaves a way out";
  EXPECT_EQ(journey->start_options_button->text(), "Vissza a három lehetőséghez");

  QTest::mouseClick(journey->start_options_button, Qt::LeftButton);
  EXPECT_EQ(page.content_stack->currentWidget(), page.start_view);
  EXPECT_EQ(page.head_mode(), "start");
  EXPECT_TRUE(page.hero->isVisible());
  EXPECT_EQ(page.section_title->text(), "Hogyan szeretnéd elkezdeni?");
  // The click on the card repeats the ordinary import from a page that has been through the whole
  // journey, so leaving it must have restored the view and kept the card's button connected.
  QTest::mouseClick(page.start_cards[0]->button, Qt::LeftButton);
  ASSERT_EQ(files.count(), 1);
  EXPECT_EQ(files.at(0).at(0).value<SourceContractId>(), KRETA_TEACHING_ASSIGNMENTS_V1.contract_id);
  QTest::mouseClick(page.start_cards[1]->button, Qt::LeftButton);
  EXPECT_EQ(pastes.count(), 1);

  // The way out is there on every step as well, and the journey keeps its place.
  page.show_start_path("quick");
  // The quick path has just reset the journey to step 0, so this click makes it step 1. Leaving
  // and coming back through show_manual_journey() must find 1 again; entering by the quick path
  // would give 0.
  QTest::mouseClick(journey->next_button, Qt::LeftButton);
  ASSERT_TRUE(journey->start_options_button->isVisible());
  QTest::mouseClick(journey->start_options_button, Qt::LeftButton);
  EXPECT_EQ(page.content_stack->currentWidget(), page.start_view);
  page.show_manual_journey();
  EXPECT_EQ(journey->current_step(), 1);
}

TEST(ImportCenterPage, EachGuidedRequestOfTheJourneyLeavesThePageUnderItsOwnName) {
  ImportCenterPage page;
  ManualImportJourney* journey = page.manual_journey;
  page.show_start_path("quick");
  // Three clicks lead from step 0 to step 3, the rooms. The contract is asserted next, because
  // each request below is expected to carry it.
  journey->next_button->click();
  journey->next_button->click();
  journey->next_button->click();
  ASSERT_EQ(journey->current_contract(), ROOMS_V1.contract_id);
  ASSERT_TRUE(page.set_manual_entries(ROOMS_V1.contract_id, {{"r7", "Tornaterem", "TORNA"}}));
  // Edit and delete act on the current item of the list, and the id "r7" they send is the one
  // given with the entry. The selection therefore has to come before those clicks.
  journey->entry_list->setCurrentItem(journey->entry_list->topLevelItem(0));

  QSignalSpy clipboard(&page, &ImportCenterPage::guidedClipboardRequested);
  QSignalSpy create(&page, &ImportCenterPage::guidedCreateRequested);
  QSignalSpy edit(&page, &ImportCenterPage::guidedEditRequested);
  QSignalSpy remove(&page, &ImportCenterPage::guidedDeleteRequested);
  QSignalSpy file(&page, &ImportCenterPage::guidedFileRequested);
  QSignalSpy plain_clipboard(&page, &ImportCenterPage::clipboardRequested);
  journey->clipboard_button->click();
  journey->create_button->click();
  journey->edit_button->click();
  journey->delete_button->click();

  // These four requests share a shape: one signal for one click, with the contract as first
  // argument. Edit and delete add the entry's id as the second.
  for (QSignalSpy* spy : {&clipboard, &create, &edit, &remove}) {
    ASSERT_EQ(spy->count(), 1);
    EXPECT_EQ(spy->at(0).at(0).value<SourceContractId>(), ROOMS_V1.contract_id);
  }
  EXPECT_EQ(edit.at(0).at(1).toString(), "r7");
  EXPECT_EQ(remove.at(0).at(1).toString(), "r7");
  EXPECT_EQ(file.count(), 0);
  EXPECT_EQ(plain_clipboard.count(), 0) << "a guided paste is not the plain clipboard import";
}

TEST(ImportCenterPage, WithoutAProjectEveryImportButtonIsOffButNavigationStays) {
  ImportCenterPage page;
  // What only an open project enables, and the banner that says so.
  const auto expect_project_actions = [&page](bool enabled) {
    SCOPED_TRACE(enabled ? "with a project" : "without a project");
    // The banner runs opposite to the buttons: it is hidden exactly when a project is open, so the
    // same flag serves for both.
    EXPECT_EQ(page.no_project_banner->isHidden(), enabled);
    EXPECT_EQ(page.mappings_button->isEnabled(), enabled);
    for (ImportSourceCard* card : page.start_cards) EXPECT_EQ(card->button->isEnabled(), enabled);
    for (ImportSourceCard* card : page.source_cards) EXPECT_EQ(card->button->isEnabled(), enabled);
    EXPECT_EQ(page.master_file_button->isEnabled(), enabled);
    EXPECT_EQ(page.detailed_paste_button->isEnabled(), enabled);
    EXPECT_EQ(page.manual_journey->create_button->isEnabled(), enabled);
  };
  page.refresh(false);
  expect_project_actions(false);
  // These two buttons are checked only for the closed project, so the shared helper promises
  // nothing about them when a project is open.
  EXPECT_FALSE(page.manual_journey->clipboard_button->isEnabled());
  EXPECT_FALSE(page.manual_journey->file_button->isEnabled());
  // Going back or to the next step changes nothing in a project, so these buttons must work
  // without one.
  EXPECT_TRUE(page.detailed_back_button->isEnabled());
  EXPECT_TRUE(page.manual_journey->next_button->isEnabled());

  QSignalSpy files(&page, &ImportCenterPage::fileRequested);
  // click() does nothing on a disabled button. With a project this card would open the detailed
  // view, so staying on the start view shows that the disabled state really holds the action back.
  page.start_cards[2]->button->click();
  EXPECT_EQ(page.content_stack->currentWidget(), page.start_view) << "a disabled button opens nothing";
  page.start_cards[0]->button->click();
  EXPECT_EQ(files.count(), 0);

  // The same page is switched back on, which shows that the disabled state leaves nothing behind.
  page.refresh(true);
  expect_project_actions(true);
}

TEST(ImportCenterPage, TheWidthDecidesColumnsMarginsHeightsAndTheHeaderSubtitle) {
  struct Case {
    int width;
    int start_columns;
    int source_columns;
    bool compact;
    bool subtitle_shown;
  };
  // The widths come mostly in pairs on either side of a limit: 979/980 takes the start cards from
  // one column to three, 999/1000 brings the header subtitle, 1179/1180 gives the source cards a
  // third column and the step row wider gaps, and 1365/1366 ends the compact mode. A moved limit
  // breaks the row next to it.
  const Case cases[] = {
      {700, 1, 1, true, false},   {979, 1, 2, true, false},   {980, 3, 2, true, false},
      {999, 3, 2, true, false},   {1000, 3, 2, true, true},   {1179, 3, 2, true, true},
      {1180, 3, 3, true, true},   {1365, 3, 3, true, true},   {1366, 3, 3, false, true},
  };
  // One page passes through all widths, so each call must fully replace what the previous width
  // set, including card positions and column stretches.
  ImportCenterPage page;
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.width);
    page.apply_width_mode(test_case.width);
    EXPECT_EQ(columns_used(page.start_grid, page.start_cards), test_case.start_columns);
    EXPECT_EQ(columns_used(page.source_grid, page.source_cards), test_case.source_columns);
    EXPECT_EQ(page.outer_layout->contentsMargins(),
              test_case.compact ? QMargins(18, 14, 18, 14) : QMargins(22, 18, 22, 18));
    EXPECT_EQ(page.outer_layout->spacing(), test_case.compact ? 10 : 14);
    EXPECT_EQ(page.hero_layout->contentsMargins(),
              test_case.compact ? QMargins(18, 14, 18, 14) : QMargins(22, 18, 20, 18));
    EXPECT_EQ(page.start_cards[0]->minimumHeight(), test_case.compact ? 224 : 244);
    EXPECT_EQ(page.start_cards[0]->maximumHeight(), 280);
    EXPECT_EQ(page.source_cards[0]->minimumHeight(), test_case.compact ? 178 : 194);
    EXPECT_EQ(page.source_cards[0]->maximumHeight(), 232);
    EXPECT_EQ(!page.header->subtitle->isHidden(), test_case.subtitle_shown);
    // The step row follows the 1180 limit of the source columns, not the compact flag: at 1180 the
    // page is still compact, yet the spacing is already 8.
    EXPECT_EQ(page.manual_journey->step_row->spacing(), test_case.width < 1180 ? 4 : 8);
  }
}

void show_at(ImportCenterPage& page, int width) {
  page.resize(width, 860);
  page.apply_width_mode(width);
  page.show();
  // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper; the
  // calling test goes on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QCoreApplication::processEvents();
}

TEST(ImportCenterPage, PicturesOfTheThreeViews) {
  install_application_theme();
  for (const int width : {1240, 1440}) {
    SCOPED_TRACE(width);
    // A new page for each width keeps the view and the entries of the previous round out of the
    // pictures.
    ImportCenterPage page;
    show_at(page, width);
    save_screenshot(page, QStringLiteral("import_center_start_%1").arg(width));
    page.show_start_path("detailed");
    // Switching the view only queues layout and paint work, so the events are handled before the
    // picture is taken.
    QCoreApplication::processEvents();
    save_screenshot(page, QStringLiteral("import_center_detailed_%1").arg(width));
    page.show_start_path("quick");
    page.set_manual_entries(TEACHERS_V1.contract_id, {{"t1", "Kiss Anna", "Nincs megadott szak · Inaktív"},
                                                      {"t2", "Nagy Béla", "matematika"}});
    QCoreApplication::processEvents();
    save_screenshot(page, QStringLiteral("import_center_manual_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek::testing
