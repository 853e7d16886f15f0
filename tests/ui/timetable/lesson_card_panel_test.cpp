/*
 * Drives the lesson card panel over a real editing session and checks what the user sees: counts,
 * menus, filters, selection, tile sizes, drops and hover reports. The usual path is to add cards
 * to the school project, call open(), act on the panel, model or session, and then compare
 * widgets, signals and the undo stack. Because panel and session share one grid and one command
 * stack, an edit made through either must show in the other. Texts are compared in Hungarian, as
 * the interface shows them.
 */
#include "ui/timetable/lesson_card_panel.h"

#include "editing_session/lesson_card_model.h"
#include "editing_session/lesson_drag_data.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/lesson_card_list_view.h"
#include "ui/timetable/lesson_list_delegate.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/text_fields.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::SessionSchool;

using testing::menu_entry_texts;

// Members are destroyed in reverse order, so the panel goes first, then the model it refers to,
// and last the session fixture both were built on. Keep that order when adding members.
class CardShelf : public ::testing::Test {
 protected:
  CardShelf() { fixture.colour_math_and_art(); }

  // Cards must be in the school before this call, since the session, the model and the panel are
  // built from it in that order. The fixed size and the processed events give the list a real
  // layout, which the drop and hover tests need for their positions.
  LessonCardPanel& open() {
    fixture.open();
    model = std::make_unique<LessonCardModel>(session());
    // The menu callback returns no action at once, so a menu the panel asks for through it cannot
    // block a test waiting for a click.
    panel = std::make_unique<LessonCardPanel>(session().events(), session().commands(), session().grid(),
                                              session().card_edits(), *model, nullptr,
                                              [](QMenu&, const QPoint&) -> QAction* { return nullptr; });
    panel->resize(300, 700);
    panel->show();
    QCoreApplication::processEvents();
    return *panel;
  }

  testing::CheckProject& school() { return fixture.school; }
  EditingSession& session() { return *fixture.session; }
  QModelIndex row(int number) const { return model->index(number, 0); }
  // The display order belongs to the model, so tests that care which card is in a row ask here
  // instead of assuming the order of adding.
  QString row_lesson(int number) const { return row(number).data(LessonCardModel::LessonRole).value<LessonDisplay>().id; }

  SessionSchool fixture;
  std::unique_ptr<LessonCardModel> model;
  std::unique_ptr<LessonCardPanel> panel;
};

TEST_F(CardShelf, HistoryTooltipsNameTheTopCommand) {
  school().add_card("a", {});
  open();
  EXPECT_EQ(panel->undo_button->toolTip(), "Nincs visszavonható szerkesztési művelet (Ctrl+Z)");
  EXPECT_EQ(panel->redo_button->toolTip(), "Nincs megismételhető szerkesztési művelet (Ctrl+Y)");
  EXPECT_FALSE(panel->undo_button->isEnabled());
  ASSERT_TRUE(session().manual_placement().move_lesson("a", GridCell{.row = 0, .column = 0}));
  EXPECT_TRUE(panel->undo_button->isEnabled());
  // The command's wording is taken from the undo stack, so this checks that the tooltip names the
  // top command, whatever that command is called.
  EXPECT_EQ(panel->undo_button->toolTip(),
            QStringLiteral("Visszavonás: %1 (Ctrl+Z)").arg(session().commands().undo_stack().undoText()));
  panel->undo_button->click();
  EXPECT_TRUE(panel->redo_button->isEnabled());
  // Undoing the placement leaves the card without a location, which is what returns it to the
  // shelf.
  EXPECT_FALSE(session().grid().location_of("a").has_value());
}

TEST_F(CardShelf, CountFollowsPlacementsAtOnce) {
  for (const char* id : {"a", "b", "c"}) school().add_card(id, {});
  open();
  QSignalSpy counts(panel.get(), &CardShelfPanel::countChanged);
  EXPECT_EQ(panel->title_bar().count_badge()->text(), "3");
  ASSERT_TRUE(session().manual_placement().move_lesson("b", GridCell{.row = 0, .column = 0}));
  EXPECT_EQ(panel->title_bar().count_badge()->text(), "2");
  ASSERT_FALSE(counts.isEmpty());
  // Only the last emission is compared, so the panel may report more than once on the way from 3
  // to 2.
  EXPECT_EQ(counts.last().at(0).toInt(), 2);
}

