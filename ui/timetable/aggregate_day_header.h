#pragma once

#include "ui/timetable/width_drag_header.h"

namespace zorvek {

// Both headers of the full view. As the column header it is two levels high: a 20 px band
// names each teaching day once across its columns, and below it every column shows its
// lesson number (weekly) or class name (day by class), with a stronger line where a day
// begins. As the row header it names the rows and its width follows an 8 px grip at its
// right edge; the main window keeps that width in the settings.
class AggregateDayHeader : public WidthDragHeader {
  Q_OBJECT

 public:
  static constexpr int DEFAULT_WIDTH = 104;
  static constexpr int MINIMUM_WIDTH = 56;
  static constexpr int MAXIMUM_WIDTH = 260;
  static constexpr int COLUMN_HEADER_HEIGHT = 42;
  static constexpr int DAY_BAND_HEIGHT = 20;

  explicit AggregateDayHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Row header only: bounded to the lower limit..260; the current width emits nothing.
  void set_resizable_width(int width) override;
  // Row header only: the lower limit, 56..260; a narrower header widens to it.
  void set_minimum_resizable_width(int width);
  int minimum_resizable_width() const noexcept { return lower_limit_; }

  // The lower label's point size for a section width: width / 3.2 within 6.5..9.
  static double lower_label_point_size(double section_width);
  // The day band's label: the whole name from 54 px on, else its first two characters.
  static QString day_band_label(const QString& day_name, double band_width);

 protected:
  // The grip's resize cursor goes with the drag, wherever the button is released.
  void drag_released() override { unsetCursor(); }
  void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void paint_day_bands(QPainter& painter);

  int lower_limit_ = MINIMUM_WIDTH;
};

}  // namespace zorvek
