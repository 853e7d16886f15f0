// The drag of a card in the full view, the target report while it moves, the drop, the edge
// autoscroll and the wheel during a drag.
#include "ui/timetable/aggregate_card_drag.h"

#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/session_grid.h"
#include "ui/timetable/aggregate_card_selection.h"
#include "ui/timetable/aggregate_cell_geometry.h"
#include "ui/timetable/stack_layout.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace zorvek {

// The view, grid, model, geometry and selection are kept by reference and have to outlive this
// object.
AggregateCardDrag::AggregateCardDrag(QTableView& view, const SessionGrid& grid, AggregateTimetableModel& model,
                                     const AggregateCellGeometry& geometry, AggregateCardSelection& selection)
    : view_(view), grid_(grid), model_(model), geometry_(geometry), selection_(selection) {
  autoscroll_timer_.setInterval(AUTOSCROLL_INTERVAL_MS);
  connect(&autoscroll_timer_, &QTimer::timeout, this,
          guarded("AggregateTimetableView autoscroll", [this] { autoscroll_tick(); }));
}

// The filter sits on the application, so it is taken off here in case a drag is still under way.
AggregateCardDrag::~AggregateCardDrag() {
  remove_drag_filter();
}

std::optional<QString> AggregateCardDrag::lesson_id_from_mime(const QMimeData* data) {
  std::optional<QString> id = lesson_id_from_drag_data(data);
  // An empty id counts as no card, so callers need only one test.
  if (id && id->isEmpty()) return std::nullopt;
  return id;
}

// Gives the scroll step for one axis: negative near the start, positive near the end, 0 between.
// It grows towards the edge: with extent 400 and margin 40, coordinate 10 gives 24 * 30 / 40 = 18
// backwards before zoom_pixels(), and at least 3 is always used inside the band. Coordinates
// outside the extent count as the edge itself.
int AggregateCardDrag::edge_autoscroll_delta(int coordinate, int extent, int margin) {
  if (extent <= 0) return 0;
  // Half the extent is the upper bound, so the two bands cannot overlap in a small view: extent 50
  // with margin 40 gives a band of 25. The lower bound of 1 avoids a division by zero.
  const int band = std::max(1, std::min(margin, extent / 2));
  if (coordinate < band) {
    return -std::max(3, zoom_pixels(24.0 * (band - std::max(0, coordinate)) / band));
  }
  if (coordinate > extent - band) {
    return std::max(3, zoom_pixels(24.0 * (std::min(extent, coordinate) - (extent - band)) / band));
  }
  return 0;
}

bool AggregateCardDrag::knows_card(const QString& lesson_id) const {
  return grid_.lessons().contains(lesson_id);
}

// --- Drag start --------------------------------------------------------------------------

bool AggregateCardDrag::start(const QModelIndex& index, const std::optional<QString>& pressed_card) {
  // The pressed card is taken if the cell still holds it. Otherwise the active card serves, but
  // only when it is alone in the cell; in a stack without a pressed card the choice would be
  // ambiguous and no drag starts.
  const QStringList ids = model_.lesson_ids(index);
  std::optional<QString> card;
  if (pressed_card && ids.contains(*pressed_card)) {
    card = pressed_card;
  } else if (const std::optional<QString>& active = model_.active_lesson_id(); active && ids == QStringList{*active}) {
    card = active;
  }
  if (!card) return false;
  // mimeData() is given only the index, which does not tell the cards of a stack apart, so the
  // chosen card is made active first.
  model_.set_active_lesson(card);
  // Owned here until the drag takes it over, so the early return below frees it.
  std::unique_ptr<QMimeData> payload(model_.mimeData({index}));
  if (!payload || !payload->hasFormat(MIME_TYPE)) return false;
  const QRect source = geometry_.drag_image_rect(index, *card);
  auto* drag = new QDrag(&view_);
  drag->setMimeData(payload.release());
  const QPixmap image = view_.viewport()->grab(source);
  if (!image.isNull()) {
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(std::clamp(source.width() / 2, 0, std::max(0, source.width() - 1)),
                            std::clamp(source.height() / 2, 0, std::max(0, source.height() - 1))));
  }
  // Blocks until the drag ends, while enter, move, leave and drop run inside it. The cleanup
  // afterwards also covers a drag that is cancelled or ends elsewhere. The result is not looked
  // at: true means that a drag ran, not that the card was placed.
  drag->exec(Qt::MoveAction, Qt::MoveAction);
  stop_autoscroll();
  remove_drag_filter();
  return true;
}

// --- Drag over the view ------------------------------------------------------------------

