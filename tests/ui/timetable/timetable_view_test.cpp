/*
 * Sends keys, clicks and drags to the week grid and checks what follows: its zoom and row heights,
 * the active card, its menus, its signals, and the card locations and undo steps in the session. A
 * test fills the school, then open() opens a session on it, builds a model on the session and a
 * view on both. Alt+arrow, Delete and a drop change the session from the view itself, while a
 * click in placement or swap mode ends in a signal, as no controller is connected here. Menus go
 * to the runner passed to the view, so a test chooses the entry beforehand.
 */
#include "ui/timetable/timetable_view.h"

#include "editing_session/lesson_drag_data.h"
#include "editing_session/timetable_model.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/timetable/menu_answers.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "tests/ui_system/support/window_mouse.h"
#include "ui/timetable/resizable_row_header.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QHeaderView>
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

// The font's size in points, or in pixels for a pixel-sized font.
double font_size(const QFont& font) { return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize(); }

// A week grid over the session school (row 1 is the break), shown offscreen. Menus are
// answered by `choose`: the entry of that text is triggered, as a user's click would.
class WeekGrid : public ::testing::Test, protected testing::MenuAnswers {
 protected:
  WeekGrid() { fixture.colour_math_and_art(); }

  // Put cards into the school before this call. The view gets a raw pointer to the model, which is
  // therefore declared first and destroyed after it.
  TimetableView& open() {
    fixture.open();
    model = std::make_unique<TimetableModel>(session());
    view = std::make_unique<TimetableView>(session(), model.get(), nullptr, runner());
    // Without scroll bars the viewport's size depends on the widget, header and frame alone, which
    // the checks of widths and heights rely on.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(1000, 700);
    view->show();
    QCoreApplication::processEvents();
    return *view;
  }

  testing::CheckProject& school() { return fixture.school; }
  EditingSession& session() { return *fixture.session; }
  QModelIndex at(int row, int column) const { return model->index(row, column); }
  // Read it after zooming or resizing, and not for row 1: a hidden row has an empty rectangle,
  // whose centre is no point of the row.
  QPoint centre(int row, int column) const { return view->visualRect(at(row, column)).center(); }
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view.get(), static_cast<Qt::Key>(key), modifiers);
  }
  GridTarget cell_of(const QString& id) { return session().grid().location_of(id); }

  SessionSchool fixture;
  std::unique_ptr<TimetableModel> model;
  std::unique_ptr<TimetableView> view;
};

