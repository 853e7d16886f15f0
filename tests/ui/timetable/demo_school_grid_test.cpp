// The week grid and the shelf over the shipped demonstration schools, through the real
// session and item models.
#include "application/project/demo_catalog.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/timetable_model.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// One demonstration school open in a session, viewed as the grid of its first class that
// has cards.
struct DemoSchool : testing::BuiltDemoSchool {
  explicit DemoSchool(const DemoDescriptor& descriptor) : BuiltDemoSchool(descriptor.filename) {
    if (!session) return;
    for (const auto& [id, card] : session->commands().project().lesson_cards) {
      if (session->grid().set_view_filters(card.class_id) && !session->grid().visible_unplaced().isEmpty()) break;
    }
    grid_model = std::make_unique<TimetableModel>(*session);
    view = std::make_unique<TimetableView>(*session, grid_model.get());
    view->resize(1100, 720);
    view->show();
    QCoreApplication::processEvents();
  }

  bool loaded() const { return session != nullptr; }

  std::unique_ptr<TimetableModel> grid_model;
  std::unique_ptr<TimetableView> view;
};

// Sends a drag of the card over a viewport point and drops it there, as the window system
// would.
bool drop_at(TimetableView& view, const QString& lesson_id, const QPoint& point) {
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload(lesson_id));
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &enter);
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &move);
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &drop);
  return drop.isAccepted();
}

// The same on the cell's very last pixel row and column, where an item view would take the
// drop for one between rows.
bool drop_on_cell(TimetableView& view, const QString& lesson_id, const QModelIndex& cell) {
  return drop_at(view, lesson_id, view.visualRect(cell).bottomRight());
}

bool free_lesson_cell(const QModelIndex& cell) {
  return cell.isValid() && !cell.data(TimetableModel::BreakRole).toBool() &&
         cell.data(TimetableModel::LessonsRole).value<LessonDisplayList>().isEmpty();
}

TEST(DemoSchoolGrid, DraggedCardOfTheLargestSchoolLandsOnAFreeCellAsOneUndoStep) {
  DemoSchool demo(DEMO_CATALOG.back());
  ASSERT_TRUE(demo.loaded()) << "the build writes demo-projects beside the program";
  EditingSession& session = *demo.session;
  const QStringList shelf = session.grid().visible_unplaced();
  ASSERT_FALSE(shelf.isEmpty());
  const QString card = shelf.front();
  const int steps = session.commands().undo_stack().count();
  std::optional<GridCell> landed;
  for (int row = 0; row < demo.grid_model->rowCount() && !landed; ++row) {
    for (int column = 0; column < demo.grid_model->columnCount() && !landed; ++column) {
      const QModelIndex cell = demo.grid_model->index(row, column);
      if (!free_lesson_cell(cell)) continue;
      if (drop_on_cell(*demo.view, card, cell)) landed = GridCell{.row = row, .column = column};
    }
  }
  ASSERT_TRUE(landed) << "some free cell of the class takes the card";
  EXPECT_EQ(session.grid().location_of(card), landed);
  EXPECT_EQ(session.commands().undo_stack().count(), steps + 1);
  session.commands().undo_stack().undo();
  EXPECT_EQ(session.grid().location_of(card), std::nullopt);
  EXPECT_TRUE(session.grid().visible_unplaced().contains(card));
}

