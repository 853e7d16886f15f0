// The full view over the largest shipped demonstration school: pictures of every density in
// both layouts, and a card of the drawer dragged onto the table.
#include "application/project/demo_catalog.h"
#include "models/aggregate_timetable_model.h"
#include "models/lesson_drag_data.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

struct LargestSchool : testing::BuiltDemoSchool {
  LargestSchool() : BuiltDemoSchool(DEMO_CATALOG.back().filename) {
    if (!session) return;
    page = std::make_unique<FullViewPage>(*session);
    page->resize(1600, 900);
    page->show();
    QCoreApplication::processEvents();
  }

  std::unique_ptr<FullViewPage> page;
};

TEST(FullViewDemoSchool, PicturesOfEveryDensityInBothLayouts) {
  testing::install_application_theme();
  LargestSchool school;
  ASSERT_TRUE(school.page) << "the build writes demo-projects beside the program";
  AggregateTimetableModel& model = *school.page->model();
  AggregateTimetableView& view = *school.page->view();
  ASSERT_GT(model.rowCount(), 0);
  ASSERT_GT(model.columnCount(), 0);
  for (const QString& layout : {QStringLiteral("weekly"), QStringLiteral("day_class")}) {
    model.set_layout_mode(layout);
    for (const QString& density : {QStringLiteral("detailed"), QStringLiteral("normal"), QStringLiteral("overview")}) {
      view.set_density(density);
      QCoreApplication::processEvents();
      if (density == u"overview") {
        int total = 0;
        for (int column = 0; column < model.columnCount(); ++column) total += view.columnWidth(column);
        EXPECT_EQ(total, view.viewport()->width()) << "the overview week fills the viewport exactly";
      }
      testing::save_screenshot(*school.page, QStringLiteral("full_view_%1_%2").arg(layout, density));
    }
  }
  model.set_layout_mode("weekly");
  model.set_mode("all_teachers");
  view.set_density("normal");
  QCoreApplication::processEvents();
  testing::save_screenshot(*school.page, QStringLiteral("full_view_teachers_normal"));
}

TEST(FullViewDemoSchool, PictureOfAShelfCardBeingPlaced) {
  testing::install_application_theme();
  LargestSchool school;
  ASSERT_TRUE(school.page);
  EditingSession& session = *school.session;
  ASSERT_FALSE(session.visible_unplaced().isEmpty());
  const QString card = session.visible_unplaced().front();
  // Choosing the card in the drawer makes it the view's active card and the session's preview.
  emit school.page->panel()->previewRequested(card);
  EXPECT_EQ(school.page->model()->active_lesson_id(), card);
  EXPECT_EQ(session.preview_lesson_id(), card);
  for (int turn = 0; turn < 100 && !session.preview_matrix(); ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QCoreApplication::processEvents();
  testing::save_screenshot(*school.page, QStringLiteral("full_view_placing_card"));
  school.page->view()->set_density("overview");
  QCoreApplication::processEvents();
  testing::save_screenshot(*school.page, QStringLiteral("full_view_placing_card_overview"));
}

TEST(FullViewDemoSchool, AShelfCardDraggedOverItsClassRowAsksForAPlacement) {
  testing::install_application_theme();
  LargestSchool school;
  ASSERT_TRUE(school.page);
  EditingSession& session = *school.session;
  AggregateTimetableModel& model = *school.page->model();
  AggregateTimetableView& view = *school.page->view();
  QString card;
  QModelIndex target;
  for (const QString& id : session.visible_unplaced()) {
    for (int row = 0; row < model.rowCount() && !target.isValid(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex cell = model.index(row, column);
        if (model.lesson_ids(cell).isEmpty() && model.card_matches_index(id, cell)) {
          target = cell;
          break;
        }
      }
    }
    if (target.isValid()) {
      card = id;
      break;
    }
  }
  ASSERT_TRUE(target.isValid()) << "some unplaced card has a free cell in its row";
  view.scrollTo(target, QAbstractItemView::PositionAtCenter);
  QCoreApplication::processEvents();
  QSignalSpy requests(&view, &AggregateTimetableView::placementRequested);
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload(card));
  const QPoint point = view.visualRect(target).center();
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &enter);
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &move);
  // The large school computes its preview on the worker; the drop waits for the status.
  for (int turn = 0; turn < 200 && !target.data(AggregateTimetableModel::AvailabilityRole).isValid(); ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  testing::save_screenshot(*school.page, QStringLiteral("full_view_dragging_card"));
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &drop);
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests.front().at(0).toString(), card);
  const GridTarget grid = model.target_cell(target);
  EXPECT_EQ(requests.front().at(1).toInt(), grid->row);
  EXPECT_EQ(requests.front().at(2).toInt(), grid->column);
}

}  // namespace
}  // namespace zorvek