TEST_F(WeekGrid, ZoomIsBoundedAndSettingTheSamePercentDoesNothing) {
  open();
  const double start_size = font_size(view->font());
  view->set_zoom_percent(200);
  // The zoom is kept between 60 and 160 percent: 200 gives 160 here, and 40 gives 60 below.
  EXPECT_EQ(view->zoom_percent(), 160);
  EXPECT_DOUBLE_EQ(view->presentation().zoom_factor, 1.6);
  EXPECT_NEAR(font_size(view->font()), start_size * 1.6, 0.5);
  view->set_zoom_percent(40);
  EXPECT_EQ(view->zoom_percent(), 60);
  view->set_zoom_percent(100);
  // No half-point tolerance here, because going back to 100 has to restore the starting size;
  // scaling the current font instead of the original would gather rounding.
  EXPECT_DOUBLE_EQ(font_size(view->font()), start_size);
  EXPECT_EQ(view->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

TEST_F(WeekGrid, ColumnsAtNinetyPercentOfAThousandPixelViewport) {
  open();
  // Adds the row header and both frame edges, so the viewport itself is exactly 1000 wide.
  view->resize(1000 + view->verticalHeader()->width() + 2 * view->frameWidth(), 700);
  QCoreApplication::processEvents();
  ASSERT_EQ(view->viewport()->width(), 1000);
  view->set_zoom_percent(90);
  // Five columns share 1000 pixels at 200 apiece; 90 percent of that is 180, and the 60 percent
  // below gives 120.
  for (int column = 0; column < 5; ++column) EXPECT_EQ(view->columnWidth(column), 180) << column;
  view->set_zoom_percent(60);
  EXPECT_EQ(view->columnWidth(0), 120);
}

TEST_F(WeekGrid, RowsShareTheHeightWhetherFilledOrEmptyAndStacksFit) {
  open();
  EXPECT_TRUE(view->isRowHidden(1)) << "the break row";
  const int share = view->rowHeight(0);
  EXPECT_GE(share, 54);
  for (const int row : {2, 3, 4, 5, 6}) EXPECT_EQ(view->rowHeight(row), share);
  for (const char* id : {"s1", "s2", "s3", "s4"}) school().add_card(id, {.teacher = "t2"});
  // The cards reach the grid by a fresh start: the old session, view and model go, and open()
  // builds them again on the changed school.
  fixture.service.reset();
  fixture.session.reset();
  view.reset();
  model.reset();
  for (const char* id : {"s1", "s2", "s3", "s4"}) school().place(id, "d1", "l3");
  open();
  EXPECT_EQ(view->rowHeight(0), share) << "an empty row keeps the share";
  // Four cards of 28, three gaps of 2 and 4 more make 122, the least that the row of l3 may have.
  EXPECT_GE(view->rowHeight(3), 4 * 28 + 3 * 2 + 4);
}

// A sparse timetable: one card of the week. Dropping a second card onto an empty row moves no
// row, and the rows are as high as the viewport gives each of them, filled or not.
TEST_F(WeekGrid, ADropOntoAnEmptyRowOfASparseTimetableKeepsEveryRowsHeight) {
  school().add_class("k2");
  school().add_card("a", {});
  school().add_card("b", {.teacher = "t2", .class_id = "k2"});
  school().place("a", "d1", "l1");
  open();
  // Marks hidden rows with -1, so the list keeps its row numbers and the count of -1 tells how
  // many rows take no height.
  const auto heights = [this] {
    QList<int> all;
    for (int row = 0; row < model->rowCount(); ++row) all << (view->isRowHidden(row) ? -1 : view->rowHeight(row));
    return all;
  };
  const QList<int> before = heights();
  const int lesson_rows = static_cast<int>(before.size() - before.count(-1));
  ASSERT_GT(lesson_rows, 2);
  for (const int height : before) {
    if (height >= 0) {
      // The division drops the remainder, so the rows may leave a few pixels of the viewport
      // unused.
      EXPECT_EQ(height, view->viewport()->height() / lesson_rows) << "even rows filling the viewport";
    }
  }
  ASSERT_FALSE(cell_of("b").has_value()) << "the card waits on the shelf";
  // A drop works only after an enter and a move, the order in which Qt delivers them. The three
  // events hold a pointer to this data, not a copy, so it has to outlive them.
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload(QStringLiteral("b")));
  const QPoint point = centre(4, 2);
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &enter);
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &move);
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &drop);
  ASSERT_EQ(cell_of("b"), testing::cell(4, 2)) << "the drop placed the card";
  EXPECT_EQ(heights(), before);
  // Taking the first card back to the shelf leaves the rows where they were too.
  ASSERT_TRUE(session().manual_placement().move_lesson("a", std::nullopt));
  EXPECT_EQ(heights(), before);
}

TEST_F(WeekGrid, RowsAreRefittedAfterAMoveAndAfterUndo) {
  school().add_class("k2");
  school().add_card("a", {});
  school().add_card("b", {.teacher = "t2", .class_id = "k2"});
  school().place("a", "d1", "l1");
  school().place("b", "d1", "l3");
  open();
  view->resize(1000, 200);  // rows at their minimum, below what a stack of two needs
  QCoreApplication::processEvents();
  // 62 pixels for two cards. The share has to be lower, or a stack of two would fit anyway and the
  // refit could not be seen.
  const int stack_of_two = 2 * 28 + 2 + 4;
  const int share = view->rowHeight(3);
  ASSERT_LT(share, stack_of_two);
  ASSERT_EQ(view->rowHeight(0), share);
  // Lesson l3 on day d1 is row 3, so the move empties row 3 and makes a stack of two in row 0.
  ASSERT_TRUE(session().manual_placement().move_lesson("b", GridCell{.row = 0, .column = 0}));
  EXPECT_GE(view->rowHeight(0), stack_of_two);
  EXPECT_EQ(view->rowHeight(3), share) << "the row that lost its card keeps its height";
  session().commands().undo_stack().undo();
  EXPECT_EQ(view->rowHeight(0), share);
  EXPECT_EQ(view->rowHeight(3), share);
}

