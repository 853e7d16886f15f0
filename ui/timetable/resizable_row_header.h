#pragma once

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
  static constexpr int EDGE_GRAB_WIDTH = 8;

  explicit ResizableTimetableRowHeader(QWidget* parent = nullptr);

  // Bounded to 56..240; the current width changes nothing and emits nothing.
  void set_resizable_width(int width);
  // Whether a point of a widget whose right edge lies `right` pixels from its left lies on
  // the grab edge; the table's corner button shares the rule.
  static bool on_grab_edge(double x, int right);

 signals:
  void widthChanged(int width);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool resizing_ = false;
  double press_x_ = 0.0;
  int press_width_ = DEFAULT_WIDTH;
};

}  // namespace zorvek
