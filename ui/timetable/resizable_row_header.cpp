/*
 * Sets the width of the row header and keeps the surrounding table in step with it. A new width is
 * bounded, applied, passed on to the table's layout and then announced.
 */
#include "ui/timetable/resizable_row_header.h"

#include <QAbstractItemView>

#include <algorithm>

namespace zorvek {

ResizableTimetableRowHeader::ResizableTimetableRowHeader(QWidget* parent)
    : WidthDragHeader(Qt::Vertical, DEFAULT_WIDTH, parent) {
  // Without tracking, mouse moves would arrive only while a button is held down.
  setMouseTracking(true);
  setFixedWidth(DEFAULT_WIDTH);
  setAccessibleName(QStringLiteral("Első oszlop – órák és időpontok"));
  setAccessibleDescription(QStringLiteral("A jobb szélét húzva keskenyebbre vagy szélesebbre állítható."));
  setToolTip(QStringLiteral("A bal oldali első oszlop szélessége a jobb szélén húzással állítható."));
}

void ResizableTimetableRowHeader::set_resizable_width(int width) {
  // A width of 300 becomes 240 and 40 becomes 56. The comparison below uses the bounded value, so
  // dragging on past a limit causes no more layouts or signals.
  const int bounded = std::clamp(width, MINIMUM_WIDTH, MAXIMUM_WIDTH);
  if (bounded == this->width()) return;
  setFixedWidth(bounded);
  updateGeometry();
  // The table lays its viewport out beside the header only when told to (a protected slot).
  if (auto* table = qobject_cast<QAbstractItemView*>(parentWidget())) {
    QMetaObject::invokeMethod(table, "updateGeometries");
  }
  // Emitted last, after the table has been told to lay itself out for the new width.
  emit widthChanged(bounded);
}

}  // namespace zorvek