TEST_F(WeekGrid, AltArrowsMoveTheCardAndSkipTheBreak) {
  school().add_card("a", {});
  school().place("a", "d1", "l1");
  open();
  view->setCurrentIndex(at(0, 0));
  // Row 1 is the break, so one step down from row 0 ends in row 2, and the selection follows the
  // card.
  key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(cell_of("a"), testing::cell(2, 0));
  EXPECT_EQ(view->currentIndex(), at(2, 0));
  EXPECT_EQ(view->active_lesson_id(), QString("a"));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(cell_of("a"), testing::cell(2, 0)) << "the first day has nothing on its left";
  key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(cell_of("a"), testing::cell(0, 0));
  key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(cell_of("a"), testing::cell(0, 0));
  EXPECT_EQ(view->currentIndex(), at(0, 0)) << "the key is consumed: no arrow navigation";
}

TEST_F(WeekGrid, ControlArrowsCycleThroughTheCellsCards) {
  for (const char* id : {"a", "b", "c"}) {
    school().add_card(id, {.teacher = "t2"});
    school().place(id, "d1", "l1");
  }
  open();
  view->setCurrentIndex(at(0, 0));
  // The order comes from the session's projection, not from the order of insertion above, and it
  // has to be read after open().
  const QStringList order = session().grid().projection().grid.at(GridCell{0, 0});
  ASSERT_EQ(order.size(), 3);
  EXPECT_EQ(view->active_lesson_id(), order[0]);
  // Up from the first card wraps round to the last, and Down from the last wraps back to the
  // first.
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(view->active_lesson_id(), order[2]);
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(view->active_lesson_id(), order[0]);
}

TEST_F(WeekGrid, DeleteReturnsTheCardAndALockedCardStays) {
  school().add_card("a", {});
  school().place("a", "d1", "l1");
  school().add_card("locked", {.teacher = "t2"}).is_locked = true;
  school().place("locked", "d2", "l1");
  open();
  QSignalSpy returned(view.get(), &TimetableView::cardReturned);
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  // The locked card is in column 1, day d2. Delete leaves it there and reports once through
  // placementBlocked, with no cardReturned.
  view->setCurrentIndex(at(0, 1));
  key(Qt::Key_Delete);
  EXPECT_TRUE(cell_of("locked").has_value());
  EXPECT_EQ(returned.count(), 0);
  EXPECT_EQ(blocked.count(), 1);
  view->setCurrentIndex(at(0, 0));
  key(Qt::Key_Delete);
  EXPECT_FALSE(cell_of("a").has_value());
  ASSERT_EQ(returned.count(), 1);
  EXPECT_EQ(returned.at(0).at(0).toString(), "a");
  EXPECT_EQ(view->active_lesson_id(), std::nullopt);
  session().commands().undo_stack().undo();
  EXPECT_EQ(cell_of("a"), testing::cell(0, 0));
}

TEST_F(WeekGrid, EscapeAndTheLetterKeysEmitTheirRequests) {
  open();
  QSignalSpy cancel(view.get(), &TimetableView::cancelPlacementRequested);
  QSignalSpy suggest(view.get(), &TimetableView::suggestTargetRequested);
  QSignalSpy next(view.get(), &TimetableView::nextCardRequested);
  key(Qt::Key_Escape);
  key(Qt::Key_J);
  key(Qt::Key_N);
  // Shift+N is not the same request as N, so the count of next stays at one.
  key(Qt::Key_N, Qt::ShiftModifier);
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_EQ(suggest.count(), 1);
  EXPECT_EQ(next.count(), 1);
}

