/*
 * Works out a dialog's usable area, size limits and position from its arguments alone, without
 * touching a widget or screen. The area chosen by the first function is in the form that the
 * sizing and placing functions take.
 */
#include "ui_system/dialog_fit_geometry.h"

#include <algorithm>

namespace zorvek {

QRect usable_dialog_area(const QRect& screen_available, const std::optional<QRect>& parent_window_frame) {
  if (!parent_window_frame) return screen_available;
  // A parent window on another screen gives an empty intersection, which fails the size test and
  // falls back to the whole screen.
  const QRect covered = screen_available.intersected(*parent_window_frame);
  if (covered.width() >= DIALOG_FLOOR_WIDTH && covered.height() >= DIALOG_FLOOR_HEIGHT) return covered;
  return screen_available;
}

DialogFit fit_dialog_size(const QRect& area, int frame_overhead, const QSize& preferred, const QSize& minimum) {
  const int overhead = std::max(frame_overhead, UNKNOWN_FRAME_OVERHEAD);
  // An area of 1366 by 728 with an overhead of 20 counts 32 for the title bar and allows 1318 by
  // 672. The minimum is capped by the same limits, so it cannot exceed the maximum.
  const QSize maximum(std::max(DIALOG_FLOOR_WIDTH, area.width() - 48),
                      std::max(DIALOG_FLOOR_HEIGHT, area.height() - overhead - 24));
  return DialogFit{.minimum = QSize(std::min(minimum.width(), maximum.width()), std::min(minimum.height(), maximum.height())),
                   .maximum = maximum,
                   .size = QSize(std::min(preferred.width(), maximum.width()), std::min(preferred.height(), maximum.height()))};
}

QPoint placed_frame_top_left(const QRect& area, const QSize& frame_size) {
  QRect frame(QPoint(0, 0), frame_size);
  frame.moveCenter(area.center());
  if (area.height() <= LOW_SCREEN_HEIGHT) frame.moveTop(area.top() + 8);
  if (frame.left() < area.left()) frame.moveLeft(area.left());
  if (frame.right() > area.right()) frame.moveRight(area.right());
  if (frame.top() < area.top()) frame.moveTop(area.top());
  if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
  return frame.topLeft();
}

}  // namespace zorvek
