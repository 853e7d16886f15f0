#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <optional>

namespace zorvek {

// The sizing and placing rule of the tall editor dialogs, as plain rectangle arithmetic: the
// dialog shrinks to the usable screen area (never below 480 by 360 px), keeps its footer on
// screen, and is centred over the main window, or placed near the top on low screens.
// Rectangles follow Qt's convention of inclusive right and bottom edges.
struct DialogFit {
  QSize minimum;
  QSize maximum;
  QSize size;
};

inline constexpr int DIALOG_FLOOR_WIDTH = 480;
inline constexpr int DIALOG_FLOOR_HEIGHT = 360;
// Areas at most this high put the dialog 8 px below their top instead of centring it.
inline constexpr int LOW_SCREEN_HEIGHT = 760;

// The screen's available area, narrowed to the part that the parent's window covers when that
// part is at least 480 by 360 px.
QRect usable_dialog_area(const QRect& screen_available, const std::optional<QRect>& parent_window_frame);

// A window that is not yet shown reports no frame, and the window manager adds its title bar
// only when it maps the window (and tells its height some time later): an overhead lower than
// this is taken to be a title bar this high, so that the frame still ends on the screen.
inline constexpr int UNKNOWN_FRAME_OVERHEAD = 32;

// The frame's size with a title bar at least UNKNOWN_FRAME_OVERHEAD high above the client.
inline QSize frame_size_with_title_bar(const QSize& frame, const QSize& client) {
  return {frame.width(), client.height() + std::max(frame.height() - client.height(), UNKNOWN_FRAME_OVERHEAD)};
}

// The size limits and the size within the area; the frame overhead is the frame height less
// the client height, at least UNKNOWN_FRAME_OVERHEAD.
DialogFit fit_dialog_size(const QRect& area, int frame_overhead, const QSize& preferred, const QSize& minimum);

// Where the frame's top-left corner goes: centred on the area (8 px below the top of a low
// area), then kept inside it edge by edge (left, right, top, bottom), so a frame larger than
// the area ends flush with its right and bottom edges.
QPoint placed_frame_top_left(const QRect& area, const QSize& frame_size);

}  // namespace zorvek
