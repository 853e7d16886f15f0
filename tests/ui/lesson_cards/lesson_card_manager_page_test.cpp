/*
 * Drives the lesson card manager page as a user would and checks what its model, labels, selection
 * and signals say afterwards. The page, its model and the editing session work on the same
 * project: tests set combos, click or select cards by id, then read the visible cards, the texts
 * and the undo stack. Edits made through the session must reach the page, so some tests run the
 * event loop before they read. The fixture's page opens in the tasks view, where selecting "m1"
 * selects the whole task m1, m2, m3; in the cards view it selects that card alone.
 */
#include "ui/lesson_cards/lesson_card_details_pane.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_selection.h"
#include "ui/lesson_cards/lesson_card_manager_summary.h"
#include "ui/lesson_cards/lesson_card_selection_bar.h"
#include "ui/lesson_cards/lesson_card_teacher_list.h"

#include "domain/errors.h"

#include "tests/editing_session/model_tester.h"
#include "tests/ui/lesson_cards/manager_page_fixture.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui/lesson_cards/lesson_card_planning_delegate.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QLayout>
#include <QStackedWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek::testing {
namespace {

// A set, so the filter checks hold under any sort. In the tasks view a row can stand for several
// cards, and their ids are what is compared.
QSet<QString> visible_cards(const LessonCardManagerPage& page) {
  const QStringList ids = page.model->visible_card_ids();
  return {ids.begin(), ids.end()};
}

// Picks the entry by its data, as the visible texts are Hungarian labels. A missing entry records
// a fatal failure and leaves the combo alone, but ASSERT returns from this helper only, so the
// calling test runs on.
void choose_filter(ComboField* combo, const QString& data) {
  const int found = combo->findData(data);
  ASSERT_GE(found, 0) << data.toStdString();
  combo->setCurrentIndex(found);
}

// Includes entry 0, "Összes tanár"; each text holds two lines, the name and the counts.
QStringList list_texts(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
  return texts;
}

QStringList combo_texts(const QComboBox& combo) {
  QStringList texts;
  for (int entry = 0; entry < combo.count(); ++entry) texts << combo.itemText(entry);
  return texts;
}

// Gives the value of the first row with this label, hidden rows included. A missing row yields a
// marker such as "<no row Tanár>", so the failed comparison names the label instead of showing an
// empty text.
QString detail_value(const ZorvekDetailsPanel& details, const QString& label) {
  for (const ZorvekDetailsRow* row : details.rows->findChildren<ZorvekDetailsRow*>()) {
    if (row->label->text() == label) return row->value->text();
  }
  return QStringLiteral("<no row %1>").arg(label);
}

TEST(LessonCardManagerPage, EmptyProjectShowsZeroCountsAndOnlyTheAllEntries) {
  testing::install_application_theme();
  SessionSchool empty;
  // Any teacher left in the school would add a line to the teacher list, which must hold "Összes
  // tanár" alone.
  empty.school.project.teachers.clear();
  LessonCardManagerPage page(empty.open());
  EXPECT_EQ(page.summary->metric_total->text(), "0 összesen");
  EXPECT_EQ(page.summary->metric_placed->text(), "0 elhelyezve");
  EXPECT_EQ(page.summary->metric_unplaced->text(), "0 elhelyezetlen");
  EXPECT_EQ(page.summary->metric_imported->text(), "0 TTF-ből");
  EXPECT_FALSE(page.summary->bulk_button->isEnabled());
  EXPECT_EQ(page.summary->bulk_button->text(), "Szűrt kártyák módosítása (0)");
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 0 órakártya");
  ASSERT_EQ(page.teachers->list->count(), 1);
  EXPECT_EQ(page.teachers->list->item(0)->text(), "Összes tanár\n0 feladat · 0 óra/hét");
  EXPECT_EQ(combo_texts(*page.filters->subject_filter), QStringList{"Minden tantárgy"});
  EXPECT_EQ(combo_texts(*page.filters->target_filter), QStringList{"Minden osztály/csoport"});
  // isVisibleTo asks whether the bar would show if the page did, so the check works on a page that
  // was never shown; isVisible would be false there whatever the bar's own state.
  EXPECT_FALSE(page.selection_bar->isVisibleTo(&page));
  EXPECT_EQ(page.details->panel->stack->currentIndex(), 0) << "no selection";
}

TEST(LessonCardManagerPage, OptionsAndTeacherListFollowHungarianOrder) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  EXPECT_NO_THROW(fixture.session->commands().project().validate()) << "the fixture is a valid project";
  // Code-point order would put "10.A" before "9.A" and "Ábel" after "Zsolt".
  EXPECT_EQ(combo_texts(*page.filters->target_filter),
            (QStringList{"Minden osztály/csoport", "9.A", "10.A", "Csoport a1", "Csoport a2", "Csoport b1",
                         "Csoport b2"}));
  // Á ranks as a letter of its own after A: "Aladár" comes before "Ábel" although b precedes l.
  // Comparing with the accents stripped would swap the two.
  EXPECT_EQ(combo_texts(*page.filters->teacher_filter), (QStringList{"Minden tanár", "Aladár", "Ábel", "Zsolt"}));
  // The tasks add up as 1 + 4 + 1 = 6 while the summary below counts 8 cards, because m1, m2 and
  // m3 are one task. The hours add up as 0,5 + 2 + 3 = 5,5: Ábel's four cards run in week A or
  // week B alone and weigh half an hour each.
  EXPECT_EQ(list_texts(*page.teachers->list),
            (QStringList{"Összes tanár\n6 feladat · 5,5 óra/hét", "Aladár\n1 feladat · 0,5 óra/hét",
                         "Ábel\n4 feladat · 2 óra/hét", "Zsolt\n1 feladat · 3 óra/hét"}));
  EXPECT_EQ(combo_texts(*page.filters->compact_teacher_picker), (QStringList{"Összes tanár", "Aladár", "Ábel", "Zsolt"}));
  EXPECT_EQ(page.summary->metric_total->text(), "8 összesen");
  EXPECT_EQ(page.summary->metric_placed->text(), "2 elhelyezve");
  EXPECT_EQ(page.summary->metric_unplaced->text(), "6 elhelyezetlen");
  EXPECT_EQ(page.summary->metric_imported->text(), "1 TTF-ből");
}