void AggregateCardDrag::enter(QDragEnterEvent* event) {
  // A drag without a card of this grid is refused before any state changes, so no filter or timer
  // is left behind.
  const std::optional<QString> card = lesson_id_from_mime(event->mimeData());
  if (!card || !knows_card(*card)) {
    event->ignore();
    return;
  }
  install_drag_filter();
  drag_card_ = card;
  selection_.select_card(*card);
  update_autoscroll(event->position().toPoint());
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void AggregateCardDrag::move(QDragMoveEvent* event) {
  // The card remembered from enter() comes first; the payload is read only when there is none, and
  // the card found there is then made active.
  const std::optional<QString> card = drag_card_ ? drag_card_ : lesson_id_from_mime(event->mimeData());
  if (!card || !knows_card(*card)) {
    event->ignore();
    return;
  }
  if (card != drag_card_) {
    drag_card_ = card;
    model_.set_active_lesson(card);
  }
  const QPoint point = event->position().toPoint();
  update_autoscroll(point);
  const QModelIndex index = view_.indexAt(point);
  // Also told about an invalid index, so that the tracked target changes when the pointer is off
  // the cells.
  selection_.track_target(index);
  if (!index.isValid()) {
    event->ignore();
    return;
  }
  // A cell without a preview result is reported as pending and still accepted, so the drag can go
  // on; drop() insists on the result.
  if (!AggregateCardSelection::preview_pair(index)) selection_.report_pending_target(index);
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void AggregateCardDrag::leave() {
  stop_autoscroll();
  remove_drag_filter();
  clear_drag_target();
}

void AggregateCardDrag::drop(QDropEvent* event) {
  stop_autoscroll();
  remove_drag_filter();
  // The card is read from the payload again, and it is placed only if it is known, the index maps
  // to a grid cell, a preview result exists and the card matches the index. The placement itself
  // is left to the receiver of the signal.
  const std::optional<QString> card = lesson_id_from_mime(event->mimeData());
  const QModelIndex index = view_.indexAt(event->position().toPoint());
  const GridTarget target = model_.target_cell(index);
  const std::optional<PreviewCellStatus> pair = AggregateCardSelection::preview_pair(index);
  if (card && knows_card(*card) && target && pair && model_.card_matches_index(*card, index)) {
    emit placementRequested(*card, target->row, target->column);
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
  clear_drag_target();
}

void AggregateCardDrag::clear_drag_target() {
  drag_card_.reset();
  selection_.hover_cell(QModelIndex());
  selection_.report_no_target();
}

// --- Edge autoscroll ---------------------------------------------------------------------

void AggregateCardDrag::update_autoscroll(const QPoint& position) {
  // Remembered because the timer also ticks while the pointer rests and no move events arrive.
  autoscroll_position_ = position;
  const QWidget* viewport = view_.viewport();
  const bool moving = edge_autoscroll_delta(position.x(), viewport->width()) != 0 ||
                      edge_autoscroll_delta(position.y(), viewport->height()) != 0;
  if (moving) {
    // Starting a running timer would restart its interval, and frequent moves could then keep it
    // from ever firing.
    if (!autoscroll_timer_.isActive()) autoscroll_timer_.start();
  } else {
    autoscroll_timer_.stop();
  }
}

void AggregateCardDrag::stop_autoscroll() {
  autoscroll_timer_.stop();
  autoscroll_position_.reset();
}

void AggregateCardDrag::autoscroll_tick() {
  if (!autoscroll_position_) {
    autoscroll_timer_.stop();
    return;
  }
  const QWidget* viewport = view_.viewport();
  const int dx = edge_autoscroll_delta(autoscroll_position_->x(), viewport->width());
  const int dy = edge_autoscroll_delta(autoscroll_position_->y(), viewport->height());
  if (dx == 0 && dy == 0) {
    autoscroll_timer_.stop();
    return;
  }
  QScrollBar* horizontal = view_.horizontalScrollBar();
  QScrollBar* vertical = view_.verticalScrollBar();
  const int before_x = horizontal->value();
  const int before_y = vertical->value();
  horizontal->setValue(before_x + dx);
  vertical->setValue(before_y + dy);
  // A scroll bar at its end keeps its value; the target is looked up again only if the content
  // really moved.
  if (horizontal->value() != before_x || vertical->value() != before_y) refresh_target_after_scroll();
}

// After scrolling, another cell may lie under the unmoved pointer.
void AggregateCardDrag::refresh_target_after_scroll() {
  if (!autoscroll_position_) return;
  selection_.track_target(view_.indexAt(*autoscroll_position_));
}

// --- Wheel during a drag -----------------------------------------------------------------

void AggregateCardDrag::install_drag_filter() {
  // The flag keeps installing and removing paired, however often enter, leave and the end of the
  // drag call them.
  if (application_drag_filter_) return;
  qApp->installEventFilter(this);
  application_drag_filter_ = true;
}

void AggregateCardDrag::remove_drag_filter() {
  if (!application_drag_filter_) return;
  qApp->removeEventFilter(this);
  application_drag_filter_ = false;
}

bool AggregateCardDrag::eventFilter(QObject* watched, QEvent* event) {
  if (application_drag_filter_ && event->type() == QEvent::Wheel &&
      taken_guarded("AggregateTimetableView drag wheel", [&] { return filter_drag_wheel(event); })) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// Scrolls the view by the wheel while a card is dragged over it. False leaves the event to others:
// without a dragged card, outside the viewport or without vertical movement.
bool AggregateCardDrag::filter_drag_wheel(QEvent* event) {
  if (!drag_card_) return false;
  auto* wheel = static_cast<QWheelEvent*>(event);
  QWidget* viewport = view_.viewport();
  const QPoint local = viewport->mapFromGlobal(wheel->globalPosition().toPoint());
  if (!viewport->rect().contains(local)) return false;
  QScrollBar* vertical = view_.verticalScrollBar();
  // Pixel deltas are used as they are. Otherwise a notch counts 120: with 3 lines per notch and a
  // single step of 20 it gives 60 before zoom_pixels().
  int step = wheel->pixelDelta().y();
  if (step == 0) {
    const int angle = wheel->angleDelta().y();
    if (angle == 0) return false;
    step = zoom_pixels(angle / 120.0 * QApplication::wheelScrollLines() * std::max(1, vertical->singleStep()));
  }
  const int before = vertical->value();
  vertical->setValue(before - step);
  if (vertical->value() != before) {
    autoscroll_position_ = local;
    refresh_target_after_scroll();
  }
  // Taken even when the bar is at its end, so the wheel does not reach another widget during the
  // drag.
  wheel->accept();
  return true;
}

}  // namespace zorvek
