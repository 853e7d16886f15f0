// The full view over the session school: fitting, hit testing, click-to-place, keys, menus,
// drag and drop through drag data, the edge autoscroll and the corner row filter.
#include "ui/timetable/aggregate_timetable_view.h"

#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/lesson_drag_data.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/timetable/menu_answers.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "tests/ui_system/support/window_mouse.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"
#include "ui/timetable/read_only_aggregate_timetable_view.h"
#include "ui_system/tokens.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::SessionSchool;

// The session school with classes 9.A, 9.B and 10.A besides K1; card "m" of 9.A sits on
// Monday's first lesson. Weekly columns: (day d, lesson l) is column 6 * (d - 1) + (l - 1);
// grid rows count the break after the first lesson, so lesson l > 1 is grid row l.
class FullView : public ::testing::Test, protected testing::MenuAnswers {
 protected:
  // This only fills the school's project. The session, model and view do not exist until open(),
  // so a test adds its own classes and cards first and calls open() afterwards.
  void SetUp() override {
    for (const auto& [id, name] : {std::pair{"k9a", "9.A"}, {"k9b", "9.B"}, {"k10a", "10.A"}}) {
      school().add_class(id);
      // The name is what the row filter searches and what conflict tooltips show, while the tests
      // address rows by the id.
      school().project.classes.mutable_at(id).name = name;
    }
    school().add_card("m", {.class_id = "k9a", .room = "r1"});
    school().place("m", "d1", "l1");
  }

  // Builds session, model and view in that order, since each needs the one before. The runner
  // answers menus in place of the user: `choose` names the entry to pick and `shown_menus` records
  // the texts of each menu, so no popup waits for input.
  AggregateTimetableView& open(const QString& mode = "all_classes") {
    fixture.open();
    model = std::make_unique<AggregateTimetableModel>(session(), mode);
    view = std::make_unique<AggregateTimetableView>(session(), model.get(), nullptr, runner());
    // Without a visible vertical scroll bar the viewport's width does not depend on the number of
    // rows, which the exact column widths below need. The bar's value and range still work, and
    // the autoscroll test reads them.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(1200, 500);
    view->show();
    QCoreApplication::processEvents();
    return *view;
  }

  // Resizes the view so that its viewport is exactly `width` pixels wide.
  void set_viewport_width(int width) {
    // The view's width less the viewport's is what the row header and frame take up. If a 1200 px
    // view has a 1090 px viewport, a wanted 1005 gives 1200 + 1005 - 1090 = 1115.
    view->resize(view->width() + width - view->viewport()->width(), view->height());
    QCoreApplication::processEvents();
    // A failed ASSERT here leaves this helper but not the calling test, which then goes on with
    // wrong widths. Read this failure first when several are reported.
    ASSERT_EQ(view->viewport()->width(), width);
  }

  testing::CheckProject& school() { return fixture.school; }
  EditingSession& session() { return *fixture.session; }
  // The row is searched for on every call because the row filter can change the positions. -1
  // means that the entity has no row at the moment.
  int row_of(const QString& entity) const {
    for (int row = 0; row < model->rowCount(); ++row) {
      if (model->entity_id(row) == entity) return row;
    }
    return -1;
  }
  QModelIndex at(int row, int column) const { return model->index(row, column); }
  // Day and lesson count from 1. Day 2, lesson 3 gives 6 * 1 + 2 = column 8. This holds for the
  // weekly layout alone, as day_class arranges its columns differently.
  QModelIndex cell(const QString& entity, int day, int lesson) const {
    return at(row_of(entity), 6 * (day - 1) + (lesson - 1));
  }
  // visualRect() is in viewport coordinates, which is why the mouse helpers send their events to
  // the viewport and not to the view.
  QPoint centre(const QModelIndex& index) const { return view->visualRect(index).center(); }
  void click(const QModelIndex& index) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(index)); }
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view.get(), static_cast<Qt::Key>(key), modifiers);
  }
  std::vector<int> column_widths() const {
    std::vector<int> widths;
    for (int column = 0; column < model->columnCount(); ++column) widths.push_back(view->columnWidth(column));
    return widths;
  }

  // The order of these members matters: they are destroyed from the bottom up, so the view goes
  // before the model it points to, and the model before the fixture that owns the session.
  SessionSchool fixture;
  std::unique_ptr<AggregateTimetableModel> model;
  std::unique_ptr<AggregateTimetableView> view;
};

// --- Fitting -----------------------------------------------------------------------------

TEST_F(FullView, OverviewSpreadsTenColumnsOverTheViewportExactly) {
  open();
  model->set_layout_mode("day_class");
  // The grade filter leaves out 10.A and K1, so two classes times five days give ten columns.
  model->set_day_class_grades({"9"});
  ASSERT_EQ(model->columnCount(), 10);  // 9.A and 9.B on five days
  view->set_density("overview");
  set_viewport_width(1005);
  // 1005 / 10 is 100 with 5 left over, and the first five columns take one extra pixel each. The
  // sum is exactly the viewport's width, so the overview needs no horizontal scroll bar.
  std::vector<int> expected(5, 101);
  expected.insert(expected.end(), 5, 100);
  EXPECT_EQ(column_widths(), expected);
  EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The zoom leaves the overview alone.
  view->set_zoom_percent(150);
  EXPECT_EQ(column_widths(), expected);
}