TEST_F(CardShelf, BatchPlanNeedsAtLeastOneCardPlacedOrNot) {
  open();
  EXPECT_FALSE(panel->batch_plan_button->isEnabled());
  // The old objects go in reverse order of dependence before the project changes, because each was
  // built on the next one. The second open() then starts from the altered school.
  panel.reset();
  model.reset();
  fixture.session.reset();
  fixture.service.reset();
  school().add_card("a", {});
  school().place("a", "d1", "l1");
  open();
  // The only card is already in the grid and the shelf is empty, yet batch planning is offered: it
  // depends on the project having cards, not on unplaced ones.
  EXPECT_TRUE(panel->batch_plan_button->isEnabled());
}

TEST_F(CardShelf, SelectingEmitsThePreviewAndSearchAdvancesWhenTheCardNoLongerMatches) {
  school().add_card("a", {});
  school().add_card("b", {.subject = "art"});
  open();
  QSignalSpy previews(panel.get(), &LessonCardPanel::previewRequested);
  ASSERT_TRUE(panel->select_lesson(QString("a")));
  ASSERT_EQ(previews.count(), 1);
  EXPECT_EQ(previews.at(0).at(0).toString(), "a");
  EXPECT_EQ(panel->current_lesson_id(), QString("a"));
  panel->search->setText("matem");
  // "matem" still matches Matematika, so a search that keeps the current card visible must not
  // move the selection.
  EXPECT_EQ(panel->current_lesson_id(), QString("a"));
  panel->search->setText("rajz");
  // "rajz" hides card a, and the selection moves to the remaining match and emits its preview.
  EXPECT_EQ(panel->current_lesson_id(), QString("b"));
  EXPECT_EQ(previews.last().at(0).toString(), "b");
  panel->search->setText("nincs ilyen");
  EXPECT_EQ(panel->current_lesson_id(), std::nullopt);
  // With no match left, an empty id is emitted so that listeners can drop the old preview.
  EXPECT_EQ(previews.last().at(0).toString(), "");
  // Selecting does not lift the search text: a card hidden by it is refused and the call returns
  // false.
  EXPECT_FALSE(panel->select_lesson(QString("a")));
}

TEST_F(CardShelf, SelectingAnExcludedCardShowsTheExcludedCards) {
  school().add_card("a", {}).planning_enabled = false;
  school().add_card("b", {.subject = "art"});
  open();
  EXPECT_FALSE(model->show_planning_excluded());
  EXPECT_TRUE(panel->search_bar().excluded_action()->isEnabled());
  // Unlike a search text, the hiding of excluded cards gives way: the call switches them on, and
  // the menu entry follows with its check mark and its new wording.
  ASSERT_TRUE(panel->select_lesson(QString("a")));
  EXPECT_TRUE(model->show_planning_excluded());
  EXPECT_TRUE(panel->search_bar().excluded_action()->isChecked());
  EXPECT_EQ(panel->search_bar().excluded_action()->text(), "Kizárt kártyák elrejtése (1)");
}

TEST_F(CardShelf, ExcludedTogglesAreDisabledWithNothingToShow) {
  school().add_card("a", {});
  open();
  EXPECT_FALSE(panel->search_bar().excluded_action()->isEnabled());
  EXPECT_FALSE(panel->relation_filters().excluded_button()->isEnabled());
  EXPECT_EQ(panel->search_bar().excluded_action()->text(), "Kizárt kártyák megjelenítése (0)");
  model->set_show_planning_excluded(true);
  // The entry is enabled when there are excluded cards or when showing them is already on. Looking
  // at the count alone would leave the user with a switch that cannot be turned back.
  EXPECT_TRUE(panel->search_bar().excluded_action()->isEnabled()) << "shown, the user can hide them again";
}

TEST_F(CardShelf, CategoryCountsIgnoreTheSearchText) {
  school().add_card("a", {});
  school().add_card("p", {.subject = "art", .week_mode = "pending"});
  open();
  const QString pending = panel->search_bar().category_action("pending")->toolTip();
  EXPECT_EQ(pending, "A vagy B hetet igénylő órakártyák (1 db)");
  // No card matches this text, so counts taken from the visible rows would fall to 0; they must
  // stay at 1 and 2.
  panel->search->setText("zzz");
  EXPECT_EQ(panel->search_bar().category_action("pending")->toolTip(), pending);
  EXPECT_EQ(panel->search_bar().category_action("all")->toolTip(), "Minden órakártyák (2 db)");
}