TEST(LessonCardManagerPage, FiltersNarrowTheTableAndResetKeepsViewSortAndTeacher) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  choose_filter(page.filters->view_mode, "cards");
  // Every card of the fixture: three math cards, the imported i1, and one card for each of the
  // four groups.
  const QSet<QString> all{"m1", "m2", "m3", "i1", "ca1", "ca2", "cb1", "cb2"};
  ASSERT_EQ(visible_cards(page), all);
  struct Case {
    const char* name;
    std::function<void(LessonCardManagerPage&)> apply;
    QSet<QString> expected;
  };
  // The search case shows that the text is trimmed, matched without regard to case and compared
  // with the placement too: it finds the same six cards as "unplaced". The week case lists cards
  // of that very week mode, so m1 to m3, held every week, are not among them.
  const Case cases[] = {
      {"placed", [](LessonCardManagerPage& p) { choose_filter(p.filters->location_filter, "placed"); }, {"m1", "m2"}},
      {"unplaced", [](LessonCardManagerPage& p) { choose_filter(p.filters->location_filter, "unplaced"); },
       {"m3", "i1", "ca1", "ca2", "cb1", "cb2"}},
      {"imported", [](LessonCardManagerPage& p) { choose_filter(p.filters->source_filter, "imported"); }, {"i1"}},
      {"manual", [](LessonCardManagerPage& p) { choose_filter(p.filters->source_filter, "manual"); },
       {"m1", "m2", "m3", "ca1", "ca2", "cb1", "cb2"}},
      {"subject", [](LessonCardManagerPage& p) { choose_filter(p.filters->subject_filter, "art"); }, {"i1", "ca1", "ca2", "cb1", "cb2"}},
      {"teacher combo", [](LessonCardManagerPage& p) { choose_filter(p.filters->teacher_filter, "t3"); }, {"ca1", "ca2", "cb1", "cb2"}},
      // A group card is listed under its group's source classes.
      {"class", [](LessonCardManagerPage& p) { choose_filter(p.filters->target_filter, "class:k1"); },
       {"m1", "m2", "m3", "ca1", "ca2", "cb1", "cb2"}},
      {"group", [](LessonCardManagerPage& p) { choose_filter(p.filters->target_filter, "group:ga1"); }, {"ca1"}},
      {"week", [](LessonCardManagerPage& p) { choose_filter(p.filters->week_filter, "B"); }, {"cb1", "cb2"}},
      {"search", [](LessonCardManagerPage& p) { p.filters->search->setText("  ELHELYEZETLEN "); },
       {"m3", "i1", "ca1", "ca2", "cb1", "cb2"}},
      {"two at once",
       [](LessonCardManagerPage& p) {
         // Filters narrow together: "manual" alone leaves seven cards, and of those just ca1 and
         // ca2 are in week A.
         choose_filter(p.filters->week_filter, "A");
         choose_filter(p.filters->source_filter, "manual");
       },
       {"ca1", "ca2"}},
  };
  // All cases run on one page, so each depends on the reset of the case before it; a filter left
  // behind would narrow the next result as well.
  for (const Case& filter : cases) {
    SCOPED_TRACE(filter.name);
    filter.apply(page);
    EXPECT_EQ(visible_cards(page), filter.expected);
    // The sort is moved before the reset, so that a reset which also restored the sort would be
    // noticed below.
    choose_filter(page.filters->sort_combo, "2");
    page.reset_filters();
    EXPECT_EQ(visible_cards(page), all);
    EXPECT_EQ(page.filters->search->text(), "");
    for (const ComboField* combo : {page.filters->location_filter, page.filters->source_filter, page.filters->subject_filter,
                                    page.filters->teacher_filter, page.filters->target_filter, page.filters->week_filter}) {
      EXPECT_EQ(combo->currentIndex(), 0);
    }
    EXPECT_EQ(page.filters->view_mode->currentData().toString(), "cards");
    EXPECT_EQ(page.model->sort_column(), 2);
    // Back to another sort, so that choosing "2" in the next round is a real change; setting a
    // combo to its current index signals nothing.
    choose_filter(page.filters->sort_combo, "1");
  }

  // In the tasks view the teacher list chooses the teacher, and a reset keeps that choice.
  choose_filter(page.filters->view_mode, "tasks");
  page.teachers->list->setCurrentRow(2);  // Ábel
  EXPECT_EQ(page.teachers->selected_teacher_id(), "t3");
  // Choosing a row in the list must reach the model's filter, not just the list's own state.
  EXPECT_EQ(page.model->teacher_filter(), "t3");
  EXPECT_EQ(page.create_button->text(), "Új óra · Ábel");
  page.reset_filters();
  EXPECT_EQ(page.model->teacher_filter(), "t3");
  EXPECT_EQ(visible_cards(page), (QSet<QString>{"ca1", "ca2", "cb1", "cb2"}));
  // The cards view takes its teacher from the combo, which shows "Minden tanár".
  choose_filter(page.filters->view_mode, "cards");
  EXPECT_EQ(page.model->teacher_filter(), "all");
  EXPECT_EQ(page.create_button->text(), "Új órakártya");
  choose_filter(page.filters->view_mode, "tasks");
  // The list kept its choice while the combo ruled the cards view, so returning to the tasks view
  // brings t3 back without a new click.
  EXPECT_EQ(page.model->teacher_filter(), "t3");
}