TEST_F(FullView, NormalColumnsKeepTheirMinimumAndScrollAtEveryZoom) {
  open();
  ASSERT_EQ(model->columnCount(), 30);
  set_viewport_width(1200);
  EXPECT_EQ(column_widths(), std::vector<int>(30, 48));  // 1200 / 30 = 40 is below the minimum
  view->set_zoom_percent(60);
  EXPECT_EQ(column_widths(), std::vector<int>(30, 29));  // max(22, round(48 × 0.6))
  // The zoom is clamped and not refused: 200 becomes 160.
  view->set_zoom_percent(200);
  EXPECT_EQ(view->zoom_percent(), 160);
  // Back to 100 percent first, so that 64 is the unscaled minimum of the detailed density. It too
  // is above the 40 px that an even share would give.
  view->set_zoom_percent(100);
  view->set_density("detailed");
  EXPECT_EQ(column_widths(), std::vector<int>(30, 64));
}

TEST_F(FullView, WideViewportsShareTheRemainderAmongTheFirstColumns) {
  open();
  set_viewport_width(1905);  // 63 px a column with 15 pixels left over
  std::vector<int> expected(15, 64);
  expected.insert(expected.end(), 15, 63);
  // The view starts in this density, as the test of density changes shows, so this call changes
  // nothing. The widths have to come from the resize itself.
  view->set_density("normal");
  EXPECT_EQ(column_widths(), expected);
}

TEST_F(FullView, RowHeightsFollowTheFullestCell) {
  // All five cards go into one cell of 9.B. The teachers alternate, and one crowded cell is enough
  // to set the height of the whole row.
  for (int card = 0; card < 5; ++card) {
    const QString id = QStringLiteral("s%1").arg(card);
    school().add_card(id, {.teacher = card % 2 ? "t1" : "t2", .class_id = "k9b"});
    school().place(id, "d2", "l3");
  }
  open();
  EXPECT_EQ(view->rowHeight(row_of("k9b")), 41);  // 5 × 7 + 4 + 2
  // 9.A has a single card, so its row stays at the minimum: 36 px here and 24 px in the overview.
  EXPECT_EQ(view->rowHeight(row_of("k9a")), 36);
  view->set_density("overview");
  EXPECT_EQ(view->rowHeight(row_of("k9b")), 31);  // 5 × 5 + 4 + 2
  EXPECT_EQ(view->rowHeight(row_of("k9a")), 24);
}

TEST_F(FullView, DensityChangesAreReportedOnceAndUnknownOnesIgnored) {
  open();
  QSignalSpy changes(view.get(), &AggregateTimetableView::densityChanged);
  // Setting the density the view already has must not emit, and neither must an unknown name,
  // which also leaves the density as it was. Of the four calls, the first "overview" alone is
  // reported.
  view->set_density("normal");
  view->set_density("weird");
  view->set_density("overview");
  view->set_density("overview");
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.front().front().toString(), "overview");
  EXPECT_EQ(view->density(), "overview");
}

// --- Hit testing, clicks and menus -------------------------------------------------------

TEST_F(FullView, SevenCardsShowFourBarsAndAnOverflowWhoseChooserPicksTheSixth) {
  QStringList cards;
  for (int card = 0; card < 7; ++card) {
    const QString id = QStringLiteral("c%1").arg(card);
    school().add_card(id, {.teacher = card % 2 ? "t1" : "t2", .class_id = "k9b"});
    school().place(id, "d2", "l3");
    // The stack order fixes the sequence in the cell, so the model's ids can be compared with
    // `cards` directly. The distinct titles let the chooser tell the cards apart.
    school().project.placements.mutable_at(id).stack_order = card;
    school().project.lesson_cards.mutable_at(id).title_override = QStringLiteral("Óra %1").arg(card);
    cards << id;
  }
  open();
  const QModelIndex crowded = cell("k9b", 2, 3);
  ASSERT_EQ(model->lesson_ids(crowded), cards);
  const QRect rect = view->visualRect(crowded);
  // Five slots: four card bars, then the overflow bar at the bottom.
  const QPoint first_bar(rect.center().x(), rect.top() + 3);
  const QPoint overflow_bar(rect.center().x(), rect.bottom() - 3);
  // The view's hit test has to use the same bars that are painted. With no active card the first
  // four cards, c0 to c3, have bars of their own.
  EXPECT_EQ(view->cell_geometry().lesson_id_at_position(first_bar), "c0");
  ASSERT_TRUE(view->cell_geometry().cell_hit_at_position(overflow_bar));
  EXPECT_EQ(view->cell_geometry().cell_hit_at_position(overflow_bar)->kind, AggregateCellHit::Kind::Overflow);

  // This is the chooser's text for one card: subject, group and teacher. It has to be set before
  // the press, because the chooser opens and is answered inside the press handler, with no release
  // needed.
  choose = session().grid().lessons().at("c5").subject + " · " + session().grid().lessons().at("c5").group + " · " +
           session().grid().lessons().at("c5").teacher;
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, overflow_bar);
  ASSERT_FALSE(shown_menus.isEmpty());
  EXPECT_EQ(shown_menus.back().front(), "A cella 7 kártyája");
  // One heading and seven cards: the chooser lists the visible cards as well as the hidden ones.
  EXPECT_EQ(shown_menus.back().size(), 8);
  EXPECT_EQ(model->active_lesson_id(), "c5");
  // Dragging a hidden card shows only its own bar, the one it takes as the active card.
  const QRect image = view->cell_geometry().drag_image_rect(crowded, "c6");
  EXPECT_EQ(image.height(), 7);
  EXPECT_EQ(image.top(), rect.top() + 1 + 3 * 8);
  // A card that is alone in its cell has no bar, so the whole cell is the drag image.
  EXPECT_EQ(view->cell_geometry().drag_image_rect(cell("k9a", 1, 1), "m"), view->visualRect(cell("k9a", 1, 1)));
  // The active card takes the fourth bar.
  const QPoint fourth_bar(rect.center().x(), rect.bottom() - 10);
  // The fourth bar covers the pixels 25 to 31 below the top of the cell. Making c5 active pushed
  // c3 out of it, while the first three bars kept their cards.
  EXPECT_EQ(view->cell_geometry().lesson_id_at_position(fourth_bar), "c5");
  EXPECT_EQ(view->cell_geometry().lesson_id_at_position(first_bar), "c0");
}

