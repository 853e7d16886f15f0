/*
 * Turns mouse events on a vertical header into width changes through the shared drag_, which
 * starts in the press, yields a width during moves and ends with the release. Events it has no use
 * for go on to QHeaderView; the used ones are accepted and stop here.
 */
#include "ui/timetable/width_drag_header.h"

#include "ui_system/components/event_guard.h"

#include <QMouseEvent>

namespace zorvek {

WidthDragHeader::WidthDragHeader(Qt::Orientation orientation, int default_width, QWidget* parent)
    : QHeaderView(orientation, parent), default_width_(default_width) {}

void WidthDragHeader::mousePressEvent(QMouseEvent* event) {
  if (is_row_header() && drag_.press(*this, *event, width())) {
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void WidthDragHeader::mouseMoveEvent(QMouseEvent* event) {
  if (is_row_header()) {
    if (const std::optional<int> asked = drag_.move(*this, *event)) {
      run_guarded("WidthDragHeader resize", [&] { set_resizable_width(*asked); });
      event->accept();
      return;
    }
  }
  QHeaderView::mouseMoveEvent(event);
}

void WidthDragHeader::mouseReleaseEvent(QMouseEvent* event) {
  // No orientation test is needed: a drag can only have begun in the press, which asks for a row
  // header first.
  if (drag_.release(*this, *event)) {
    drag_released();
    event->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

void WidthDragHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  if (is_row_header() && EdgeWidthDrag::grabs(*this, *event)) {
    run_guarded("WidthDragHeader reset", [&] { set_resizable_width(default_width_); });
    event->accept();
    return;
  }
  QHeaderView::mouseDoubleClickEvent(event);
}

void WidthDragHeader::leaveEvent(QEvent* event) {
  drag_.leave(*this);
  QHeaderView::leaveEvent(event);
}

}  // namespace zorvek