// A teaching task of "2 + 1" lessons holds a double and a single card; the teacher list counts
// it once, as the tasks view lists it in one row when the teacher is chosen there.
TEST(LessonCardManagerPage, TheTeacherListCountsATaskOfMixedLengthsOnce) {
  testing::install_application_theme();
  ManagerPageSchool fixture;
  // Written straight into the project and not through the session's commands, so the records go in
  // before the page is requested.
  put(fixture.school.project.lesson_structures,
      LessonStructure{.id = "s2", .display_name = "Matek 2 + 1", .mode = "custom",
                      .required_weekly_weight_half_units = 6});
  // The weight is twice the duration: 4 half units for d2 and 2 for d1, together the 6 that the
  // structure requires, which is 3 lessons a week. Both cards share the teacher and the class, and
  // the structure ties them into one task.
  for (const auto& [id, duration] : {std::pair{"d2", 2}, {"d1", 1}}) {
    fixture.school.add_card(id, {.teacher = "t2", .class_id = "k2", .duration = duration});
    put(fixture.school.project.lesson_structure_occurrences,
        LessonStructureOccurrence{.id = QStringLiteral("o") + id, .structure_id = "s2", .lesson_card_id = id,
                                  .sort_order = duration == 2 ? 1 : 2, .duration_units = duration,
                                  .weekly_weight_half_units = 2 * duration});
  }
  LessonCardManagerPage& page = fixture.shown_page(1600, 900);
  page.apply_width_mode(1600);
  // Lets the layout settle, since the click below is aimed at an item's rectangle.
  QCoreApplication::processEvents();
  choose_filter(page.filters->view_mode, "tasks");
  ASSERT_TRUE(page.teachers->list->isVisible());

  QListWidgetItem* aladar = page.teachers->list->item(1);
  ASSERT_TRUE(aladar->text().startsWith("Aladár\n")) << aladar->text().toStdString();
  // The click goes to viewport coordinates, so an item scrolled out of view would be missed.
  page.teachers->list->scrollToItem(aladar);
  // A real click instead of setCurrentRow, so the whole way from the mouse to the model's filter
  // is covered.
  QTest::mouseClick(page.teachers->list->viewport(), Qt::LeftButton, {},
                    page.teachers->list->visualItemRect(aladar).center());
  ASSERT_EQ(page.teachers->selected_teacher_id(), "t2");
  EXPECT_EQ(page.model->rowCount(), 2) << "the imported art task and the mixed-length math task";
  // Aladár had 1 task and 0,5 hours; the mixed task adds 1 and 3, not 2 tasks for its two cards.
  // The total line below grows the same way, from 6 to 7 tasks and from 5,5 to 8,5 hours.
  EXPECT_EQ(page.teachers->list->item(1)->text(), "Aladár\n2 feladat · 3,5 óra/hét");
  EXPECT_EQ(page.teachers->list->item(0)->text(), "Összes tanár\n7 feladat · 8,5 óra/hét");
}

TEST(LessonCardManagerPage, AComboShowingMindenNeverLeavesTheModelOnTheOldValue) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  choose_filter(page.filters->view_mode, "cards");
  choose_filter(page.filters->subject_filter, "art");
  choose_filter(page.filters->target_filter, "class:k2");
  choose_filter(page.filters->teacher_filter, "t2");
  // i1 passes all three filters at once, so deleting it empties the table as long as the filters
  // stand.
  ASSERT_EQ(visible_cards(page), QSet<QString>{"i1"});
  // The only card of 10.A and of Aladár goes: its entries leave the combos.
  ASSERT_TRUE(fixture.session->card_edits().delete_lesson("i1"));
  EXPECT_EQ(page.filters->target_filter->currentText(), "Minden osztály/csoport");
  EXPECT_EQ(page.filters->teacher_filter->currentText(), "Minden tanár");
  // The model has to follow the combos. If it still filtered by k2 and t2, the table would be
  // empty under combos that read "Minden".
  EXPECT_EQ(page.model->target_filter(), "all");
  EXPECT_EQ(page.model->teacher_filter(), "all");
  // Art is still offered, so that filter stays.
  EXPECT_EQ(page.filters->subject_filter->currentData().toString(), "art");
  // The four art cards of the groups remain, held by the surviving subject filter; the math cards
  // stay out.
  EXPECT_EQ(visible_cards(page), (QSet<QString>{"ca1", "ca2", "cb1", "cb2"}));
}

// The page in the compact mode or the wide one: the compact one hides the facets, the two
// widest columns, the subtitle, the footer note and the teacher list, offers the filters by a
// button and a picker, and keeps the details in a drawer; the wide one shows them all and
// scrolls the details beside the table.
void expect_width_mode(LessonCardManagerPage& page, bool compact) {
  EXPECT_EQ(page.is_compact(), compact);
  EXPECT_EQ(page.filters->facet_container->isVisibleTo(&page), !compact);
  EXPECT_EQ(page.filters->more_filters_button->isVisibleTo(&page), compact);
  EXPECT_EQ(page.table->isColumnHidden(4), compact);
  EXPECT_EQ(page.table->isColumnHidden(5), compact);
  EXPECT_EQ(page.heading->subtitle->isVisibleTo(&page), !compact);
  EXPECT_EQ(page.footer->note_label()->isVisibleTo(&page), !compact);
  EXPECT_EQ(page.teachers->isVisibleTo(&page), !compact);
  EXPECT_EQ(page.filters->compact_teacher_picker->isVisibleTo(&page), compact);
  if (compact) {
    // There is one details panel, moved between the drawer and the scroll area. Each mode
    // therefore checks its holder, and the wide mode also checks that the drawer has let go of it.
    EXPECT_EQ(page.details->drawer->panel(), page.details->panel);
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins(12, 10, 12, 10));
  } else {
    EXPECT_EQ(page.details->drawer->panel(), nullptr);
    EXPECT_EQ(page.details->scroll->widget(), page.details->panel);
    EXPECT_TRUE(page.details->panel->isVisibleTo(&page));
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins(24, 14, 24, 14));
  }
}

