// The full view over the largest shipped demonstration school: pictures of every density in
// both layouts, and a card of the drawer dragged onto the table.
#include "application/project/demo_catalog.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/lesson_drag_data.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"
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

// The page works on the session owned by the base class. Members of the derived struct are
// destroyed before the base, so the page is gone before its session.
struct LargestSchool : testing::BuiltDemoSchool {
  LargestSchool() : BuiltDemoSchool(DEMO_CATALOG.back().filename) {
    // Without a session the page stays null, which is what SetUp checks.
    if (!session) return;
    page = std::make_unique<FullViewPage>(*session);
    page->resize(1600, 900);
    page->show();
    QCoreApplication::processEvents();
  }

  std::unique_ptr<FullViewPage> page;
};

// Every test looks at the largest school's full view, shown at 1600 × 900.
class FullViewDemoSchool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The theme is installed before the page exists, so the page is built, laid out and measured
    // under it.
    testing::install_application_theme();
    school_ = std::make_unique<LargestSchool>();
    // A fatal failure here keeps the test body from running, so the tests use the page and session
    // without checking them again.
    ASSERT_TRUE(school_->page) << "the build writes demo-projects beside the program";
  }

  std::unique_ptr<LargestSchool> school_;
};

// Every crowded cell of the largest school, in every mode, layout and density, writes each
// text whole on a line of its font inside the cell, never over another of its texts, and
// shortens a micro label to a form that fits rather than to a cut-off one.
TEST_F(FullViewDemoSchool, NoCellDrawsTextOverText) {
  AggregateTimetableModel& model = *school_->page->model();
  AggregateTimetableView& view = *school_->page->view();
  auto* delegate = qobject_cast<AggregateTimetableCardDelegate*>(view.itemDelegate());
  ASSERT_NE(delegate, nullptr);
  int checked = 0;
  int summaries = 0;
  const auto check_view = [&](const QString& where) {
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex index = model.index(row, column);
        // The option is filled by hand, so the delegate can be asked for its texts without
        // painting, and cells scrolled out of sight are checked as well.
        QStyleOptionViewItem option;
        option.rect = view.visualRect(index);
        option.widget = &view;
        option.font = view.font();
        option.state = QStyle::State_Enabled;
        const auto texts = delegate->dense_cell_texts(option, index);
        const bool micro = AggregateTimetableCardDelegate::paints_micro_cards(&view, option.rect, true);
        for (std::size_t k = 0; k < texts.size(); ++k) {
          const auto& text = texts[k];
          const QFontMetrics metrics(text.font);
          const std::string what = (where + QStringLiteral(" %1,%2 „%3”").arg(row).arg(column).arg(text.text)).toStdString();
          ++checked;
          summaries += text.summary ? 1 : 0;
          EXPECT_TRUE(option.rect.contains(text.rect)) << what;
          EXPECT_LE(metrics.height(), text.rect.height()) << what;
          EXPECT_LE(metrics.horizontalAdvance(text.text), text.rect.width()) << what;
          // Only micro cards are held to this; elsewhere a text may end in an ellipsis and still
          // pass.
          if (micro) {
            EXPECT_FALSE(text.text.endsWith(QChar(0x2026))) << what;
          }
          // Starting after k compares each pair of texts once and never a text with itself.
          for (std::size_t other = k + 1; other < texts.size(); ++other) {
            EXPECT_FALSE(text.rect.intersects(texts[other].rect)) << what << " / " << texts[other].text.toStdString();
          }
        }
      }
    }
  };
  for (const QString& layout : {QStringLiteral("weekly"), QStringLiteral("day_class")}) {
    for (const QString& mode : {QStringLiteral("all_classes"), QStringLiteral("all_teachers"),
                                QStringLiteral("all_subjects"), QStringLiteral("all_rooms")}) {
      // The day_class layout is checked with all_classes only, which makes five combinations of
      // layout and mode and, with three densities, fifteen passes over the table.
      if (layout == u"day_class" && mode != u"all_classes") continue;
      model.set_layout_mode(layout);
      model.set_mode(mode);
      for (const QString& density : {QStringLiteral("detailed"), QStringLiteral("normal"), QStringLiteral("overview")}) {
        view.set_density(density);
        // Lets the new density's row and column sizes settle, since check_view takes its
        // rectangles from the view.
        QCoreApplication::processEvents();
        check_view(layout + " " + mode + " " + density);
      }
    }
  }
  // The checks sit inside loops over the texts, so a table without any would pass unnoticed. These
  // two counts make sure that enough texts, and at least one summary, were really examined.
  EXPECT_GT(checked, 1000) << "the school's crowded cells were laid out";
  EXPECT_GT(summaries, 0) << "cells too low for their bars' labels name their cards once";
}