TEST_F(CardShelf, SideAndDrawerMenusDifferInTheirFirstEntry) {
  school().add_card("a", {});
  open();
  // The caller owns the built menu, hence the unique_ptr. It is inspected without being shown.
  const std::unique_ptr<QMenu> side(panel->card_menu().build_card_menu("a"));
  EXPECT_EQ(menu_entry_texts(*side), (QStringList{"Hely ajánlása", "Szerkesztés", "Zárolás",
                                              "Kizárás az órarendi elhelyezésből", "Másolat készítése",
                                              "Órakártya törlése"}));
  panel->set_drawer_mode(false);
  EXPECT_EQ(panel->objectName(), "ZorvekDetailsPanel");
  // Without an argument the call switches drawer mode on. The title row disappears and the
  // relation filters take their place in the panel, so both rows are checked.
  panel->set_drawer_mode();
  EXPECT_EQ(panel->objectName(), "LessonCardDrawerPanel");
  EXPECT_TRUE(panel->title_bar().row()->isHidden());
  EXPECT_FALSE(panel->relation_filters().row()->isHidden());
  const std::unique_ptr<QMenu> drawer(panel->card_menu().build_card_menu("a"));
  EXPECT_EQ(menu_entry_texts(*drawer).front(), "Szerkesztés");
  // The drawer leaves out the placement suggestion, which makes editing its first entry.
  EXPECT_FALSE(menu_entry_texts(*drawer).contains("Hely ajánlása"));
}