// The row is tall enough for five bars, yet the overview paints at most four slots. A hit test
// with the normal five-slot limit would fit all five cards and find no overflow at all, so this
// point would hit the last card.
TEST_F(FullView, OverviewHitTestsWithThePaintedFourSlotLayout) {
  for (int card = 0; card < 5; ++card) {
    const QString id = QStringLiteral("c%1").arg(card);
    school().add_card(id, {.teacher = card % 2 ? "t1" : "t2", .class_id = "k9b"});
    school().place(id, "d2", "l3");
  }
  open();
  view->set_density("overview");
  const QModelIndex crowded = cell("k9b", 2, 3);
  const QRect rect = view->visualRect(crowded);
  ASSERT_EQ(view->rowHeight(crowded.row()), 31);
  ASSERT_EQ(rect.height(), 30);  // the grid line takes the last pixel row
  // 30 px less the border and three gaps leave 25, split into 7, 6, 6 and 6. The overflow bar
  // covers the pixels 23 to 28 below the top, and the point tested is at 27.
  const std::optional<AggregateCellHit> hit =
      view->cell_geometry().cell_hit_at_position(QPoint(rect.center().x(), rect.bottom() - 2));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->kind, AggregateCellHit::Kind::Overflow);
}

TEST_F(FullView, AClickOnAFreeCellOfTheActiveCardsRowRequestsItsPlacement) {
  open();
  QSignalSpy requests(view.get(), &AggregateTimetableView::placementRequested);
  QSignalSpy targets(view.get(), &AggregateTimetableView::targetHovered);
  QSignalSpy selected(view.get(), &AggregateTimetableView::lessonSelected);
  // The first click lands on a card and so selects it. Placement starts with a later click on
  // another cell, which is why there is no request yet.
  click(cell("k9a", 1, 1));
  EXPECT_EQ(model->active_lesson_id(), "m");
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.front().front().value<std::optional<QString>>(), view->lesson_text("m"));
  EXPECT_TRUE(requests.isEmpty());

  // Another class's row: nothing is requested; the target reports the mismatch.
  targets.clear();
  click(cell("k9b", 1, 3));
  EXPECT_TRUE(requests.isEmpty());
  ASSERT_FALSE(targets.isEmpty());
  const auto preview = targets.back().front().value<std::optional<PreviewCellStatus>>();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->status, "blocked");
  EXPECT_EQ(preview->message, model->card_mismatch_message(true));

  click(cell("k9a", 2, 4));
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests.front().at(0).toString(), "m");
  // The request carries grid coordinates and not the model's: row 4 is lesson 4, because row 1 is
  // the break, and column 1 is the second day, counted from zero.
  EXPECT_EQ(requests.front().at(1).toInt(), 4);  // lesson 4 under the break row
  EXPECT_EQ(requests.front().at(2).toInt(), 1);
  // The view never writes the placement itself.
  EXPECT_EQ(session().commands().project().placements.at("m").bell_period_id, "l1");
}

TEST_F(FullView, KeysRequestCancelReturnAndOpenTheEntity) {
  // A card of two lessons, so it has a start cell and a second cell that it covers too. Enter
  // treats the two differently below.
  school().add_card("two", {.class_id = "k10a", .duration = 2});
  school().place("two", "d3", "l3");
  open();
  QSignalSpy requests(view.get(), &AggregateTimetableView::placementRequested);
  QSignalSpy cancelled(view.get(), &AggregateTimetableView::placementCancelled);
  QSignalSpy entities(view.get(), &AggregateTimetableView::entityActivated);
  QSignalSpy returned(view.get(), &AggregateTimetableView::cardReturned);
  click(cell("k10a", 3, 3));
  ASSERT_EQ(model->active_lesson_id(), "two");
  key(Qt::Key_Return);
  EXPECT_TRUE(requests.isEmpty()) << "Enter on the start cell does nothing";
  // Lesson 4 lies inside the card's own span but is not its start, so it is a real target: the
  // card would start one lesson later.
  view->setCurrentIndex(cell("k10a", 3, 4));
  key(Qt::Key_Return);
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests.front().at(1).toInt(), 4);
  // With Ctrl, Enter ignores the active card and opens the entity of the current row.
  key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(entities.count(), 1);
  EXPECT_EQ(entities.front().front().toString(), "k10a");
  key(Qt::Key_Escape);
  EXPECT_EQ(cancelled.count(), 1);

  // Delete on a locked card is refused by the session: nothing is returned.
  session().card_edits().set_lesson_card_locked("two", true);
  view->setCurrentIndex(cell("k10a", 3, 3));
  // Escape came before this, so the current cell and the active card are both set again instead of
  // being taken for granted. The same is done before the second Delete.
  model->set_active_lesson(QStringLiteral("two"));
  key(Qt::Key_Delete);
  EXPECT_TRUE(returned.isEmpty());
  EXPECT_TRUE(session().commands().project().placements.contains("two"));
  session().card_edits().set_lesson_card_locked("two", false);
  view->setCurrentIndex(cell("k10a", 3, 3));
  model->set_active_lesson(QStringLiteral("two"));
  key(Qt::Key_Delete);
  ASSERT_EQ(returned.count(), 1);
  // The placement is gone and the active card is cleared, so that a later click or key does not
  // act on a card that has left the grid.
  EXPECT_FALSE(session().commands().project().placements.contains("two"));
  EXPECT_EQ(model->active_lesson_id(), std::nullopt);
}

