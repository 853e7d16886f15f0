#include "ui/timetable/resizable_row_header.h"

#include "ui/timetable/stack_layout.h"
#include "ui_system/components/event_guard.h"

#include <QAbstractItemView>
#include <QMouseEvent>

#include <algorithm>

namespace zorvek {

ResizableTimetableRowHeader::ResizableTimetableRowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
  setMouseTracking(true);
  setFixedWidth(DEFAULT_WIDTH);
  setAccessibleName(QStringLiteral("Első oszlop – órák és időpontok"));
  setAccessibleDescription(QStringLiteral("A jobb szélét húzva keskenyebbre vagy szélesebbre állítható."));
  setToolTip(QStringLiteral("A bal oldali első oszlop szélessége a jobb szélén húzással állítható."));
}

bool ResizableTimetableRowHeader::on_grab_edge(double x, int right) { return x >= right - EDGE_GRAB_WIDTH; }

void ResizableTimetableRowHeader::set_resizable_width(int width) {
  const int bounded = std::clamp(width, MINIMUM_WIDTH, MAXIMUM_WIDTH);
  if (bounded == this->width()) return;
  setFixedWidth(bounded);
  updateGeometry();
  // The table lays its viewport out beside the header only when told to (a protected slot).
  if (auto* table = qobject_cast<QAbstractItemView*>(parentWidget())) {
    QMetaObject::invokeMethod(table, "updateGeometries");
  }
  emit widthChanged(bounded);
}

void ResizableTimetableRowHeader::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && on_grab_edge(event->position().x(), width())) {
    resizing_ = true;
    press_x_ = event->globalPosition().x();
    press_width_ = width();
    setCursor(Qt::SplitHCursor);
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void ResizableTimetableRowHeader::mouseMoveEvent(QMouseEvent* event) {
  if (resizing_) {
    run_guarded("ResizableTimetableRowHeader resize",
                [&] { set_resizable_width(zoom_pixels(press_width_ + event->globalPosition().x() - press_x_)); });
    event->accept();
    return;
  }
  if (on_grab_edge(event->position().x(), width())) {
    setCursor(Qt::SplitHCursor);
  } else {
    unsetCursor();
  }
  QHeaderView::mouseMoveEvent(event);
}

void ResizableTimetableRowHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (resizing_ && event->button() == Qt::LeftButton) {
    resizing_ = false;
    if (!on_grab_edge(event->position().x(), width())) unsetCursor();
    event->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

void ResizableTimetableRowHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && on_grab_edge(event->position().x(), width())) {
    run_guarded("ResizableTimetableRowHeader reset", [&] { set_resizable_width(DEFAULT_WIDTH); });
    event->accept();
    return;
  }
  QHeaderView::mouseDoubleClickEvent(event);
}

void ResizableTimetableRowHeader::leaveEvent(QEvent* event) {
  if (!resizing_) unsetCursor();
  QHeaderView::leaveEvent(event);
}

}  // namespace zorvek
