#include "ui/timetable/resizable_row_header.h"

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
  if (drag_.press(*this, *event, width())) {
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void ResizableTimetableRowHeader::mouseMoveEvent(QMouseEvent* event) {
  if (const std::optional<int> asked = drag_.move(*this, *event)) {
    run_guarded("ResizableTimetableRowHeader resize", [&] { set_resizable_width(*asked); });
    event->accept();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
}

void ResizableTimetableRowHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_.release(*this, *event)) {
    event->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

void ResizableTimetableRowHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  if (EdgeWidthDrag::grabs(*this, *event)) {
    run_guarded("ResizableTimetableRowHeader reset", [&] { set_resizable_width(DEFAULT_WIDTH); });
    event->accept();
    return;
  }
  QHeaderView::mouseDoubleClickEvent(event);
}

void ResizableTimetableRowHeader::leaveEvent(QEvent* event) {
  drag_.leave(*this);
  QHeaderView::leaveEvent(event);
}

}  // namespace zorvek