TEST_F(WeekGrid, PlacementModeTurnsClicksAndEnterIntoRequests) {
  school().add_card("shelf", {});
  open();
  // A preview card puts the grid in placement mode. The view then sends the card, row and column
  // with placeRequested and keeps the preview, since the receiver of the signal is the one to
  // place.
  session().previews().set_preview_lesson(QString("shelf"));
  QSignalSpy place(view.get(), &TimetableView::placeRequested);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(3, 2));
  ASSERT_EQ(place.count(), 1);
  EXPECT_EQ(place.at(0), (QVariantList{"shelf", 3, 2}));
  view->setCurrentIndex(at(4, 1));
  key(Qt::Key_Return);
  ASSERT_EQ(place.count(), 2);
  EXPECT_EQ(place.at(1), (QVariantList{"shelf", 4, 1}));
  EXPECT_EQ(session().previews().preview_lesson_id(), QString("shelf")) << "the shelf's preview stays";
}

TEST_F(WeekGrid, LockedCardDragShowsTheNoticeOncePerPress) {
  school().add_card("locked", {}).is_locked = true;
  school().place("locked", "d1", "l1");
  open();
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  const QPoint start = centre(0, 0);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
  ASSERT_EQ(view->active_lesson_id(), QString("locked"));
  // Even the first step of 15 pixels exceeds Qt's default drag distance of 10, so four moves would
  // bring four notices if the view did not remember that this press has had its own.
  for (int step = 1; step <= 4; ++step) {
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(15 * step, 0)),
                     QPointF(view->viewport()->mapToGlobal(start + QPoint(15 * step, 0))), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &move);
  }
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, start + QPoint(60, 0));
  ASSERT_EQ(blocked.count(), 1);
  EXPECT_EQ(blocked.at(0).at(0).toString(), "Az órakártya zárolva van. Mozgatás előtt oldd fel.");
}

TEST_F(WeekGrid, PressOnTheLowestOfThreeCardsAtSixtyPercentSelectsIt) {
  for (const char* id : {"a", "b", "c"}) {
    school().add_card(id, {.teacher = "t2"});
    school().place(id, "d1", "l1");
  }
  open();
  view->set_zoom_percent(60);
  // Taken after the zoom, which changes the rectangle. The cards lie in the cell in projection
  // order, so a point just above the bottom edge meets order[2] and one just below the top meets
  // order[0].
  const QRect rect = view->visualRect(at(0, 0));
  const QStringList order = session().grid().projection().grid.at(GridCell{0, 0});
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.center().x(), rect.bottom() - 3));
  EXPECT_EQ(view->active_lesson_id(), order[2]);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.center().x(), rect.top() + 4));
  EXPECT_EQ(view->active_lesson_id(), order[0]);
}

TEST_F(WeekGrid, CellMenuOfThreeCardsOffersTheChooser) {
  for (const char* id : {"a", "b", "c"}) {
    school().add_card(id, {.teacher = "t2"});
    school().place(id, "d1", "l1");
  }
  open();
  const QStringList order = session().grid().projection().grid.at(GridCell{0, 0});
  const TimetableCellMenu built =
      view->menus().build_cell_menu(at(0, 0).data(TimetableModel::LessonsRole).value<LessonDisplayList>(), order[1]);
  // Deletes the menu when the test ends; the actions in built are used only while it lives.
  const std::unique_ptr<QMenu> owner(built.menu);
  const QList<QAction*> actions = built.menu->actions();
  ASSERT_FALSE(actions.isEmpty());
  EXPECT_EQ(actions[0]->text(), "A cella összes kártyája (3)");
  ASSERT_EQ(built.chooser.size(), 3u);
  // The chooser follows the cell's order, and the tick marks the card passed as active, order[1].
  EXPECT_TRUE(built.chooser[1].first->isChecked());
  EXPECT_FALSE(built.chooser[0].first->isChecked());
  EXPECT_EQ(built.edit->text(), "Szerkesztés");
  EXPECT_TRUE(built.return_to_shelf->isEnabled());
}