TEST(LessonCardManagerPage, WidthModesSwitchBetween1365And1366) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.shown_page(1300, 800);
  // The mode is set from the number passed in, not from the window, which was opened at 1300 px.
  // This lets the test hit both sides of the limit exactly: 1365 is still compact, 1366 is wide.
  page.apply_width_mode(1365);
  expect_width_mode(page, /*compact=*/true);

  // Wide enough for every column: the source and week columns show again.
  page.resize(1900, 900);
  for (int width : {1366, 1500}) {
    SCOPED_TRACE(width);
    page.apply_width_mode(width);
    // Delivers the pending layout requests alone, so the widths and hidden columns are settled
    // before they are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    expect_width_mode(page, /*compact=*/false);
  }
}

TEST(LessonCardManagerPage, CompactDrawerOpensFromTheInfoButtonOnly) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.shown_page(1300, 800);
  page.apply_width_mode(1200);
  fixture.select_cards({"i1"});
  // Selecting a row fills the details but must not open the drawer over the table.
  EXPECT_FALSE(page.details->drawer->isVisible());
  const QModelIndex info = page.model->index(page.model->row_for_card("i1"), LessonCardManagerModel::ACTION_COLUMN);
  // Emitted by hand in place of a press on the row's info button, so the test needs no pixel
  // position.
  emit page.table->rowInfoRequested(info);
  EXPECT_TRUE(page.details->drawer->isVisible());
  EXPECT_EQ(page.selection->card_ids(), QStringList{"i1"});
}

TEST(LessonCardManagerPage, MoreFiltersMenuMirrorsTheCombosOnEveryOpening) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  page.apply_width_mode(1200);
  // The menu fills itself on this signal, so emitting it builds the entries without opening a
  // popup.
  emit page.filters->more_filters_menu->aboutToShow();
  EXPECT_EQ(menu_entry_texts(*page.filters->more_filters_menu),
            (QStringList{"Osztály / csoport", "Tantárgy", "Tanár", "Forrás", "Hétmód", "Rendezés", "Szűrők törlése"}));
  const QList<QAction*> entries = page.filters->more_filters_menu->actions();
  QMenu* subjects = entries.at(1)->menu();
  ASSERT_NE(subjects, nullptr);
  // The submenu fills its list in the same late way; before this signal there may be no list to
  // find.
  emit subjects->aboutToShow();
  auto* list = subjects->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  // "Minden tantárgy" and the two subjects, in the order of the subject combo, so row 1 here is
  // entry 1 there.
  ASSERT_EQ(list->count(), 3);
  emit list->itemClicked(list->item(1));  // "Matematika"
  EXPECT_EQ(page.model->subject_filter(), "math");
  // The menu is built anew for the next opening, with the combo's current choice.
  emit page.filters->more_filters_menu->aboutToShow();
  QMenu* again = page.filters->more_filters_menu->actions().at(1)->menu();
  ASSERT_NE(again, subjects);
  emit again->aboutToShow();
  // Row 1 again: the new list takes its current row from the combo, which the click above had
  // changed.
  EXPECT_EQ(again->findChild<QListWidget*>()->currentRow(), 1);
  page.filters->more_filters_menu->actions().last()->trigger();  // "Szűrők törlése"
  EXPECT_EQ(page.model->subject_filter(), "all");
}

TEST(LessonCardManagerPage, EnterActivatesByViewAndSelection) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  // One spy for each possible request, so a key press that takes the wrong way shows up in the
  // counts.
  QSignalSpy task_edits(&page, &LessonCardManagerPage::taskEditRequested);
  QSignalSpy bulk_edits(&page, &LessonCardManagerPage::bulkEditRequested);
  QSignalSpy edits(&page, &LessonCardManagerPage::editRequested);
  fixture.select_cards({"m1"});
  // One task row selected: the request carries all three cards of the task, though the selection
  // was made by m1 alone.
  QTest::keyClick(page.table, Qt::Key_Return);
  ASSERT_EQ(task_edits.count(), 1);
  EXPECT_EQ(task_edits.at(0).at(0).toStringList(), (QStringList{"m1", "m2", "m3"}));
  // Two rows selected turn the same key into a bulk edit.
  fixture.select_cards({"ca1", "m1"});
  QTest::keyClick(page.table, Qt::Key_Enter);
  ASSERT_EQ(bulk_edits.count(), 1);
  // Row order, not the order of selecting: "9.A" (the math task) sorts before the groups.
  EXPECT_EQ(bulk_edits.at(0).at(0).toStringList(), (QStringList{"m1", "m2", "m3", "ca1"}));
  choose_filter(page.filters->view_mode, "cards");
  fixture.select_cards({"m3"});
  QTest::keyClick(page.table, Qt::Key_Return);
  ASSERT_EQ(edits.count(), 1);
  EXPECT_EQ(edits.at(0).at(0).toString(), "m3");
  // Still the one request from the first key press: neither the bulk edit nor the single card
  // asked for a task edit as well.
  EXPECT_EQ(task_edits.count(), 1);
}

