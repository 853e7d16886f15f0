#pragma once

#include "ui/timetable/width_drag_header.h"

namespace zorvek {

// The week grid's row header (period labels and clock times) whose width the user drags
// from its right edge; a double click on the edge gives the default width back.
class ResizableTimetableRowHeader : public WidthDragHeader {
  Q_OBJECT

 public:
  static constexpr int DEFAULT_WIDTH = 88;
  static constexpr int MINIMUM_WIDTH = 56;
  static constexpr int MAXIMUM_WIDTH = 240;

  explicit ResizableTimetableRowHeader(QWidget* parent = nullptr);

  // Bounded to 56..240; the current width changes nothing and emits nothing.
  void set_resizable_width(int width) override;
};

}  // namespace zorvek