TEST_F(FullViewDemoSchool, PicturesOfEveryDensityInBothLayouts) {
  AggregateTimetableModel& model = *school_->page->model();
  AggregateTimetableView& view = *school_->page->view();
  // An empty table would still give pictures, only without content, so it is ruled out first.
  ASSERT_GT(model.rowCount(), 0);
  ASSERT_GT(model.columnCount(), 0);
  for (const QString& layout : {QStringLiteral("weekly"), QStringLiteral("day_class")}) {
    model.set_layout_mode(layout);
    for (const QString& density : {QStringLiteral("detailed"), QStringLiteral("normal"), QStringLiteral("overview")}) {
      view.set_density(density);
      QCoreApplication::processEvents();
      if (density == u"overview") {
        int total = 0;
        // The sum must match the viewport to the pixel: less would leave a gap at the edge, more
        // would need scrolling sideways.
        for (int column = 0; column < model.columnCount(); ++column) total += view.columnWidth(column);
        EXPECT_EQ(total, view.viewport()->width()) << "the overview week fills the viewport exactly";
      }
      testing::save_screenshot(*school_->page, QStringLiteral("full_view_%1_%2").arg(layout, density));
    }
  }
  // The loops end in the day_class layout at overview density, so layout, mode and density are all
  // set again for this picture.
  model.set_layout_mode("weekly");
  model.set_mode("all_teachers");
  view.set_density("normal");
  QCoreApplication::processEvents();
  testing::save_screenshot(*school_->page, QStringLiteral("full_view_teachers_normal"));
}

TEST_F(FullViewDemoSchool, PictureOfAShelfCardBeingPlaced) {
  EditingSession& session = *school_->session;
  // Taking the front of an empty list is undefined, so this has to stop the test.
  ASSERT_FALSE(session.grid().visible_unplaced().isEmpty());
  const QString card = session.grid().visible_unplaced().front();
  // Choosing the card in the drawer makes it the view's active card and the session's preview.
  emit school_->page->panel()->previewRequested(card);
  EXPECT_EQ(school_->page->model()->active_lesson_id(), card);
  EXPECT_EQ(session.previews().preview_lesson_id(), card);
  // The preview may arrive later through the event loop. The limit of 100 turns ends the wait if
  // it never comes, instead of hanging the test.
  for (int turn = 0; turn < 100 && !session.previews().preview_matrix(); ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QCoreApplication::processEvents();
  testing::save_screenshot(*school_->page, QStringLiteral("full_view_placing_card"));
  school_->page->view()->set_density("overview");
  QCoreApplication::processEvents();
  testing::save_screenshot(*school_->page, QStringLiteral("full_view_placing_card_overview"));
}

TEST_F(FullViewDemoSchool, AShelfCardDraggedOverItsClassRowAsksForAPlacement) {
  EditingSession& session = *school_->session;
  AggregateTimetableModel& model = *school_->page->model();
  AggregateTimetableView& view = *school_->page->view();
  QString card;
  QModelIndex target;
  // Looks for the first unplaced card that has an empty cell matching it. The inner break leaves
  // only the column loop; the valid target then ends the row loop, and the check after it ends the
  // search over cards.
  for (const QString& id : session.grid().visible_unplaced()) {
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
  // Scrolling comes before the drop point is computed, because visualRect gives viewport
  // coordinates that move with the scroll position, and the picture should show the target.
  view.scrollTo(target, QAbstractItemView::PositionAtCenter);
  QCoreApplication::processEvents();
  // The spy is attached before the drag starts, so the single request expected below covers the
  // enter, move and drop together.
  QSignalSpy requests(&view, &AggregateTimetableView::placementRequested);
  // The drag events hold only a pointer to this data, so it must live until the drop has been
  // delivered.
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload(card));
  const QPoint point = view.visualRect(target).center();
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &enter);
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  // The pointer must already be over the cell before the wait that follows, as the drag is what
  // makes the target's availability appear.
  QApplication::sendEvent(view.viewport(), &move);
  // The large school computes its preview on the worker; the drop waits for the status.
  for (int turn = 0; turn < 200 && !target.data(AggregateTimetableModel::AvailabilityRole).isValid(); ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  testing::save_screenshot(*school_->page, QStringLiteral("full_view_dragging_card"));
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &drop);
  // Fatal, because the lines below read the first recorded request.
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests.front().at(0).toString(), card);
  // The request is compared with the grid cell that the model gives for the target, not with the
  // row and column of the model index, which count the rows and columns of the full view.
  const GridTarget grid = model.target_cell(target);
  EXPECT_EQ(requests.front().at(1).toInt(), grid->row);
  EXPECT_EQ(requests.front().at(2).toInt(), grid->column);
}

}  // namespace
}  // namespace zorvek
