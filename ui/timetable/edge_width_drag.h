#pragma once

#include <optional>

class QMouseEvent;
class QWidget;

namespace zorvek {

// The drag on a handle's right edge that sets a row header's width, for the timetables' row
// headers and the corner buttons beside them. A left press within the 8 px edge starts it and
// shows the resize cursor; every move then asks for the width the pointer has reached (in
// zoomed pixels), and without a drag the cursor shows where the edge is. The owner sets the
// width and bounds it.
class EdgeWidthDrag {
 public:
  static constexpr int GRAB_WIDTH = 8;

  // A left-button event on the handle's grab edge.
  static bool grabs(const QWidget& handle, const QMouseEvent& event);

  bool resizing() const noexcept { return resizing_; }
  // Starts a drag from a width on a grabbing press; returns whether it started one.
  bool press(QWidget& handle, const QMouseEvent& event, int width);
  // During a drag, the width the pointer asks for; otherwise none, and the cursor follows the edge.
  std::optional<int> move(QWidget& handle, const QMouseEvent& event);
  // Ends a drag on the left button's release, keeping the resize cursor while the pointer is
  // on the edge; returns whether it ended one.
  bool release(QWidget& handle, const QMouseEvent& event);
  // The pointer left the handle: the cursor goes back unless a drag holds it.
  void leave(QWidget& handle);

 private:
  static bool on_edge(const QWidget& handle, const QMouseEvent& event);

  bool resizing_ = false;
  double press_x_ = 0.0;
  int press_width_ = 0;
};

}  // namespace zorvek