TEST_F(FullView, DoubleClicksEditTheActiveCardOrOpenTheRowsEntity) {
  open();
  QSignalSpy edits(view.get(), &AggregateTimetableView::editRequested);
  QSignalSpy entities(view.get(), &AggregateTimetableView::entityActivated);
  // The single click makes "m" active, and the double click then edits the active card. On the
  // empty cell of 9.B below, a double click opens the row's class instead.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(cell("k9a", 1, 1)));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre(cell("k9a", 1, 1)));
  ASSERT_EQ(edits.count(), 1);
  EXPECT_EQ(edits.front().front().toString(), "m");
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(cell("k9b", 2, 2)));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre(cell("k9b", 2, 2)));
  ASSERT_EQ(entities.count(), 1);
  EXPECT_EQ(entities.front().front().toString(), "k9b");
}

TEST_F(FullView, MenusOfACardAnEmptyCellAndAHeader) {
  open();
  // An empty cell offers the densities, the current one checked.
  choose = "Teljes hét";
  // The click goes through the window and not straight to the viewport, so Qt's own event delivery
  // leads to the context menu.
  testing::click_through_window(*view->viewport(), Qt::RightButton, centre(cell("k9b", 2, 2)));
  ASSERT_EQ(shown_menus.size(), 1);
  EXPECT_EQ(shown_menus.back(), (QStringList{"Részletes", "Kompakt", "Teljes hét"}));
  EXPECT_EQ(view->density(), "overview");
  // The menu has just switched to the overview. The card's menu is tested in the normal density
  // again.
  view->set_density("normal");

  // A card, by a real right click: the shared cell menu without the swap search, whose return reaches the session.
  QSignalSpy returned(view.get(), &AggregateTimetableView::cardReturned);
  // The answer is set before the click, as the menu runs within it. This entry really takes "m"
  // off the grid, and the column header check at the end depends on that.
  choose = "Vissza az Órakártyák panelre";
  testing::click_through_window(*view->viewport(), Qt::RightButton, centre(cell("k9a", 1, 1)));
  ASSERT_EQ(shown_menus.size(), 2);
  EXPECT_FALSE(shown_menus.back().contains("Ütközésmentes cserepartnerek keresése"));
  EXPECT_TRUE(shown_menus.back().contains("Szerkesztés"));
  ASSERT_EQ(returned.count(), 1);
  EXPECT_FALSE(session().commands().project().placements.contains("m"));

  // The row filter button in the corner is no cell: a right click there opens no cell's menu.
  choose.clear();
  QToolButton* corner = view->row_filter_button();
  ASSERT_NE(corner, nullptr);
  // The button lies inside the view, so a right click it passed on could reach the view and open
  // the menu of some cell. The count of two shows that this does not happen.
  testing::click_through_window(*corner, Qt::RightButton, corner->rect().center());
  EXPECT_EQ(shown_menus.size(), 2);

  // A column header whose cells are empty shows nothing.
  QHeaderView* columns = view->horizontalHeader();
  // The signal is emitted directly, 3 px into the first column. "m" was the sole card of Monday's
  // first lesson and has been returned above, so the column is empty now. With these steps in
  // another order the header would have a card to offer.
  emit columns->customContextMenuRequested(QPoint(columns->sectionViewportPosition(0) + 3, 30));
  EXPECT_EQ(shown_menus.size(), 2);
}

// The colour at a point of the view's viewport as painted.
QColor painted_colour(AggregateTimetableView& view, const QPoint& point) {
  // grab() renders the viewport afresh, so the result does not depend on what the screen shows.
  // The point is in viewport coordinates and is used as an image pixel, which assumes a device
  // pixel ratio of 1.
  return view.viewport()->grab().toImage().pixelColor(point);
}