// A drop on any corner pixel of a free cell lands on that cell, and one on the first pixel of
// the next column or row lands on that next cell: the edges belong to the cells, not to the
// gaps between rows.
TEST(DemoSchoolGrid, DropsOnTheVeryEdgesOfACellLandOnTheCellUnderThePointer) {
  DemoSchool demo(DEMO_CATALOG.back());
  ASSERT_TRUE(demo.loaded()) << "the build writes demo-projects beside the program";
  EditingSession& session = *demo.session;
  TimetableView& view = *demo.view;
  const QString card = session.grid().visible_unplaced().value(0);
  ASSERT_FALSE(card.isEmpty());
  // A free cell with a free, shown neighbour one step to the right or one row down.
  const auto free_pair = [&](int row_step, int column_step) -> std::pair<QModelIndex, QModelIndex> {
    const QRect shown = view.viewport()->rect();
    for (int row = 0; row + row_step < demo.grid_model->rowCount(); ++row) {
      for (int column = 0; column + column_step < demo.grid_model->columnCount(); ++column) {
        const QModelIndex first = demo.grid_model->index(row, column);
        const QModelIndex next = demo.grid_model->index(row + row_step, column + column_step);
        if (free_lesson_cell(first) && free_lesson_cell(next) && !view.isRowHidden(row) &&
            !view.isRowHidden(row + row_step) && shown.contains(view.visualRect(next))) {
          return {first, next};
        }
      }
    }
    return {};
  };
  const auto [cell, right] = free_pair(0, 1);
  const auto [upper, below] = free_pair(1, 0);
  ASSERT_TRUE(right.isValid()) << "two free cells side by side";
  ASSERT_TRUE(below.isValid()) << "two free cells one above the other";
  const QRect rect = view.visualRect(cell);
  const std::pair<QPoint, QModelIndex> drops[] = {
      {rect.topLeft(), cell},
      {rect.topRight(), cell},
      {rect.bottomLeft(), cell},
      {rect.bottomRight(), cell},
      {view.visualRect(right).topLeft(), right},
      {view.visualRect(upper).bottomLeft(), upper},
      {view.visualRect(below).topLeft(), below},
  };
  for (const auto& [point, target] : drops) {
    ASSERT_EQ(view.indexAt(point), target) << point.x() << "," << point.y();
    const int steps = session.commands().undo_stack().index();
    EXPECT_TRUE(drop_at(view, card, point)) << point.x() << "," << point.y();
    EXPECT_EQ(session.grid().location_of(card), (GridCell{.row = target.row(), .column = target.column()}))
        << point.x() << "," << point.y();
    ASSERT_EQ(session.commands().undo_stack().index(), steps + 1);
    session.commands().undo_stack().undo();
    ASSERT_EQ(session.grid().location_of(card), std::nullopt);
  }
}

TEST(DemoSchoolGrid, PicturesOfOneClassAtFullAndSixtyPercent) {
  testing::install_application_theme();
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    DemoSchool demo(descriptor);
    ASSERT_TRUE(demo.loaded());
    testing::save_screenshot(*demo.view, QStringLiteral("week_grid_%1_100").arg(descriptor.key));
    demo.view->set_zoom_percent(60);
    testing::save_screenshot(*demo.view, QStringLiteral("week_grid_%1_60").arg(descriptor.key));
  }
}

TEST(DemoSchoolGrid, PictureOfACardBeingPlacedAndOfBothShelfForms) {
  testing::install_application_theme();
  DemoSchool demo(DEMO_CATALOG.back());
  ASSERT_TRUE(demo.loaded());
  EditingSession& session = *demo.session;
  session.previews().set_preview_lesson(session.grid().visible_unplaced().front());
  QCoreApplication::processEvents();
  testing::save_screenshot(*demo.view, QStringLiteral("week_grid_placing_card"));
  LessonCardModel side_model(session);
  LessonCardPanel side(session.events(), session.commands(), session.grid(), session.card_edits(), side_model);
  side.resize(300, 720);
  side.show();
  testing::save_screenshot(side, QStringLiteral("card_shelf_side"));
  LessonCardModel drawer_model(session);
  LessonCardPanel drawer(session.events(), session.commands(), session.grid(), session.card_edits(), drawer_model);
  drawer.set_drawer_mode();
  drawer.resize(1200, 240);
  drawer.show();
  testing::save_screenshot(drawer, QStringLiteral("card_shelf_drawer"));
}

}  // namespace
}  // namespace zorvek