TEST_F(WeekGrid, ContextMenuChooserOnlyMakesTheCardActive) {
  school().add_card("a", {.teacher = "t2"});
  school().add_card("b", {.teacher = "t2", .subject = "art"});
  for (const char* id : {"a", "b"}) school().place(id, "d1", "l1");
  open();
  const QStringList order = session().grid().projection().grid.at(GridCell{0, 0});
  QSignalSpy edit(view.get(), &TimetableView::editRequested);
  // Set before the click, because the menu is answered while the click is handled. The text joins
  // subject, group and teacher the way the chooser's entry does.
  choose = session().grid().lessons().at(order[1]).subject + " · " + session().grid().lessons().at(order[1]).group +
           " · " + session().grid().lessons().at(order[1]).teacher;
  const QRect rect = view->visualRect(at(0, 0));
  testing::click_through_window(*view->viewport(), Qt::RightButton, QPoint(rect.center().x(), rect.top() + 4));
  // The click is on order[0], yet the chooser leaves order[1] active and the undo stack untouched.
  EXPECT_EQ(view->active_lesson_id(), order[1]);
  EXPECT_EQ(edit.count(), 0);
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  choose = "Vissza az Órakártyák panelre";
  QSignalSpy returned(view.get(), &TimetableView::cardReturned);
  testing::click_through_window(*view->viewport(), Qt::RightButton, QPoint(rect.center().x(), rect.top() + 4));
  EXPECT_EQ(returned.count(), 1);
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

// A real right press, as the window system delivers it, opens the cell menu of the card
// under the pointer, also after a left press made another card active.
TEST_F(WeekGrid, RightPressOnAPlacedCardOpensItsCellMenu) {
  school().add_card("a", {.teacher = "t2"});
  school().add_card("b", {.teacher = "t2", .subject = "art"});
  school().place("a", "d1", "l1");
  school().place("b", "d2", "l1");
  open();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(0, 0));
  ASSERT_EQ(view->active_lesson_id(), "a");
  testing::click_through_window(*view->viewport(), Qt::RightButton, centre(0, 1));
  ASSERT_EQ(shown_menus.size(), 1);
  EXPECT_TRUE(shown_menus.front().contains("Vissza az Órakártyák panelre"));
  EXPECT_EQ(view->active_lesson_id(), "b");

  // The corner button is no cell: a right click there opens no cell's menu.
  auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(corner, nullptr);
  testing::click_through_window(*corner, Qt::RightButton, corner->rect().center());
  EXPECT_EQ(shown_menus.size(), 1);
}

TEST_F(WeekGrid, DayHeaderBulkMenuCountsLockedAndUnlockedCards) {
  for (int k = 0; k < 5; ++k) {
    const QString id = QStringLiteral("m%1").arg(k);
    LessonCard& card = school().add_card(id, {.teacher = k % 2 ? "t1" : "t2"});
    // m0 and m1 are locked, m2 to m4 are not, so the menu offers to lock 3 and to unlock 2.
    card.is_locked = k < 2;
    school().place(id, "d1", QStringLiteral("l%1").arg(k + 2));
  }
  open();
  const QStringList ids = view->menus().section_lesson_ids(Qt::Horizontal, 0);
  ASSERT_EQ(ids, (QStringList{"m0", "m1", "m2", "m3", "m4"}));
  const std::unique_ptr<QMenu> menu(view->menus().build_bulk_lock_menu(ids, "oszlop"));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->accessibleName(), "Órakártyák tömeges zárolása: oszlop");
  QAction* lock = testing::action_named(*menu, "Az oszlop jelenlegi kártyáinak zárolása (3)");
  QAction* unlock = testing::action_named(*menu, "Az oszlop jelenlegi kártyáinak feloldása (2)");
  ASSERT_TRUE(lock && unlock);
  EXPECT_TRUE(lock->isEnabled());
  EXPECT_TRUE(unlock->isEnabled());
  // Column 4 has no cards, and for an empty list the builder returns no menu, so a caller has to
  // check for null.
  EXPECT_FALSE(view->menus().build_bulk_lock_menu(view->menus().section_lesson_ids(Qt::Horizontal, 4), "oszlop"));
}

