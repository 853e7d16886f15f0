#pragma once

#include "ui/timetable/edge_width_drag.h"

#include <QHeaderView>

namespace zorvek {

// A header whose width the user drags from its right edge while it is a row header (a
// vertical one); a double click on the edge gives the default width back. The subclass bounds
// the width and says when it changed.
class WidthDragHeader : public QHeaderView {
  Q_OBJECT

 public:
  // Sets the width, bounded as the subclass bounds it; the current width emits nothing.
  virtual void set_resizable_width(int width) = 0;

 signals:
  void widthChanged(int width);

 protected:
  WidthDragHeader(Qt::Orientation orientation, int default_width, QWidget* parent);

  bool is_row_header() const { return orientation() == Qt::Vertical; }
  // A drag ended with the button's release.
  virtual void drag_released() {}

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  const int default_width_;
  EdgeWidthDrag drag_;
};

}  // namespace zorvek