TEST_F(FullView, ACardOfAnotherRowPaintsMismatchCellsAndOverviewShowsTheirBlockedFrame) {
  school().add_card("other", {.teacher = "t2", .class_id = "k9b"});
  school().place("other", "d2", "l2");
  open();
  model->set_active_lesson(QStringLiteral("m"));
  QCoreApplication::processEvents();
  const QModelIndex foreign = cell("k9b", 2, 2);
  const QRect rect = view->visualRect(foreign);
  // QColor::name() gives lower-case hex digits, hence toUpper() before the comparison with the
  // token. The cell already holds a card of its own, yet the active card's mismatch decides its
  // colour.
  EXPECT_EQ(painted_colour(*view, rect.topLeft() + QPoint(2, rect.height() / 2)).name().toUpper(),
            QString(COLORS.danger_surface)) << "a mismatch cell is red";
  // An empty cell in the wrong row is red as well, not just one with a card.
  const QRect empty_foreign = view->visualRect(cell("k9b", 3, 5));
  EXPECT_EQ(painted_colour(*view, empty_foreign.center()).name().toUpper(), QString(COLORS.danger_surface));

  view->set_density("overview");
  QCoreApplication::processEvents();
  // The sample lies 1 px from the left edge, on the frame. The second sample, near the centre,
  // shows that the red surface does not fill a micro card.
  const QRect micro = view->visualRect(foreign);
  // Micro cards keep their own fill and show the target status as a frame instead.
  EXPECT_EQ(painted_colour(*view, micro.topLeft() + QPoint(1, micro.height() / 2)).name().toUpper(),
            QString(COLORS.danger));
  EXPECT_NE(painted_colour(*view, micro.center() + QPoint(3, 0)).name().toUpper(), QString(COLORS.danger_surface));
}

// Two cards of one teacher in one slot: each cell shows the conflict's danger dog-ear and its
// tooltip names the other card, in every form of the cell, until the conflict is gone.
TEST_F(FullView, CardsWithAHardConflictAreMarkedUntilTheConflictIsGone) {
  // The teacher is left at the fixture's default, which "m" has too. The same slot in two
  // different classes is therefore a conflict of the teacher alone.
  school().add_card("t", {.class_id = "k9b", .subject = "art"});
  school().place("t", "d1", "l1");
  open();
  // The dog-ear is in the top left corner, so a sample 2 px in from both edges hits it.
  const auto ear = [&](const QModelIndex& index) {
    const QRect rect = view->visualRect(index);
    return painted_colour(*view, rect.topLeft() + QPoint(2, 2)).name().toUpper();
  };
  EXPECT_EQ(ear(cell("k9a", 1, 1)), QString(COLORS.danger));
  EXPECT_EQ(ear(cell("k9b", 1, 1)), QString(COLORS.danger));
  auto* delegate = qobject_cast<AggregateTimetableCardDelegate*>(view->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  // The tooltip of the 9.B card has to name the other party, which is the mathematics lesson of
  // 9.A, and not the card itself.
  const QString tooltip = delegate->tooltip_text(cell("k9b", 1, 1));
  EXPECT_TRUE(tooltip.contains("Tanári ütközés")) << tooltip.toStdString();
  EXPECT_TRUE(tooltip.contains("Ütköző óra: Matematika · 9.A")) << tooltip.toStdString();

  view->set_density("overview");
  QCoreApplication::processEvents();
  // In the overview the conflict shows as a strip on the left edge, so the sample moves from the
  // corner to the middle of that edge.
  const QRect micro = view->visualRect(cell("k9b", 1, 1));
  EXPECT_EQ(painted_colour(*view, micro.topLeft() + QPoint(1, micro.height() / 2)).name().toUpper(),
            QString(COLORS.danger))
      << "the micro card's strip";
  view->set_density("normal");

  // Row 2 is the second lesson, as row 1 is the break, and column 0 is Monday. The session is
  // changed directly, so the view has to learn of the move by itself.
  ASSERT_TRUE(session().manual_placement().move_lesson("t", GridCell{.row = 2, .column = 0}));
  QCoreApplication::processEvents();
  EXPECT_NE(ear(cell("k9b", 1, 2)), QString(COLORS.danger));
  // "m" was not moved, but its mark must go too: ending the conflict affects both cells and not
  // just the one that changed.
  EXPECT_NE(ear(cell("k9a", 1, 1)), QString(COLORS.danger));
  EXPECT_FALSE(delegate->tooltip_text(cell("k9b", 1, 2)).contains("ütközés"));
}

// --- Drag and drop -----------------------------------------------------------------------

struct DragResult {
  bool entered = false;
  bool moved = false;
  bool dropped = false;
};

// Sends enter, move and drop whatever the previous answer was. In a real drag a refused enter
// would end the matter, but here each handler has to refuse by itself. The mime data lives on the
// stack and so outlasts all three events.
DragResult drag_over(AggregateTimetableView& view, const QByteArray& payload, const QPoint& point) {
  QMimeData data;
  data.setData(MIME_TYPE, payload);
  DragResult result;
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &enter);
  result.entered = enter.isAccepted();
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &move);
  result.moved = move.isAccepted();
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &drop);
  result.dropped = drop.isAccepted();
  return result;
}

