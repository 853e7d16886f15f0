#pragma once

#include "ui/timetable/menu_runner.h"
#include "ui/timetable/timetable_view_parts.h"

#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QTableView;

namespace zorvek {

class AggregateCardSelection;
class AggregateCellGeometry;
class AggregateTimetableModel;
class AggregateViewSizing;

// The full view's mouse, keys, double click and menus: a press selects the card under the
// pointer or places the active card on an empty cell, a locked card refuses to be dragged,
// Delete returns the active card to the shelf, Enter places it, Control+Enter opens the row's
// own timetable, and the context menus of cells and headers offer the card's and the bulk
// commands. It never writes a placement itself; it asks through placementRequested. GUI
// thread only.
class AggregateCardInput : public QObject {
  Q_OBJECT

 public:
  AggregateCardInput(QTableView& view, TimetableViewParts session, AggregateTimetableModel& model,
                     const AggregateCellGeometry& geometry, AggregateCardSelection& selection,
                     const AggregateViewSizing& sizing, MenuRunner menu_runner);

  // The press before the table's own handling; true when it was taken here.
  bool press(QMouseEvent* event);
  // The press after the table's own handling: selects the card or reports the cell.
  void finish_press(QMouseEvent* event);
  // True when the move was taken here (the drag of a locked card).
  bool move(QMouseEvent* event);
  void release();
  void leave();
  void double_click(const QModelIndex& index);
  // True when the key was taken here.
  bool key(QKeyEvent* event);

  // The card the left button pressed, the one a drag takes; forgotten once dragged.
  const std::optional<QString>& pressed_card() const noexcept { return pressed_card_; }
  void forget_pressed_card() { pressed_card_.reset(); }

  void show_context_menu(const QPoint& viewport_position);
  // The chooser of a cell's cards at a global point; the chosen card becomes active.
  std::optional<QString> show_cell_chooser(const QModelIndex& index, const QPoint& global_position);
  void show_header_lock_menu(Qt::Orientation orientation, const QPoint& position);

 signals:
  void entityActivated(const QString& entity_id);
  void editRequested(const QString& lesson_id);
  void cardReturned(const QString& lesson_id);
  void placementRequested(const QString& lesson_id, int row, int column);
  void placementCancelled();
  void densityChosen(const QString& density);

 private:
  bool notify_locked_drag(QMouseEvent* event);
  void hover(QMouseEvent* event);
  void activate_entity(const QModelIndex& index);
  void show_density_menu(const QPoint& global_position);
  bool return_to_shelf(const QString& lesson_id);
  bool is_locked(const QString& lesson_id) const;

  QTableView& view_;
  TimetableViewParts session_;
  AggregateTimetableModel& model_;
  const AggregateCellGeometry& geometry_;
  AggregateCardSelection& selection_;
  const AggregateViewSizing& sizing_;
  MenuRunner menu_runner_;
  std::optional<QString> pressed_card_;
  std::optional<QPoint> press_position_;
  bool locked_drag_notified_ = false;
};

}  // namespace zorvek
