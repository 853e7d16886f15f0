#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <optional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QTableView;

namespace zorvek {

class AggregateCardSelection;
class AggregateCellGeometry;
class AggregateTimetableModel;
class SessionGrid;

// Card dragging in the full view: the drag of the pressed card, drags over the view from the
// view itself and from the shelf with the live target report, drops handed on as placement
// requests, the edge autoscroll and the wheel during a drag. While a drag is over the view it
// filters the application's wheel events, since the drag holds the pointer. GUI thread only.
class AggregateCardDrag : public QObject {
  Q_OBJECT

 public:
  static constexpr int AUTOSCROLL_MARGIN = 56;
  static constexpr int AUTOSCROLL_INTERVAL_MS = 32;

  AggregateCardDrag(QTableView& view, const SessionGrid& grid, AggregateTimetableModel& model,
                    const AggregateCellGeometry& geometry, AggregateCardSelection& selection);
  ~AggregateCardDrag() override;

  // The edge autoscroll step of one axis: up to 24 px per tick within the edge band.
  static int edge_autoscroll_delta(int coordinate, int extent, int margin = AUTOSCROLL_MARGIN);
  // The card that drag data names, or none for data that is not a card's.
  static std::optional<QString> lesson_id_from_mime(const QMimeData* data);

  // Drags the pressed card, or the cell's only card when it is active; false when the cell
  // offers no card to drag.
  bool start(const QModelIndex& index, const std::optional<QString>& pressed_card);
  void enter(QDragEnterEvent* event);
  void move(QDragMoveEvent* event);
  void leave();
  void drop(QDropEvent* event);
  bool autoscroll_active() const { return autoscroll_timer_.isActive(); }

 signals:
  void placementRequested(const QString& lesson_id, int row, int column);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool knows_card(const QString& lesson_id) const;
  void update_autoscroll(const QPoint& position);
  void stop_autoscroll();
  void autoscroll_tick();
  void refresh_target_after_scroll();
  void install_drag_filter();
  void remove_drag_filter();
  bool filter_drag_wheel(QEvent* event);
  void clear_drag_target();

  QTableView& view_;
  const SessionGrid& grid_;
  AggregateTimetableModel& model_;
  const AggregateCellGeometry& geometry_;
  AggregateCardSelection& selection_;
  std::optional<QString> drag_card_;
  std::optional<QPoint> autoscroll_position_;
  QTimer autoscroll_timer_;
  bool application_drag_filter_ = false;
};

}  // namespace zorvek
