#pragma once

#include <QFont>

class QAbstractItemModel;
class QTableView;

namespace zorvek {

struct TimetablePresentation;

// A copy of the font at the zoom: point sizes down to 6, pixel sizes down to 8.
QFont zoom_scaled_font(const QFont& font, double factor);

// The zoom of the week grid: its fonts scaled from the ones the stylesheet gave, and its
// columns and rows fitted to the viewport at that zoom. The view, its model and its
// presentation outlive the zoom.
class TimetableViewZoom {
 public:
  TimetableViewZoom(QTableView& view, const QAbstractItemModel& model, TimetablePresentation& presentation);

  // The fonts that the zoom scales from, taken once the view and then its headers are polished.
  void remember_view_font();
  void remember_header_fonts();

  int percent() const noexcept { return percent_; }
  double factor() const noexcept { return percent_ / 100.0; }
  // Bounded to 60..160; scales the fonts, fits the columns and rows.
  void set_percent(int percent);

  // At 100 % the columns share the viewport; otherwise each is that share at the zoom.
  void fit_columns();
  // The break rows are hidden; each lesson row takes its share of the viewport, or the
  // height of its tallest stack.
  void fit_rows();

 private:
  QTableView& view_;
  const QAbstractItemModel& model_;
  TimetablePresentation& presentation_;
  int percent_ = 100;
  QFont base_font_;
  QFont base_horizontal_header_font_;
  QFont base_vertical_header_font_;
};

}  // namespace zorvek
