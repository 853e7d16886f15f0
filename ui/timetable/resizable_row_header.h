#pragma once

#include "ui/timetable/edge_width_drag.h"

#include <QHeaderView>

namespace zorvek {

// The week grid's row header (period labels and clock times) whose width the user drags
// from its right edge; a double click on the edge gives the default width back.
class ResizableTimetableRowHeader : public QHeaderView {
  Q_OBJECT

 public:
  static constexpr int DEFAULT_WIDTH = 88;
  static constexpr int MINIMUM_WIDTH = 56;
  static constexpr int MAXIMUM_WIDTH = 240;

  explicit ResizableTimetableRowHeader(QWidget* parent = nullptr);

  // Bounded to 56..240; the current width changes nothing and emits nothing.
  void set_resizable_width(int width);

 signals:
  void widthChanged(int width);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  EdgeWidthDrag drag_;
};

}  // namespace zorvek