TEST(LessonCardManagerPage, SelectionSurvivesRefreshAndEditsButNotDeletion) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  choose_filter(page.filters->view_mode, "cards");
  fixture.select_cards({"cb2"});
  // An explicit refresh with unchanged data must leave the selected card as it is.
  page.refresh();
  EXPECT_EQ(page.selection->card_ids(), QStringList{"cb2"});
  // An edit made elsewhere keeps the selected card through the model's reset.
  ASSERT_TRUE(fixture.session->card_edits().set_lesson_week_mode("cb2", "A"));
  EXPECT_EQ(page.selection->card_ids(), QStringList{"cb2"});
  // A sort keeps the row position; a filter that hides the card falls back to a visible row.
  page.table->sortByColumn(0, Qt::DescendingOrder);
  // Only the number is checked, as another card may now stand in the kept row.
  EXPECT_EQ(page.selection->card_ids().size(), 1);
  // The edit above moved cb2 to week A, so this filter hides it and leaves cb1 as the one visible
  // row.
  choose_filter(page.filters->week_filter, "B");
  EXPECT_EQ(page.selection->card_ids(), QStringList{"cb1"});
  page.reset_filters();
  fixture.select_cards({"i1"});
  QSignalSpy deletes(&page, &LessonCardManagerPage::deleteRequested);
  // The page does not delete by itself; it sends a request. The test then plays the receiver and
  // deletes the card through the session.
  page.selection->delete_cards();
  ASSERT_EQ(deletes.count(), 1);
  ASSERT_TRUE(fixture.session->card_edits().delete_lesson("i1"));
  ASSERT_FALSE(fixture.session->commands().project().lesson_cards.contains("i1"));
  // With i1 gone there is nothing to restore, and the selection falls to the first row instead of
  // staying empty.
  EXPECT_EQ(page.selection->card_ids(), QStringList{page.model->card_id_at(0).value()});
}

TEST(LessonCardManagerPage, PlanningClickOnAMixedTaskIsOneUndoStep) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.shown_page(1500, 800);
  page.apply_width_mode(1500);
  QCoreApplication::processEvents();
  const int row = page.model->row_for_card("m1");
  const QModelIndex cell = page.model->index(row, LessonCardManagerModel::PLANNING_COLUMN);
  // The task starts mixed: m1 is planned and m2 is not, as the last two checks of this test show.
  ASSERT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
  // Another row is selected first, so a press that moved the selection to the clicked row would be
  // noticed.
  fixture.select_cards({"i1"});
  // The delegate works out the box from the cell's rectangle, so the test asks it for the spot
  // instead of guessing pixels.
  QStyleOptionViewItem option;
  option.rect = page.table->visualRect(cell);
  option.widget = page.table;
  const QPoint box = LessonCardPlanningDelegate::indicator_rect(option).center();
  EditingSession& session = *fixture.session;
  const int steps = session.commands().undo_stack().count();
  // Press and release are sent apart, so the selection can be checked between them.
  QTest::mousePress(page.table->viewport(), Qt::LeftButton, {}, box);
  EXPECT_EQ(page.selection->card_ids(), QStringList{"i1"}) << "a press on the box keeps the selection";
  QTest::mouseRelease(page.table->viewport(), Qt::LeftButton, {}, box);
  // A click on a mixed box switches all three cards on, and one undo must take that back, so a
  // step for each card would be wrong.
  EXPECT_EQ(session.commands().undo_stack().count(), steps + 1);
  for (const char* id : {"m1", "m2", "m3"})
    EXPECT_TRUE(session.commands().project().lesson_cards.at(id).planning_enabled) << id;
  // The row is looked up anew, because the edit resets the model and the old index may no longer
  // be used.
  const QModelIndex again = page.model->index(page.model->row_for_card("m1"), LessonCardManagerModel::PLANNING_COLUMN);
  EXPECT_EQ(again.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // Space on the planning cell excludes the whole task, again as one step.
  page.table->setCurrentIndex(again);
  QTest::keyClick(page.table, Qt::Key_Space);
  EXPECT_EQ(session.commands().undo_stack().count(), steps + 2);
  for (const char* id : {"m1", "m2", "m3"})
    EXPECT_FALSE(session.commands().project().lesson_cards.at(id).planning_enabled) << id;
  // Two undos, one for Space and one for the click, lead back to the mixed start and not merely to
  // all on or all off.
  session.commands().undo_stack().undo();
  session.commands().undo_stack().undo();
  EXPECT_FALSE(session.commands().project().lesson_cards.at("m2").planning_enabled);
  EXPECT_TRUE(session.commands().project().lesson_cards.at("m1").planning_enabled);
}

TEST(LessonCardManagerPage, ModelTesterStaysCleanThroughThePagesFiltersSortsAndMoves) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  // Watches the model through all the steps below. The test has no expectations about the results:
  // it fails when the checker finds the model's signals and rows out of step, or when the move is
  // refused.
  CheckedModel checked(page.model);
  choose_filter(page.filters->location_filter, "unplaced");
  choose_filter(page.filters->sort_combo, "3");
  page.table->sortByColumn(2, Qt::DescendingOrder);
  choose_filter(page.filters->view_mode, "cards");
  page.filters->search->setText("rajz");
  ASSERT_TRUE(fixture.session->manual_placement().move_lesson("ca1", cell(2, 3)));
  // Runs whatever the move left waiting, so that work meets the model while the search and the
  // filter are still set.
  QCoreApplication::processEvents();
  page.reset_filters();
  // Takes the move back, so a change that comes from the undo stack is watched as well.
  fixture.session->commands().undo_stack().undo();
  QCoreApplication::processEvents();
}