// The card has no placement at the start, as when it is dragged in from outside the grid. Lesson 3
// of day 2 becomes grid row 3 and column 1 in the request.
TEST_F(FullView, ADropOnAnEvaluatedCellOfTheCardsRowBecomesAPlacementRequest) {
  school().add_card("free", {.class_id = "k9b"});
  open();
  QSignalSpy requests(view.get(), &AggregateTimetableView::placementRequested);
  QSignalSpy targets(view.get(), &AggregateTimetableView::targetHovered);
  const DragResult result = drag_over(*view, lesson_drag_payload("free"), centre(cell("k9b", 2, 3)));
  EXPECT_TRUE(result.entered);
  EXPECT_TRUE(result.moved);
  EXPECT_TRUE(result.dropped);
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests.front().at(0).toString(), "free");
  EXPECT_EQ(requests.front().at(1).toInt(), 3);
  EXPECT_EQ(requests.front().at(2).toInt(), 1);
  EXPECT_EQ(model->active_lesson_id(), "free");
  // The drop clears the target report and the hovered cell.
  EXPECT_EQ(targets.back().front().value<std::optional<PreviewCellStatus>>(), std::nullopt);
  EXPECT_EQ(model->hovered_cell(), std::pair(-1, -1));
  // As with a click, the drop only asks. The card stays unplaced, because no one is connected to
  // the signal here.
  EXPECT_FALSE(session().commands().project().placements.contains("free"));
}

TEST_F(FullView, DropsOnAnotherRowAndUntrustedDataAreIgnored) {
  school().add_card("free", {.class_id = "k9b"});
  open();
  QSignalSpy requests(view.get(), &AggregateTimetableView::placementRequested);
  // The card itself is valid but the row belongs to another class, so only the drop has to be
  // refused. Whether the enter is accepted is left open.
  EXPECT_FALSE(drag_over(*view, lesson_drag_payload("free"), centre(cell("k9a", 2, 3))).dropped);
  // Covers text that is no JSON, an empty id, a missing key, a well-formed payload for a card the
  // session does not have, and bytes that are not valid UTF-8. These are refused at the enter
  // already.
  for (const QByteArray& payload : {QByteArray("not json"), QByteArray(R"({"lesson_id": ""})"),
                                    QByteArray(R"({"other": "free"})"), lesson_drag_payload("unknown"),
                                    QByteArray("\xff\xfe")}) {
    const DragResult result = drag_over(*view, payload, centre(cell("k9b", 2, 3)));
    EXPECT_FALSE(result.entered) << payload.toStdString();
    EXPECT_FALSE(result.dropped) << payload.toStdString();
  }
  EXPECT_TRUE(requests.isEmpty());
}

TEST_F(FullView, ALockedCardSendsItsNoticeOncePerPress) {
  // The lock is set in the project before open(), so the session starts with a locked card.
  school().project.lesson_cards.mutable_at("m").is_locked = true;
  open();
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  const QPoint start = centre(cell("k9a", 1, 1));
  for (int press = 0; press < 2; ++press) {
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    // Three moves of 10, 20 and 30 px while the button is held. The notice must come once and not
    // once per move, and a new press allows it again: two presses give two notices.
    for (int step = 1; step <= 3; ++step) {
      // The event is built by hand so that it reports the left button as held. For a move Qt
      // expects that in the buttons argument, with NoButton as the button that caused the event.
      QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(10 * step, 0)),
                       view->viewport()->mapToGlobal(QPointF(start + QPoint(10 * step, 0))), Qt::NoButton,
                       Qt::LeftButton, {});
      QApplication::sendEvent(view->viewport(), &move);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, start + QPoint(30, 0));
  }
  ASSERT_EQ(blocked.count(), 2);
  EXPECT_EQ(blocked.front().front().toString(), "Az órakártya zárolva van. Mozgatás előtt oldd fel.");
}

TEST_F(FullView, ADragNearTheEdgeScrollsAndTheWheelScrollsOnlyOverTheViewport) {
  // Thirty more classes make 34 rows of at least 36 px, far more than the 500 px view can show.
  // Without them there would be nothing to scroll.
  for (int extra = 0; extra < 30; ++extra) {
    const QString id = QStringLiteral("x%1").arg(extra);
    school().add_class(id);
    school().project.classes.mutable_at(id).name = QStringLiteral("12.%1").arg(extra, 2, 10, QLatin1Char('0'));
  }
  school().add_card("free", {.class_id = "k9b"});
  open();
  ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload("free"));
  // Two pixels above the bottom edge is well inside the zone that scrolls during a drag.
  const QPoint near_bottom(300, view->viewport()->height() - 2);
  QDragEnterEvent enter(near_bottom, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  EXPECT_TRUE(view->card_drag().autoscroll_active());
  // The scrolling is driven by a timer, so the test has to let the event loop run. Three intervals
  // and a small margin leave time for at least one step.
  QTest::qWait(3 * AggregateCardDrag::AUTOSCROLL_INTERVAL_MS + 20);
  const int scrolled = view->verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);
  // Moving to the middle stops the timer. The scroll position is then steady, and the wheel checks
  // below can be compared with it.
  QDragMoveEvent middle(QPoint(300, view->viewport()->height() / 2), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &middle);
  EXPECT_FALSE(view->card_drag().autoscroll_active());

  // A wheel turn anywhere in the program while the card is over the viewport scrolls it.
  const QPointF inside = view->viewport()->mapToGlobal(QPointF(300, 100));
  QWheelEvent wheel(QPointF(5, 5), inside, QPoint(), QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->horizontalHeader(), &wheel);
  EXPECT_GT(view->verticalScrollBar()->value(), scrolled);
  EXPECT_TRUE(wheel.isAccepted());
  const int after_wheel = view->verticalScrollBar()->value();
  // 50 px left of the viewport, over the row header. The filter is still active, but the position
  // alone rules this turn out.
  const QPointF outside = view->viewport()->mapToGlobal(QPointF(-50, 100));
  QWheelEvent away(QPointF(5, 5), outside, QPoint(), QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->horizontalHeader(), &away);
  EXPECT_EQ(view->verticalScrollBar()->value(), after_wheel);
  // Leaving has to remove the filter. The last turn has the same position as the first one, so the
  // position cannot be the reason that nothing scrolls.
  QDragLeaveEvent leave;
  QApplication::sendEvent(view->viewport(), &leave);
  QWheelEvent later(QPointF(5, 5), inside, QPoint(), QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->horizontalHeader(), &later);
  EXPECT_EQ(view->verticalScrollBar()->value(), after_wheel) << "no filter once the drag has left";
}

