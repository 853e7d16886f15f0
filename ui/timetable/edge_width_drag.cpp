/*
 * Turns mouse events on a handle into a requested width: press stores the pointer and the starting
 * width, move adds the distance travelled, and release ends the drag.
 */
#include "ui/timetable/edge_width_drag.h"

#include "ui/timetable/stack_layout.h"

#include <QMouseEvent>
#include <QWidget>

namespace zorvek {

bool EdgeWidthDrag::on_edge(const QWidget& handle, const QMouseEvent& event) {
  return event.position().x() >= handle.width() - GRAB_WIDTH;
}

bool EdgeWidthDrag::grabs(const QWidget& handle, const QMouseEvent& event) {
  return event.button() == Qt::LeftButton && on_edge(handle, event);
}

bool EdgeWidthDrag::press(QWidget& handle, const QMouseEvent& event, int width) {
  if (!grabs(handle, event)) return false;
  resizing_ = true;
  // Global coordinates keep the distance right even if the handle changes size under the pointer.
  press_x_ = event.globalPosition().x();
  press_width_ = width;
  handle.setCursor(Qt::SplitHCursor);
  return true;
}

std::optional<int> EdgeWidthDrag::move(QWidget& handle, const QMouseEvent& event) {
  // Pressed at x 500 with width 120 and now at 530, the drag passes 120 + 530 - 500 = 150 to
  // zoom_pixels.
  if (resizing_) return zoom_pixels(press_width_ + event.globalPosition().x() - press_x_);
  if (on_edge(handle, event)) {
    handle.setCursor(Qt::SplitHCursor);
  } else {
    handle.unsetCursor();
  }
  return std::nullopt;
}

bool EdgeWidthDrag::release(QWidget& handle, const QMouseEvent& event) {
  if (!resizing_ || event.button() != Qt::LeftButton) return false;
  resizing_ = false;
  if (!on_edge(handle, event)) handle.unsetCursor();
  return true;
}

void EdgeWidthDrag::leave(QWidget& handle) {
  if (!resizing_) handle.unsetCursor();
}

}  // namespace zorvek
