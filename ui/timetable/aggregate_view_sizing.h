#pragma once

#include <QFont>
#include <QString>
#include <QTimer>

class QTableView;

namespace zorvek {

class AggregateTimetableModel;

// The full view's density and zoom, and the column widths and row heights they give for the
// viewport. The fonts scale from the copies taken once the view and its headers are polished,
// so repeated zooming never compounds rounding. GUI thread only.
class AggregateViewSizing {
 public:
  AggregateViewSizing(QTableView& view, const AggregateTimetableModel& model);

  // Takes the fonts the stylesheet gave the view and its headers as the 100 % fonts.
  void take_base_fonts();

  // "normal", "detailed" or "overview"; any other value is ignored. True when it changed.
  bool set_density(const QString& density);
  const QString& density() const noexcept { return density_; }
  // Bounded to 60..160; the overview density ignores it.
  void set_zoom_percent(int percent);
  int zoom_percent() const noexcept { return zoom_percent_; }

  // Sets every column width and row height for the viewport, the density and the zoom.
  void fit_columns();

 private:
  double zoom_factor() const noexcept { return zoom_percent_ / 100.0; }
  void apply_scroll_bar_policy();
  // The overview spreads the viewport's width over the columns once the scroll bars settle.
  void refit_full_week_if_needed();
  void spread_overview_columns(int available);

  QTableView& view_;
  const AggregateTimetableModel& model_;
  QString density_ = QStringLiteral("normal");
  int zoom_percent_ = 100;
  QTimer fit_settle_timer_;
  QFont base_font_;
  QFont base_horizontal_header_font_;
  QFont base_vertical_header_font_;
};

}  // namespace zorvek