// The zone is 56 px deep at 600 px: 55 gives the smallest step of 3, 56 gives none, and 10 gives
// 20. Positions beyond an edge are held at 24, with a minus sign towards the start. At 80 px two
// such zones would overlap, so each is cut to half the extent: 39 still scrolls and 40 does not.
// An empty extent gives 0.
TEST(FullViewAutoscroll, StepsRiseTowardsTheEdges) {
  const struct Case {
    int coordinate;
    int extent;
    int step;
  } cases[] = {{10, 600, -20}, {56, 600, 0}, {55, 600, -3}, {300, 600, 0}, {599, 600, 24},
               {700, 600, 24},  {-40, 600, -24}, {39, 80, -3}, {40, 80, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(AggregateCardDrag::edge_autoscroll_delta(c.coordinate, c.extent), c.step)
        << c.coordinate << " of " << c.extent;
  }
}

// --- Corner button, headers and card texts -----------------------------------------------

TEST_F(FullView, TheRowFilterChoosesRowsAndTheCornerTellsHowManyShow) {
  open();
  QToolButton* corner = view->row_filter_button();
  EXPECT_EQ(corner->text(), "Osztály");
  EXPECT_EQ(corner->accessibleDescription(), "Minden osztály megjelenik.");
  EXPECT_EQ(corner->toolTip(), "Minden osztály megjelenik. Kattints a sorok kiválasztásához.");
  QMenu* menu = view->row_filter_menu();
  ASSERT_NE(menu, nullptr);
  auto* list = menu->findChild<QListWidget*>("AggregateRowFilterList");
  auto* search = menu->findChild<QLineEdit*>();
  ASSERT_TRUE(list && search);
  // The list has the three classes of SetUp and K1 from the fixture, all of them shown at first.
  ASSERT_EQ(list->count(), 4);
  // The leading blank is part of the test: the search ignores it and still finds 9.A and 9.B.
  search->setText(" 9.");
  QPushButton* none = nullptr;
  // Several buttons share this object name, so the right one is found by its text.
  for (auto* button : menu->findChildren<QPushButton*>("AggregateRowFilterSecondary")) {
    if (button->text() == "Egyik sem") none = button;
  }
  ASSERT_NE(none, nullptr);
  none->click();  // unchecks 9.A and 9.B only
  // The search narrows the list but does not change the choice. Clearing it shows K1 and 10.A
  // again, both still checked.
  search->clear();
  menu->findChild<QPushButton*>("AggregateRowFilterApply")->click();
  // Nothing changes in the model before Apply. K1 and 10.A remain, which the corner describes as 2
  // of 4.
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(row_of("k9a"), -1);
  EXPECT_EQ(view->row_filter_button()->accessibleDescription(), "2 / 4 osztály jelenik meg.");
  EXPECT_EQ(aggregate_row_filter_description("all_teachers", 12, 30), "12 / 30 tanár jelenik meg.");
}

TEST_F(FullView, TheDayClassLayoutShowsTheHourCaptionAndWidensTheRowHeader) {
  open();
  AggregateDayHeader* header = view->row_header();
  // 70 px is allowed in the weekly layout but is below the minimum of 96 in day_class, so the
  // change of layout has to widen the header.
  header->set_resizable_width(70);
  model->set_layout_mode("day_class");
  QToolButton* corner = view->row_filter_button();
  EXPECT_EQ(corner->text(), "Óra");
  EXPECT_FALSE(corner->isEnabled());
  // The rows are lessons here and not classes, so there is nothing to filter: the button is
  // disabled and has no menu.
  EXPECT_EQ(corner->menu(), nullptr);
  EXPECT_EQ(header->width(), 96);
  header->set_resizable_width(40);
  EXPECT_EQ(header->width(), 96);
  EXPECT_EQ(view->accessibleName(), "Napok és osztályok órarendje");
  model->set_layout_mode("weekly");
  // Going back does not restore the earlier 70 px. The header keeps 96 until it is resized, and
  // then the weekly minimum of 56 applies again.
  EXPECT_EQ(header->width(), 96);
  header->set_resizable_width(40);
  EXPECT_EQ(header->width(), 56);
  // The corner button lies over the header's corner, so it has to follow the new width.
  EXPECT_EQ(corner->geometry().width(), 56);
  EXPECT_TRUE(corner->isEnabled());
}

TEST_F(FullView, TheCornerGripResizesTheRowHeader) {
  open();
  AggregateDayHeader* header = view->row_header();
  QToolButton* corner = view->row_filter_button();
  QSignalSpy widths(header, &AggregateDayHeader::widthChanged);
  // Three pixels from the right edge is on the resize grip. A press there starts a resize instead
  // of opening the filter menu.
  const QPoint edge(corner->width() - 3, corner->height() / 2);
  QTest::mousePress(corner, Qt::LeftButton, {}, edge);
  QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(400, 0)), corner->mapToGlobal(QPointF(edge + QPoint(400, 0))),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(corner, &move);
  QTest::mouseRelease(corner, Qt::LeftButton, {}, edge + QPoint(400, 0));
  // 400 px to the right would go far beyond the limit, so the width stops at 260.
  EXPECT_EQ(header->width(), 260);
  // The grip has moved with the wider corner, so its position is worked out afresh; `edge` would
  // now be in the middle of the button. A double click resets the width to 104 and reports it.
  QTest::mouseDClick(corner, Qt::LeftButton, {}, QPoint(corner->width() - 3, corner->height() / 2));
  EXPECT_EQ(header->width(), 104);
  EXPECT_EQ(widths.back().front().toInt(), 104);
}