TEST(LessonCardManagerPage, PlacementCountsAndLocationsFollowMoves) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  choose_filter(page.filters->view_mode, "cards");
  fixture.select_cards({"ca1"});
  ASSERT_TRUE(fixture.session->manual_placement().move_lesson("ca1", cell(2, 3)));
  // Gives the move a turn of the event loop to reach the page before the labels are read.
  QCoreApplication::processEvents();
  // One card changes sides: 2 + 1 = 3 placed and 6 - 1 = 5 unplaced, still 8 in all.
  EXPECT_EQ(page.summary->metric_placed->text(), "3 elhelyezve");
  EXPECT_EQ(page.summary->metric_unplaced->text(), "5 elhelyezetlen");
  const QModelIndex location = page.model->index(page.model->row_for_card("ca1"), 3);
  EXPECT_EQ(location.data().toString(), "d4 · l2");
  EXPECT_EQ(page.selection->card_ids(), QStringList{"ca1"});
}

TEST(LessonCardManagerPage, SelectionBarOffersWhatTheSelectionAllows) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  page.apply_width_mode(1500);
  // One task row, so the bar speaks of the 3 cards inside it and offers nothing that needs several
  // tasks.
  fixture.select_cards({"m1"});
  EXPECT_TRUE(page.selection_bar->isVisibleTo(&page));
  EXPECT_EQ(page.selection_bar->selection_label->text(), "3 órakártya ebben a feladatban");
  EXPECT_FALSE(page.selection_bar->selection_parallel->isVisibleTo(&page));
  EXPECT_FALSE(page.selection_bar->selection_structure->isVisibleTo(&page));
  EXPECT_EQ(detail_value(*page.details->panel, "Időrend"), "Minden hét · összesen 3 óra");
  // m1 is planned and m2 is not, so the row shows the mixed text instead of either state.
  EXPECT_EQ(detail_value(*page.details->panel, "Órarendi elhelyezés"), "Vegyes beállítás");
  EXPECT_EQ(detail_value(*page.details->panel, "A heti órák elosztása"), "3 alkalom · 3 egyszeres · összesen 3 tanóra\n1 + 1 + 1");
  EXPECT_EQ(page.details->panel->header->name->text(), "Matek hármas");
  EXPECT_FALSE(page.details->panel->action_button("edit")->isVisibleTo(page.details->panel));
  EXPECT_EQ(page.details->panel->action_button("duplicate")->text(), "Tanítási feladat másolása");

  // A class task in the selection makes it ineligible for parallel groups.
  fixture.select_cards({"ca1", "m1"});
  // The group task has 1 card and the math task 3, hence 2 tasks and 4 cards.
  EXPECT_EQ(page.selection_bar->selection_label->text(), "2 tanítási feladat · 4 órakártya kijelölve");
  EXPECT_TRUE(page.selection_bar->selection_parallel->isVisibleTo(&page));
  // The button stays visible but disabled, and its tooltip gives the reason, so the user learns
  // what to select instead.
  EXPECT_FALSE(page.selection_bar->selection_parallel->isEnabled());
  EXPECT_EQ(page.selection_bar->selection_parallel->toolTip(), "Legalább két különböző csoport tanítási feladatát jelöld ki.");
  EXPECT_EQ(detail_value(*page.details->panel, "Tanár"), "Többféle érték");

  fixture.select_cards({"ca1", "cb1"});
  EXPECT_TRUE(page.selection_bar->selection_parallel->isEnabled());
  EXPECT_EQ(page.selection_bar->selection_parallel->text(), "Párhuzamosan tartandó");
  fixture.select_cards({"ca1", "ca2", "cb1", "cb2"});
  // The four groups together form A/B pairs, so the same button changes its text and links them
  // all; two groups alone get the plain parallel wording.
  EXPECT_EQ(page.selection_bar->selection_parallel->text(), "A/B párok összekapcsolása");

  choose_filter(page.filters->view_mode, "cards");
  fixture.select_cards({"ca1", "ca2"});
  // Joining cards into a structure is offered for several single cards. It stays disabled unless
  // they fit together: ca1 and ca2 belong to different groups, and m1 and m2 already have a
  // structure.
  EXPECT_TRUE(page.selection_bar->selection_structure->isVisibleTo(&page));
  EXPECT_FALSE(page.selection_bar->selection_structure->isEnabled()) << "different groups";
  fixture.select_cards({"m1", "m2"});
  EXPECT_FALSE(page.selection_bar->selection_structure->isEnabled()) << "already structured";
}

// With every selection button shown on a 1366 px screen the buttons wrap into rows beside the
// count: none lies over another and every text is whole.
TEST(LessonCardManagerPage, TheLongestSelectionBarWrapsOnTheSmallScreen) {
  testing::install_application_theme();
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  page.show();
  choose_filter(page.filters->view_mode, "cards");
  fixture.select_cards({"ca1", "ca2"});
  page.resize(1366, 648);
  page.apply_width_mode(1366);
  ASSERT_TRUE(page.selection_bar->selection_structure->isVisibleTo(&page));
  // Shown by force, as this selection need not offer it; the test wants the widest row of buttons
  // the bar can have.
  page.selection_bar->selection_parallel->show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  // Both helpers list what they find wrong, so an empty list is the pass and a failure names the
  // widgets.
  EXPECT_EQ(testing::overlapping_buttons(*page.selection_bar), QStringList());
  EXPECT_EQ(testing::clipped_texts(*page.selection_bar), QStringList());
  // A larger y lies further down, so the last button must have moved below the first row.
  EXPECT_GT(page.selection_bar->selection_clear->y(), page.selection_bar->selection_bulk->y()) << "the buttons take a second row";
  testing::save_screenshot(page, QStringLiteral("lesson_card_manager_selection_bar_1366"));
}