TEST_F(CardShelf, LockEntryOfTheMenuIsOneUndoStep) {
  school().add_card("a", {});
  open();
  const std::unique_ptr<QMenu> menu(panel->card_menu().build_card_menu("a"));
  for (QAction* action : menu->actions()) {
    // Triggering the action stands in for the click, so the change runs through the same command
    // as in use and must land on the undo stack once.
    if (action->text() == "Zárolás") action->trigger();
  }
  EXPECT_TRUE(session().commands().project().lesson_cards.at("a").is_locked);
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

TEST_F(CardShelf, RelationFilterMenusAndTheClearButton) {
  school().add_card("a", {});
  // The second card differs in teacher and subject, so either filter alone leaves one card
  // visible.
  school().add_card("b", {.teacher = "t2", .subject = "art"});
  open();
  panel->set_drawer_mode();
  EXPECT_FALSE(panel->relation_filters().clear_filters_button()->isEnabled());
  const std::unique_ptr<QMenu> teachers(panel->relation_filters().build_relation_menu("teacher"));
  EXPECT_EQ(teachers->accessibleName(), "Minden tanár választó");
  EXPECT_EQ(menu_entry_texts(*teachers), (QStringList{"Minden tanár", "T1", "T2"}));
  // Counting the separator, the actions are 0 "Minden tanár", 1 the separator, 2 "T1" and 3 "T2";
  // menu_entry_texts lists only the three texts.
  teachers->actions().at(3)->trigger();  // "T2", after the separator
  EXPECT_EQ(model->visible_card_count(), 1);
  EXPECT_TRUE(panel->relation_filters().relation_button("teacher")->property("active").toBool());
  EXPECT_TRUE(panel->relation_filters().clear_filters_button()->isEnabled());
  // A second filter, set on the model directly, shows below that clearing the teacher takes the
  // count from 2 to 1 and not to 0.
  model->set_relation_filter("subject", QString("art"));
  const std::unique_ptr<QMenu> again(panel->relation_filters().build_relation_menu("teacher"));
  again->actions().at(0)->trigger();  // "Minden tanár" clears the teacher filter only
  EXPECT_FALSE(panel->relation_filters().relation_button("teacher")->property("active").toBool());
  EXPECT_EQ(model->active_relation_filter_count(), 1);
  panel->relation_filters().clear_filters_button()->click();
  EXPECT_EQ(model->active_relation_filter_count(), 0);
}

TEST_F(CardShelf, TileSizeHints) {
  school().add_card("a", {});
  school().add_card("p", {.subject = "art", .week_mode = "pending"});
  open();
  LessonListDelegate normal(session().commands());
  LessonListDelegate compact(session().commands(), nullptr, true);
  const QStyleOptionViewItem option;
  // Only two rows exist, so 1 - pending_row is the other one: if the pending card is in row 0, the
  // ordinary card is in row 1.
  const int pending_row = row_lesson(0) == "p" ? 0 : 1;
  EXPECT_EQ(normal.sizeHint(option, row(1 - pending_row)), QSize(290, 78));
  // A card waiting for its week is 16 px taller than an ordinary one, 94 against 78. The compact
  // tile has room for no such addition and stays at 44.
  EXPECT_EQ(normal.sizeHint(option, row(pending_row)), QSize(290, 94));
  EXPECT_EQ(compact.sizeHint(option, row(pending_row)), QSize(132, 44));
  EXPECT_EQ(LessonListDelegate::stack_badge_label(3), "×3");
  // A stack of one card needs no badge, so the label is empty rather than "×1".
  EXPECT_EQ(LessonListDelegate::stack_badge_label(1), "");
  LessonListDelegate summary(session().commands(), nullptr, true, "summary");
  // "summary" is not kept as a mode of its own but is turned into "all_classes".
  EXPECT_EQ(summary.display_mode(), "all_classes");
}

TEST_F(CardShelf, CompactSecondLineFollowsTheDisplayMode) {
  // No cards are added: the delegate needs the session's commands, while the texts come from the
  // LessonDisplay passed in.
  open();
  LessonListDelegate delegate(session().commands(), nullptr, true);
  const LessonDisplay lesson{.id = "x", .subject = "Matek", .group = "9.A", .teacher = "Kiss"};
  EXPECT_EQ(delegate.compact_secondary_text(lesson), "9.A · Kiss");
  delegate.set_display_mode("all_teachers");
  EXPECT_EQ(delegate.compact_secondary_text(lesson), "9.A");
  LessonDisplay no_group = lesson;
  no_group.group = "";
  // The teacher is dropped in this mode only while a group can fill the line. Without a group the
  // teacher returns, so the line does not end up empty.
  EXPECT_EQ(delegate.compact_secondary_text(no_group), "Kiss");
  no_group.week_mode = "pending";
  EXPECT_EQ(LessonListDelegate::compact_badges(no_group), QStringList{"A/B"});
}

TEST_F(CardShelf, PlacedCardDroppedOnTheShelfReturnsAsOneUndoStep) {
  school().add_card("a", {});
  // This card is never placed and serves the second half, where a shelf card is dropped on its own
  // shelf.
  school().add_card("shelf", {.subject = "art"});
  school().place("a", "d1", "l1");
  open();
  QSignalSpy returned(panel.get(), &LessonCardPanel::cardReturned);
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload("a"));
  QWidget* target = panel->list_view->viewport();
  const QPoint point(20, 20);
  // Events go straight to the viewport, so no real drag loop runs. The enter event comes first
  // because Qt delivers a drop only to a widget that has accepted the drag.
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_FALSE(session().grid().location_of("a").has_value());
  // Placing the card beforehand was part of the project data and not a command, so the return is
  // the only step on the stack.
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  ASSERT_EQ(returned.count(), 1);
  EXPECT_EQ(returned.at(0).at(0).toString(), "a");
  // The shelf's own card dropped back changes nothing and emits nothing.
  QMimeData own;
  own.setData(MIME_TYPE, lesson_drag_payload("shelf"));
  QDropEvent again(QPointF(point), Qt::MoveAction, &own, Qt::LeftButton, {});
  QApplication::sendEvent(target, &again);
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_EQ(returned.count(), 1);
}

TEST_F(CardShelf, HoverIsReportedOncePerTileAndOnLeaving) {
  school().add_card("a", {});
  school().add_card("b", {.subject = "art"});
  open();
  QSignalSpy hovered(panel.get(), &LessonCardPanel::lessonHovered);
  const QRect first = panel->list_view->visualRect(row(0));
  const QRect second = panel->list_view->visualRect(row(1));
  QTest::mouseMove(panel->list_view->viewport(), first.center());
  // This offset stays inside the first tile, so the move must not be reported again; four events
  // therefore give three signals.
  QTest::mouseMove(panel->list_view->viewport(), first.center() + QPoint(5, 2));
  QTest::mouseMove(panel->list_view->viewport(), second.center());
  // Leaving is simulated by an event of its own, and its report carries an empty id to say that no
  // card is hovered.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(panel->list_view->viewport(), &leave);
  ASSERT_EQ(hovered.count(), 3);
  EXPECT_EQ(hovered.at(0).at(0).toString(), row_lesson(0));
  EXPECT_EQ(hovered.at(1).at(0).toString(), row_lesson(1));
  EXPECT_EQ(hovered.at(2).at(0).toString(), "");
}

}  // namespace
}  // namespace zorvek
