#pragma once

#include "ui/timetable/edge_width_drag.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QTableView;

namespace zorvek {

class ResizableTimetableRowHeader;

// The week grid's corner button as the handle of its row header's width: a drag on its right
// edge sets the width and a double click there puts the default back. The table's own
// select-all click never happens. The view and the row header outlive the handle.
class TimetableViewCorner : public QObject {
 public:
  // Takes the table's own corner button, its one direct child button, when there is one.
  TimetableViewCorner(QTableView& view, ResizableTimetableRowHeader& row_header);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool corner_event(QEvent* event);

  ResizableTimetableRowHeader& row_header_;
  QPointer<QAbstractButton> button_;
  EdgeWidthDrag drag_;
};

}  // namespace zorvek