TEST(LessonCardManagerPage, FourBundleTasksLinkInOneUndoStep) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  fixture.select_cards({"cb1", "ca1", "cb2", "ca2"});
  // The group ids keep the order of selecting, unlike the bulk edit, which follows the rows. The
  // first one matters when a settings dialog opens for it.
  EXPECT_EQ(page.selection->parallel_group_ids(), (QStringList{"gb1", "ga1", "gb2", "ga2"}));
  const int steps = fixture.session->commands().undo_stack().count();
  // A complete bundle is linked at once: no settings dialog has been set here, and the call still
  // succeeds.
  EXPECT_TRUE(page.open_parallel_groups());
  EXPECT_EQ(fixture.session->commands().undo_stack().count(), steps + 1);
  EXPECT_EQ(page.table->selectionModel()->selectedRows().size(), 1) << "the page refreshed and selects one row";
  fixture.select_cards({"ca1"});
  // ga1 is tied to ga2, the other group of week A, and not to the groups of week B.
  EXPECT_EQ(detail_value(*page.details->panel, "Párhuzamosan"), "Csoport a2");
}

TEST(LessonCardManagerPage, GroupsThatAreNoBundleOpenTheFirstSelectedGroupsSettings) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  // One group from each week makes no pair, so the page has to fall back to the settings of a
  // single group.
  fixture.select_cards({"cb1", "ca1"});
  EXPECT_FALSE(page.open_parallel_groups()) << "without the settings dialog nothing opens";
  QStringList asked;
  bool accept = false;
  // Stands in for the dialog: it notes what was asked and returns whether the user accepted. It
  // captures accept by reference, so the second call can answer differently.
  page.open_group_parallel_settings = [&](const QString& group_id, const QStringList& partners, QWidget* parent) {
    EXPECT_EQ(parent, &page);
    asked << group_id + QStringLiteral(" ← ") + partners.join(QLatin1Char(','));
    return accept;
  };
  const int refreshes = page.model->refresh_count();
  EXPECT_FALSE(page.open_parallel_groups());
  EXPECT_EQ(page.model->refresh_count(), refreshes) << "a rejected dialog refreshes nothing";
  accept = true;
  EXPECT_TRUE(page.open_parallel_groups());
  // An accepted dialog may have changed the rules, so the page refreshes, and exactly once.
  EXPECT_EQ(page.model->refresh_count(), refreshes + 1);
  EXPECT_EQ(asked, (QStringList{"gb1 ← ga1", "gb1 ← ga1"})) << "the group selected first, the other as partner";
  EXPECT_EQ(fixture.session->commands().undo_stack().count(), 0) << "the dialog saves itself";
}

TEST(LessonCardManagerPage, ARefusedBundleLinkIsReportedAndChangesNothing) {
  ManagerPageSchool fixture;
  // Added before the page is requested, so the rule is in the project from the start.
  fixture.add_conflict_between_week_a_groups();
  LessonCardManagerPage& page = fixture.page();
  QSignalSpy failures(&page, &LessonCardManagerPage::actionFailed);
  // A full copy, kept to compare the rules after the refusal.
  const ProjectAggregate before = fixture.session->commands().project();
  fixture.select_cards({"ca1", "ca2", "cb1", "cb2"});
  ASSERT_EQ(page.selection_bar->selection_parallel->text(), "A/B párok összekapcsolása") << "the bundle test accepts the groups";
  page.selection_bar->selection_parallel->click();
  ASSERT_EQ(failures.count(), 1);
  EXPECT_EQ(failures.at(0).at(0).toString(), "Az A/B párok nem kapcsolhatók össze");
  // The signal carries the exception itself, so the receiver can still tell its type. Rethrowing
  // it here checks both type and text; any other type would leave the handler and fail the test.
  const auto error = failures.at(0).at(1).value<std::exception_ptr>();
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const ReferentialIntegrityError& refusal) {
    EXPECT_EQ(QString::fromUtf8(refusal.what()),
              "Ez a beállítás ellentmond egy meglévő kötelező ütközési vagy párhuzamos szabálynak.");
  }
  // The link would have been one undo step; a refused one must leave neither a step nor a
  // half-written rule.
  EXPECT_EQ(fixture.session->commands().undo_stack().count(), 0);
  EXPECT_EQ(fixture.session->commands().project().timetable_rules, before.timetable_rules);
}

TEST(LessonCardManagerPage, ShowIndividualCardsOpensTheCardsViewOnTheTask) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  fixture.select_cards({"m1"});
  page.show_individual_cards();
  EXPECT_EQ(page.filters->view_mode->currentData().toString(), "cards");
  // The visible cards are exactly those of the chosen task, without the group cards that the class
  // filter alone would also let in.
  EXPECT_EQ(visible_cards(page), (QSet<QString>{"m1", "m2", "m3"}));
  EXPECT_EQ(page.filters->subject_filter->currentData().toString(), "math");
  EXPECT_EQ(page.filters->target_filter->currentData().toString(), "class:k1");
  EXPECT_EQ(page.selection->card_ids().size(), 1);
  page.reset_filters();
  // The limit to one task is kept apart from the combos. A reset that forgot it would leave three
  // cards in the table under combos that read "Minden".
  EXPECT_EQ(page.model->card_scope(), std::nullopt);
}

