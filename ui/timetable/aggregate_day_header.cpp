/*
 * Draws the two-level column header and keeps the row header's width within its limits. Painting
 * runs in two passes: the base class calls paintSection for the separate columns, then paintEvent
 * lays the day bands over them. Both passes take their texts from the full-view model and fall
 * back to the plain header when another model is set. Width changes all pass through
 * set_resizable_width, which clamps, has the table lay itself out again and then emits the new
 * width.
 */
#include "ui/timetable/aggregate_day_header.h"

#include "editing_session/aggregate_timetable_model.h"
#include "ui/timetable/stack_layout.h"
#include "ui_system/components/elided_text.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/tokens.h"

#include <QAbstractItemView>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorvek {

namespace {

// The day line of the headers and of the view's separators: stronger than the grid.
const QColor DAY_LINE(QStringLiteral("#9aafc2"));

const AggregateTimetableModel* full_view_model(const QAbstractItemModel* model) {
  return qobject_cast<const AggregateTimetableModel*>(model);
}

}  // namespace

AggregateDayHeader::AggregateDayHeader(Qt::Orientation orientation, QWidget* parent)
    : WidthDragHeader(orientation, DEFAULT_WIDTH, parent) {
  // Mouse tracking delivers moves without a pressed button, which a header needs to react to the
  // pointer nearing its edge.
  if (is_row_header()) {
    setMouseTracking(true);
    setFixedWidth(DEFAULT_WIDTH);
    setAccessibleName(QStringLiteral("Teljes nézet első oszlopa"));
    setAccessibleDescription(QStringLiteral(
        "Egy sor nevére kattintva az alsó kártyafiók az adott osztályra, tanárra, tantárgyra vagy teremre szűr. "
        "A jobb szél húzásával az oszlop szélessége módosítható."));
    setToolTip(QStringLiteral("Kattintás: kártyák szűrése · Húzás a jobb szélen: átméretezés"));
  } else {
    setFixedHeight(COLUMN_HEADER_HEIGHT);
    // The sections are drawn here, not from the model's text: the day across its columns and
    // each column's own label shortened to its width.
    mark_elided_text(*this);
    setAccessibleName(QStringLiteral("Napok és óraszámok kétszintes fejléce"));
    setAccessibleDescription(QStringLiteral("Felül a tanítási nap, alul az óraszám látható."));
  }
}

// A 24 px section gives 7.5 points; 20 px would give 6.25 and is raised to 6.5, and 30 px would
// give 9.375 and is cut to 9.
double AggregateDayHeader::lower_label_point_size(double section_width) {
  return std::max(6.5, std::min(9.0, section_width / 3.2));
}

QString AggregateDayHeader::day_band_label(const QString& day_name, double band_width) {
  return band_width >= 54 ? day_name : day_name.left(2);
}

void AggregateDayHeader::set_resizable_width(int width) {
  if (!is_row_header()) return;
  const int bounded = std::max(lower_limit_, std::min(MAXIMUM_WIDTH, width));
  // Stopping at an unchanged width spares the table a new layout and keeps widthChanged for real
  // changes.
  if (bounded == this->width()) return;
  setFixedWidth(bounded);
  // The table lays its viewport out beside the header, and places its corner button, only
  // when told to (a protected slot).
  if (auto* table = qobject_cast<QAbstractItemView*>(parentWidget())) {
    QMetaObject::invokeMethod(table, "updateGeometries");
  }
  emit widthChanged(bounded);
}

void AggregateDayHeader::set_minimum_resizable_width(int width) {
  if (!is_row_header()) return;
  // The limit is stored before the resize because set_resizable_width clamps to it. Raising it to
  // 96 widens a 60 px header to 96 and emits widthChanged; lowering it later does not narrow the
  // header again.
  lower_limit_ = std::max(MINIMUM_WIDTH, std::min(MAXIMUM_WIDTH, width));
  if (this->width() < lower_limit_) set_resizable_width(lower_limit_);
}

void AggregateDayHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
  const AggregateTimetableModel* model = full_view_model(this->model());
  if (is_row_header() || !model) {
    QHeaderView::paintSection(painter, rect, logical_index);
    return;
  }
  // Save and restore stand outside the guarded drawing, so the caller's pen and font come back
  // whenever the guarded call returns.
  painter->save();
  run_guarded("AggregateDayHeader::paintSection", [&] {
    const QRectF section(rect);
    painter->fillRect(section, QColor(COLORS.muted));
    painter->setPen(QPen(QColor(COLORS.border_default), 1));
    painter->drawLine(QPointF(section.left(), section.bottom()), QPointF(section.right(), section.bottom()));
    painter->drawLine(QPointF(section.right(), section.top()), QPointF(section.right(), section.bottom()));
    // Trailing full stops are dropped to save width: "3." is shown as "3".
    QString lower = model->column_header_parts(logical_index).second;
    while (lower.endsWith(QLatin1Char('.'))) lower.chop(1);
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(lower_label_point_size(section.width()));
    painter->setFont(font);
    painter->setPen(QColor(COLORS.text_secondary));
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(lower, Qt::ElideRight, std::max(1, zoom_pixels(section.width()) - 6));
    // The text keeps to the lower level: in a 42 px section it takes the 22 px from 19 to 41,
    // clear of the day band and the bottom line.
    painter->drawText(QRectF(section.left(), section.top() + 19, section.width(), section.height() - 20),
                      Qt::AlignCenter, shown);
    // At left + 1 the 2 px pen stays inside this section, so the neighbour on the left does not
    // paint over half of the line.
    if (logical_index == 0 || model->is_day_start_column(logical_index)) {
      painter->setPen(QPen(DAY_LINE, 2));
      painter->drawLine(QPointF(section.left() + 1, section.top()), QPointF(section.left() + 1, section.bottom()));
    }
  });
  painter->restore();
}

void AggregateDayHeader::paintEvent(QPaintEvent* event) {
  // The sections go first because each fills its whole height; a band drawn before them would
  // disappear.
  QHeaderView::paintEvent(event);
  if (is_row_header() || !full_view_model(model())) return;
  run_guarded("AggregateDayHeader::paintEvent", [&] {
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    paint_day_bands(painter);
  });
}

// Needs the full-view model, which is dereferenced unchecked here; paintEvent tests for it before
// calling.
void AggregateDayHeader::paint_day_bands(QPainter& painter) {
  const AggregateTimetableModel* model = full_view_model(this->model());
  const int columns = model->columnCount();
  int column = 0;
  while (column < columns) {
    // The loop moves a day at a time: bounds of 0 and 7 make 8 the next column. It ends early at a
    // column that belongs to no day.
    const std::optional<std::pair<int, int>> bounds = model->day_group_bounds(column);
    if (!bounds) break;
    const double left = sectionViewportPosition(bounds->first);
    const double right = sectionViewportPosition(bounds->second) + sectionSize(bounds->second);
    const QRectF band(left, 0, right - left, DAY_BAND_HEIGHT);
    // Positions follow the scrolling, so a band can lie wholly outside the viewport; such a band
    // is skipped, while a partly visible one is drawn at full width.
    if (band.width() > 0 && band.right() >= 0 && band.left() <= viewport()->width()) {
      painter.fillRect(band, QColor(COLORS.muted));
      // The same 54 px threshold as in day_band_label, so that the larger font goes with the whole
      // name; change both together.
      const bool wide = band.width() >= 54;
      QFont font = this->font();
      font.setBold(true);
      font.setPointSizeF(wide ? 8.5 : 7.0);
      painter.setFont(font);
      painter.setPen(QColor(COLORS.text_primary));
      painter.drawText(band, Qt::AlignCenter, day_band_label(model->column_header_parts(bounds->first).first,
                                                             band.width()));
      painter.setPen(QPen(QColor(COLORS.border_soft), 1));
      // Row 19 is the last pixel row of the 20 px band, so the line closes it without entering the
      // lower level.
      painter.drawLine(QPointF(zoom_pixels(left), 19), QPointF(zoom_pixels(right), 19));
      painter.setPen(QPen(DAY_LINE, 2));
      painter.drawLine(QPointF(zoom_pixels(left) + 1, 0), QPointF(zoom_pixels(left) + 1, 19));
    }
    column = bounds->second + 1;
  }
}

}  // namespace zorvek