TEST_F(WeekGrid, SwapModeTurnsAPressOnAPartnerIntoASwapRequest) {
  school().add_card("a", {});
  school().place("a", "d1", "l1");
  school().add_card("b", {.teacher = "t2"});
  school().place("b", "d2", "l3");
  open();
  QSignalSpy swap(view.get(), &TimetableView::swapRequested);
  // With false the emphasis is there at once, without the pulse that the next test asks for with
  // true.
  view->set_swap_candidates("a", {"b"}, false);
  EXPECT_TRUE(view->presentation().swap_candidate_emphasis);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(3, 1));
  ASSERT_EQ(swap.count(), 1);
  EXPECT_EQ(swap.at(0), (QVariantList{"a", "b"}));
  key(Qt::Key_Escape);
  EXPECT_TRUE(model->swap_candidate_lesson_ids().isEmpty());
}

TEST_F(WeekGrid, SwapPulseBlinksThreeTimesAndEndsHeavy) {
  school().add_card("a", {});
  school().place("a", "d1", "l1");
  school().add_card("b", {.teacher = "t2"});
  school().place("b", "d2", "l3");
  open();
  view->set_swap_candidates("a", {"b"}, true);
  // Six steps of 180 ms: heavy, light, heavy, light, heavy, light, heavy.
  int changes = 0;
  bool last = view->presentation().swap_candidate_emphasis;
  ASSERT_TRUE(last);
  QElapsedTimer clock;
  clock.start();
  // The six steps take 1080 ms. Watching for 1600 ms also catches a change too many, and looking
  // every 10 ms is short enough not to miss a step of 180. qWait() keeps the event loop running,
  // without which no timer would fire.
  while (clock.elapsed() < 1600) {
    QTest::qWait(10);
    if (view->presentation().swap_candidate_emphasis != last) {
      last = !last;
      ++changes;
    }
  }
  EXPECT_EQ(changes, 6);
  EXPECT_TRUE(view->presentation().swap_candidate_emphasis);
}

TEST_F(WeekGrid, CornerButtonDrivesTheRowHeaderWidthAndNeverSelectsAll) {
  school().add_card("a", {});
  school().place("a", "d1", "l1");
  open();
  const QList<QAbstractButton*> buttons = view->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(buttons.size(), 1);
  QAbstractButton* corner = buttons.front();
  EXPECT_EQ(corner->accessibleName(), "Első oszlop átméretezése");
  // Two pixels from the right edge, where the drag takes hold of the header's width.
  const QPoint edge(corner->width() - 2, corner->height() / 2);
  QTest::mousePress(corner, Qt::LeftButton, {}, edge);
  QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(60, 0)), QPointF(corner->mapToGlobal(edge + QPoint(60, 0))),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(corner, &move);
  QTest::mouseRelease(corner, Qt::LeftButton, {}, edge + QPoint(60, 0));
  // The starting width of 88 plus the 60 pixels dragged.
  EXPECT_EQ(view->row_header()->width(), 88 + 60);
  // QTableView's own corner button selects the whole table when pressed, which must not happen
  // here.
  EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
  // The corner is 60 pixels wider by now, so the edge is worked out again; a double click there
  // brings back 88.
  QTest::mouseDClick(corner, Qt::LeftButton, {}, QPoint(corner->width() - 2, corner->height() / 2));
  EXPECT_EQ(view->row_header()->width(), 88);
}

}  // namespace
}  // namespace zorvek
