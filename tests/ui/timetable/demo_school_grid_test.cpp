// The week grid and the shelf over the shipped demonstration schools, through the real
// session and item models.
#include "application/project/demo_catalog.h"
#include "models/lesson_card_model.h"
#include "models/lesson_drag_data.h"
#include "models/timetable_model.h"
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
    for (const auto& [id, card] : session->project().lesson_cards) {
      if (session->set_view_filters(card.class_id) && !session->visible_unplaced().isEmpty()) break;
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

// Sends a drag of the card over the cell and drops it, as the window system would.
bool drop_on_cell(TimetableView& view, const QString& lesson_id, const QModelIndex& cell) {
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload(lesson_id));
  const QPoint point = view.visualRect(cell).topLeft() + QPoint(3, 3);  // near the edge on purpose
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &enter);
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &move);
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &drop);
  return drop.isAccepted();
}

TEST(DemoSchoolGrid, DraggedCardOfTheLargestSchoolLandsOnAFreeCellAsOneUndoStep) {
  DemoSchool demo(DEMO_CATALOG.back());
  ASSERT_TRUE(demo.loaded()) << "the build writes demo-projects beside the program";
  EditingSession& session = *demo.session;
  const QStringList shelf = session.visible_unplaced();
  ASSERT_FALSE(shelf.isEmpty());
  const QString card = shelf.front();
  const int steps = session.undo_stack().count();
  std::optional<GridCell> landed;
  for (int row = 0; row < demo.grid_model->rowCount() && !landed; ++row) {
    for (int column = 0; column < demo.grid_model->columnCount() && !landed; ++column) {
      const QModelIndex cell = demo.grid_model->index(row, column);
      if (cell.data(TimetableModel::BreakRole).toBool()) continue;
      if (!cell.data(TimetableModel::LessonsRole).value<LessonDisplayList>().isEmpty()) continue;
      if (drop_on_cell(*demo.view, card, cell)) landed = GridCell{.row = row, .column = column};
    }
  }
  ASSERT_TRUE(landed) << "some free cell of the class takes the card";
  EXPECT_EQ(session.location_of(card), landed);
  EXPECT_EQ(session.undo_stack().count(), steps + 1);
  session.undo_stack().undo();
  EXPECT_EQ(session.location_of(card), std::nullopt);
  EXPECT_TRUE(session.visible_unplaced().contains(card));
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
  session.set_preview_lesson(session.visible_unplaced().front());
  QCoreApplication::processEvents();
  testing::save_screenshot(*demo.view, QStringLiteral("week_grid_placing_card"));
  LessonCardModel side_model(session);
  LessonCardPanel side(session, side_model);
  side.resize(300, 720);
  side.show();
  testing::save_screenshot(side, QStringLiteral("card_shelf_side"));
  LessonCardModel drawer_model(session);
  LessonCardPanel drawer(session, drawer_model);
  drawer.set_drawer_mode();
  drawer.resize(1200, 240);
  drawer.show();
  testing::save_screenshot(drawer, QStringLiteral("card_shelf_drawer"));
}

}  // namespace
}  // namespace zorvek