TEST(AggregateDayHeaderTest, WidthLimitsAndLabels) {
  AggregateDayHeader rows(Qt::Vertical);
  QSignalSpy widths(&rows, &AggregateDayHeader::widthChanged);
  rows.set_resizable_width(300);
  EXPECT_EQ(rows.width(), 260);
  // The request for 300 was already cut to 260, so this call changes nothing and the signal count
  // stays at one.
  rows.set_resizable_width(260);
  EXPECT_EQ(widths.count(), 1);
  rows.set_resizable_width(40);
  EXPECT_EQ(rows.width(), 56);
  AggregateDayHeader columns(Qt::Horizontal);
  const int height = columns.height();
  // A horizontal header ignores the call, as its height is fixed at 42 px.
  columns.set_resizable_width(150);
  EXPECT_EQ(columns.height(), height);
  EXPECT_EQ(height, 42);
  // The size is kept between 6.5 and 9 points: 20 ends at the lower bound, 40 at the upper one,
  // and 25.6 lies between them.
  EXPECT_DOUBLE_EQ(AggregateDayHeader::lower_label_point_size(20), 6.5);
  EXPECT_DOUBLE_EQ(AggregateDayHeader::lower_label_point_size(25.6), 8.0);
  EXPECT_DOUBLE_EQ(AggregateDayHeader::lower_label_point_size(40), 9.0);
  // At 48 px the day is cut to two letters, and at 56 px the full name is used.
  EXPECT_EQ(AggregateDayHeader::day_band_label("Hétfő", 48), "Hé");
  EXPECT_EQ(AggregateDayHeader::day_band_label("Hétfő", 56), "Hétfő");
}

TEST_F(FullView, CardTextsNameSubjectGroupTeacherRoomWeekAndDuration) {
  // This card is never placed, so the text has to come from the card's own data and not from a
  // cell.
  school().add_card("ab", {.teacher = "t2", .class_id = "k9b", .week_mode = "A", .duration = 2});
  open();
  const LessonDisplay& m = session().grid().lessons().at("m");
  // The week and the duration appear when they differ from a weekly single lesson, so "m" has
  // neither. No card and an unknown id both give an empty text.
  EXPECT_EQ(view->lesson_text("m"), m.subject + " · " + m.group + "\n" + m.teacher + " · " + m.room);
  const LessonDisplay& ab = session().grid().lessons().at("ab");
  EXPECT_EQ(view->lesson_text("ab"),
            ab.subject + " · " + ab.group + "\n" + ab.teacher + " · " + ab.room + " · A hét · 2 egymást követő óra");
  EXPECT_EQ(view->lesson_text(std::nullopt), "");
  EXPECT_EQ(view->lesson_text("unknown"), "");
}

TEST_F(FullView, TheReadOnlyPreviewNeitherSelectsNorRequests) {
  // The fixture's own open() is not used, so `view` stays null here, and helpers such as click()
  // and centre() cannot be used. The preview is a local object and goes before the model.
  fixture.open();
  model = std::make_unique<AggregateTimetableModel>(session());
  ReadOnlyAggregateTimetableView preview(session(), model.get());
  preview.resize(1200, 500);
  preview.show();
  QCoreApplication::processEvents();
  QSignalSpy requests(&preview, &AggregateTimetableView::placementRequested);
  QSignalSpy selected(&preview, &AggregateTimetableView::lessonSelected);
  const int row = [&] {
    for (int r = 0; r < model->rowCount(); ++r) {
      if (model->entity_id(r) == "k9a") return r;
    }
    return -1;
  }();
  // Column 0 is Monday's first lesson, where "m" lies. In the editable view this same click
  // selects the card.
  QTest::mouseClick(preview.viewport(), Qt::LeftButton, {}, preview.visualRect(model->index(row, 0)).center());
  EXPECT_TRUE(selected.isEmpty());
  EXPECT_EQ(model->active_lesson_id(), std::nullopt);
  EXPECT_FALSE(preview.row_filter_button()->isVisible());
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload("m"));
  // Column 3 is a free lesson in the card's own row, a target the editable view would accept. The
  // refusal therefore comes from the preview being read-only, and it comes at the enter already.
  QDragEnterEvent enter(preview.visualRect(model->index(row, 3)).center(), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(preview.viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_TRUE(requests.isEmpty());
}

}  // namespace
}  // namespace zorvek
