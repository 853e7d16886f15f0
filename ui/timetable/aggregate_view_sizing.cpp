/*
 * Turns a density, a zoom percentage and the viewport's width into column widths, row heights and
 * fonts for a table view. Density and zoom changes both set the scroll bar policy first and then
 * run fit_columns, which reads the model's column count, layout mode and line counts. Outside the
 * overview density the columns scale with the zoom and stop at a minimum width; in the overview
 * they share the viewport exactly and a zero-delay timer checks the result once more. The base
 * fonts have to be taken before the first zoom change, because every scaled font starts from them.
 */
#include "ui/timetable/aggregate_view_sizing.h"

#include "editing_session/aggregate_timetable_model.h"
#include "ui/timetable/stack_layout.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/event_guard.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace zorvek {

namespace {

// Minimum row height, bar height and minimum column width at 100 %, by density and layout.
struct FitMetrics {
  int row_height;
  int bar_height;
  int column_width;
};

// Any density other than "overview" and "detailed" gets the normal metrics of the last line.
FitMetrics fit_metrics(const QString& density, bool day_class) {
  if (density == u"overview") return day_class ? FitMetrics{42, 8, 1} : FitMetrics{24, 5, 1};
  if (density == u"detailed") return day_class ? FitMetrics{58, 11, 68} : FitMetrics{52, 10, 64};
  return day_class ? FitMetrics{46, 9, 52} : FitMetrics{36, 7, 48};
}

}  // namespace

AggregateViewSizing::AggregateViewSizing(QTableView& view, const AggregateTimetableModel& model)
    : view_(view), model_(model) {
  view_.setProperty("density", density_);
  fit_settle_timer_.setSingleShot(true);
  // With an interval of 0 the timer fires once when control is back in the event loop, and
  // repeated starts before that collapse into one refit.
  fit_settle_timer_.setInterval(0);
  QObject::connect(&fit_settle_timer_, &QTimer::timeout, &view_,
                   guarded("AggregateTimetableView settle", [this] { refit_full_week_if_needed(); }));
}

void AggregateViewSizing::take_base_fonts() {
  // Calling this while the view is zoomed would make the enlarged or reduced fonts the new 100 %
  // fonts.
  base_font_ = view_.font();
  base_horizontal_header_font_ = view_.horizontalHeader()->font();
  base_vertical_header_font_ = view_.verticalHeader()->font();
}

bool AggregateViewSizing::set_density(const QString& density) {
  if (density != u"normal" && density != u"detailed" && density != u"overview") return false;
  // The result only tells whether the value differs; an unchanged density is still applied and
  // fitted again.
  const bool changed = density != density_;
  density_ = density;
  view_.setProperty("density", density_);
  // Comes before the fit because a scroll bar that appears or goes can change the viewport.
  apply_scroll_bar_policy();
  fit_columns();
  view_.horizontalHeader()->viewport()->update();
  view_.viewport()->update();
  return changed;
}

void AggregateViewSizing::set_zoom_percent(int percent) {
  // 200 becomes 160 and 10 becomes 60, and a bounded value equal to the current one ends the call
  // without touching fonts or sections.
  const int bounded = std::max(60, std::min(160, percent));
  if (bounded == zoom_percent_) return;
  zoom_percent_ = bounded;
  apply_scroll_bar_policy();
  view_.setFont(TimetableView::scaled_font(base_font_, zoom_factor()));
  view_.horizontalHeader()->setFont(TimetableView::scaled_font(base_horizontal_header_font_, zoom_factor()));
  view_.verticalHeader()->setFont(TimetableView::scaled_font(base_vertical_header_font_, zoom_factor()));
  fit_columns();
  view_.viewport()->update();
}

void AggregateViewSizing::apply_scroll_bar_policy() {
  view_.setHorizontalScrollBarPolicy(density_ == u"overview" ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void AggregateViewSizing::fit_columns() {
  const int columns = model_.columnCount();
  if (columns == 0) return;
  const int available = std::max(1, view_.viewport()->width());
  const bool overview = density_ == u"overview";
  const FitMetrics metrics = fit_metrics(density_, model_.layout_mode() == u"day_class");
  const double zoom = zoom_factor();
  QHeaderView* column_header = view_.horizontalHeader();
  if (overview) {
    spread_overview_columns(available);
  } else {
    const int scaled = std::max(1, zoom_pixels(available * zoom));
    const int fitted = scaled / columns;
    const int remainder = scaled % columns;
    // With 35 columns in normal week layout at 100 % and a scaled width of 1000, fitted is 28 but
    // the minimum is 48, so the columns get 48 each and the table scrolls sideways.
    const int minimum = std::max(22, zoom_pixels(metrics.column_width * zoom));
    const int width = std::max(fitted, minimum);
    for (int column = 0; column < columns; ++column) {
      // The leftover pixels go to the first columns only when the fitted width is in use: 1500
      // over 7 columns gives 214 with 2 left, so two columns get 215 and the sum is again 1500.
      column_header->resizeSection(column, width == fitted && column < remainder ? width + 1 : width);
    }
  }
  const double factor = overview ? 1.0 : zoom;
  const int rows = model_.rowCount();
  QHeaderView* row_header = view_.verticalHeader();
  for (int row = 0; row < rows; ++row) {
    const int slot_count = std::min(5, std::max(1, model_.row_line_count(row)));
    // Bars, one pixel between neighbours and two pixels of margin. Five lines of 7 px bars need 35
    // + 4 + 2 = 41, which beats the normal row height of 36, while three lines need 25 and leave
    // it at 36. Lines beyond five add no height.
    const int natural = slot_count * metrics.bar_height + std::max(0, slot_count - 1) + 2;
    row_header->resizeSection(row, zoom_pixels(std::max(metrics.row_height, natural) * factor));
  }
  // The new row heights can bring up or remove the vertical scroll bar and so change the
  // viewport's width after the columns were spread.
  if (overview) fit_settle_timer_.start();
}

void AggregateViewSizing::spread_overview_columns(int available) {
  const int columns = model_.columnCount();
  // Both callers rule out zero columns before this division. A width of 1000 over 35 columns gives
  // 28 with 20 left, so the first 20 columns get 29 and the total is 1000.
  const int width = std::max(1, available / columns);
  const int remainder = available % columns;
  for (int column = 0; column < columns; ++column) {
    view_.horizontalHeader()->resizeSection(column, column < remainder ? width + 1 : width);
  }
}

void AggregateViewSizing::refit_full_week_if_needed() {
  // Density and model are checked again because either may have changed between starting the timer
  // and its timeout.
  if (density_ != u"overview" || model_.columnCount() == 0) return;
  const int available = std::max(1, view_.viewport()->width());
  if (view_.horizontalHeader()->length() == available) return;
  spread_overview_columns(available);
}

}  // namespace zorvek