TEST(LessonCardManagerPage, RowMenuAndJumpPreferAPlacedCard) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  const QModelIndex task = page.model->index(page.model->row_for_card("m1"), 0);
  // The row and the position are handed over as a press on the row's menu button would do.
  emit page.table->rowActionRequested(task, QPoint(10, 10));
  EXPECT_EQ(menu_entry_texts(*page.selection->row_menu),
            (QStringList{"Tanítási feladat szerkesztése", "Tanítási feladat másolása", "Egyedi kártyák megnyitása",
                         "Megmutatás az órarendben", "Tanítási feladat törlése"}));
  page.selection->row_menu->hide();
  QSignalSpy jumps(&page, &LessonCardManagerPage::jumpRequested);
  choose_filter(page.filters->view_mode, "cards");
  fixture.select_cards({"m3", "m2"});
  // m3 was selected first but has no place in the timetable, so the jump goes to m2.
  page.selection->jump();
  ASSERT_EQ(jumps.count(), 1);
  EXPECT_EQ(jumps.at(0).at(0).toString(), "m2");
  QSignalSpy deletes(&page, &LessonCardManagerPage::deleteRequested);
  // In the cards view the two cards are separate rows, not one task, so no delete request may go
  // out.
  page.selection->delete_cards();
  EXPECT_EQ(deletes.count(), 0) << "two single cards are not deleted together";
}

TEST(LessonCardManagerPage, CreateButtonFollowsViewAndTeacher) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  QSignalSpy task_creations(&page, &LessonCardManagerPage::createTaskRequested);
  QSignalSpy creations(&page, &LessonCardManagerPage::createRequested);
  EXPECT_EQ(page.create_button->text(), "Új óra");
  EXPECT_EQ(page.create_button->toolTip(), "A tanárt a megnyíló ablakban választhatod ki");
  page.create_button->click();
  ASSERT_EQ(task_creations.count(), 1);
  // With no teacher chosen the request carries an empty id, and the choice is left to the dialog,
  // as the tooltip says.
  EXPECT_EQ(task_creations.at(0).at(0).toString(), "");
  // The compact picker and the teacher list share one choice: setting the picker moves the list,
  // the button's text and the id sent with the next request.
  choose_filter(page.filters->compact_teacher_picker, "t1");
  EXPECT_EQ(page.teachers->selected_teacher_id(), "t1");
  EXPECT_EQ(page.create_button->text(), "Új óra · Zsolt");
  page.create_button->click();
  EXPECT_EQ(task_creations.at(1).at(0).toString(), "t1");
  choose_filter(page.filters->view_mode, "cards");
  page.create_button->click();
  // In the cards view the same button asks for a single card through a different signal.
  EXPECT_EQ(creations.count(), 1);
}

TEST(LessonCardManagerPage, AHiddenPageDoesNoWorkOnSessionChanges) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  // Shown once and then hidden, so the page is up to date before the change it has to sleep
  // through.
  page.show();
  page.hide();
  const int refreshes = page.model->refresh_count();
  ASSERT_TRUE(fixture.session->card_edits().delete_lesson("i1"));
  EXPECT_EQ(page.model->refresh_count(), refreshes);
  EXPECT_EQ(page.teachers->list->item(1)->text(), "Aladár\n1 feladat · 0,5 óra/hét") << "the options wait too";
  page.show();
  // One refresh on showing catches up with everything missed.
  EXPECT_EQ(page.model->refresh_count(), refreshes + 1);
  // Aladár keeps his line with zero counts, as the list holds every teacher of the project; the
  // teacher combo, in contrast, drops a teacher without cards.
  EXPECT_EQ(page.teachers->list->item(1)->text(), "Aladár\n0 feladat · 0 óra/hét");
  EXPECT_EQ(page.summary->metric_total->text(), "7 összesen");
}

}  // namespace
}  // namespace zorvek::testing

namespace zorvek::testing {
namespace {

TEST(LessonCardManagerTable, EscapeClearsReturnAlwaysAsksAndSpaceOnTheActionCellAsksForDetails) {
  ManagerPageSchool fixture;
  LessonCardManagerPage& page = fixture.page();
  // These spies listen to the table and the later one to the page, which separates what the table
  // reports from what the page makes of it.
  QSignalSpy activations(page.table, &LessonCardManagerTable::editRequested);
  QSignalSpy infos(page.table, &ZorvekDataTable::rowInfoRequested);
  fixture.select_cards({"ca1", "cb1"});
  ASSERT_TRUE(page.selection_bar->isVisibleTo(&page));
  QTest::keyClick(page.table, Qt::Key_Escape);
  EXPECT_TRUE(page.table->selectionModel()->selectedRows().isEmpty());
  EXPECT_FALSE(page.selection_bar->isVisibleTo(&page));
  // Escape clears the selection but not the current row, and the details follow the latter; stack
  // page 0 would be the empty state.
  EXPECT_EQ(page.details->panel->stack->currentIndex(), 1) << "the details keep showing the current row";
  QSignalSpy edits(&page, &LessonCardManagerPage::taskEditRequested);
  QTest::keyClick(page.table, Qt::Key_Return);
  EXPECT_EQ(activations.count(), 1) << "also with nothing selected";
  EXPECT_EQ(edits.count(), 0) << "and then the activation does nothing";
  // The column decides what Space does: here it asks for the details, while on the planning column
  // it switches the box.
  page.table->setCurrentIndex(page.model->index(0, LessonCardManagerModel::ACTION_COLUMN));
  QTest::keyClick(page.table, Qt::Key_Space);
  EXPECT_EQ(infos.count(), 1);
}

}  // namespace
}  // namespace zorvek::testing
