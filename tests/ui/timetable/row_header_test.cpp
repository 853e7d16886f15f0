/*
 * Checks that the timetable's row header can be resized by its right edge, within limits, and that
 * it reports real changes only. The header sits in a shown table and receives mouse events on its
 * viewport; the tests then compare its width with the widthChanged signals.
 */
#include "ui/timetable/resizable_row_header.h"

#include "tests/ui_system/support/ui_test_support.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The header is created by its member initialiser before the constructor body hands it to the
// table, which becomes its parent and deletes it.
struct HeaderTable {
  HeaderTable() : model(6, 5) {
    table.setVerticalHeader(header);
    table.setModel(&model);
    table.resize(800, 500);
    table.show();
  }

  // Drags the header's right edge by `dx` pixels.
  void drag_edge_by(int dx) {
    // Three pixels inside the right edge is close enough to grab it.
    const QPoint edge(header->width() - 3, 20);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    // The move event is built by hand so that it carries the left button as held down, as in a
    // real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(dx, 0)),
                     QPointF(header->viewport()->mapToGlobal(edge + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(dx, 0));
  }

  QStandardItemModel model;
  QTableView table;
  ResizableTimetableRowHeader* header = new ResizableTimetableRowHeader;
};

TEST(ResizableTimetableRowHeader, StartsAtTheDefaultWidth) {
  HeaderTable grid;
  EXPECT_EQ(grid.header->width(), 88);
  EXPECT_EQ(grid.header->accessibleName(), "Első oszlop – órák és időpontok");
}

TEST(ResizableTimetableRowHeader, EdgeDragIsBoundedAndDoubleClickResets) {
  HeaderTable grid;
  QSignalSpy widths(grid.header, &ResizableTimetableRowHeader::widthChanged);
  // The offsets are written as target minus current width. Aiming at 30 stops at 56, aiming at 300
  // stops at 240, and 240 - 100 gives 140 unbounded.
  grid.drag_edge_by(30 - 88);
  EXPECT_EQ(grid.header->width(), 56);
  grid.drag_edge_by(300 - 56);
  EXPECT_EQ(grid.header->width(), 240);
  grid.drag_edge_by(-100);
  EXPECT_EQ(grid.header->width(), 140);
  QTest::mouseDClick(grid.header->viewport(), Qt::LeftButton, {}, QPoint(grid.header->width() - 2, 20));
  EXPECT_EQ(grid.header->width(), 88);
  // Three drags and the reset make four signals, so a drag reports its final width once.
  ASSERT_EQ(widths.count(), 4);
  EXPECT_EQ(widths.at(0).at(0).toInt(), 56);
  EXPECT_EQ(widths.at(3).at(0).toInt(), 88);
}

TEST(ResizableTimetableRowHeader, SettingTheCurrentWidthEmitsNothing) {
  HeaderTable grid;
  QSignalSpy widths(grid.header, &ResizableTimetableRowHeader::widthChanged);
  grid.header->set_resizable_width(88);
  EXPECT_EQ(widths.count(), 0);
  // A press away from the edge starts no resizing.
  QTest::mousePress(grid.header->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(grid.header->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_EQ(grid.header->width(), 88);
  EXPECT_EQ(widths.count(), 0);
}

}  // namespace
}  // namespace zorvek
