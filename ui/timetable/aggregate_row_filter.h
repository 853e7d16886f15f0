#pragma once

#include "ui/timetable/edge_width_drag.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

class QTableView;
class QToolButton;

namespace zorvek {

class AggregateDayHeader;
class AggregateTimetableModel;

// The corner button of the full view, over the row header: in the weekly layout it opens the
// row filter, in the day-by-class layout it is the "Óra" caption; in both its right edge is
// the grip that resizes the row header. It also keeps the view's accessibility texts in step
// with the layout. It filters its own button's events; GUI thread only.
class AggregateRowFilter : public QObject {
  Q_OBJECT

 public:
  // Makes the button, a child of the view over its corner.
  AggregateRowFilter(QTableView& view, AggregateDayHeader& row_header, AggregateDayHeader& column_header,
                     AggregateTimetableModel& model);

  QToolButton* button() const noexcept { return button_; }
  // The row filter menu of the weekly layout (rebuilt at every refresh), else none.
  QMenu* menu() const noexcept { return menu_; }

  // Follows the model's layout and rows.
  void refresh();
  // Keeps the button over the corner when the headers move or resize.
  void reposition();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* build_menu();
  bool grip_event(QEvent* event);
  void apply_accessibility_texts(bool day_class);

  QTableView& view_;
  AggregateDayHeader& row_header_;
  AggregateDayHeader& column_header_;
  AggregateTimetableModel& model_;
  QToolButton* button_;
  QPointer<QMenu> menu_;
  EdgeWidthDrag grip_;
};

// The description of the row filter: "Minden {label} megjelenik." or
// "{shown} / {total} {label} jelenik meg.", the label being the rows' kind in lower case.
QString aggregate_row_filter_description(const QString& mode, int shown, int total);

}  // namespace zorvek
