// Card dragging in the full view: the drag of the pressed card, drags from the view and the
// shelf with the live target report, drops handed to the main window, the edge autoscroll
// and the wheel during a drag.
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/lesson_drag_data.h"
#include "ui/timetable/aggregate_card_layout.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/stack_layout.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace zorvek {

namespace {

// Message reported for a target cell that has no preview result yet.
const QString PREVIEW_PENDING = QStringLiteral("Az elhelyezhetőség ellenőrzése folyamatban.");

}  // namespace

// An empty id counts as no id, so callers have a single case to test.
std::optional<QString> AggregateTimetableView::lesson_id_from_mime(const QMimeData* data) {
  std::optional<QString> id = lesson_id_from_drag_data(data);
  if (id && id->isEmpty()) return std::nullopt;
  return id;
}

// Signed scroll step for one axis: negative near the start, positive near the end, 0 between. The
// band is at most half the extent, so in a small viewport the two edges do not overlap. With
// extent 400 and margin 40, coordinate 10 gives 24 * 30 / 40 = 18 backwards, 380 gives 12
// forwards, and 360 still gives 0.
int AggregateTimetableView::edge_autoscroll_delta(int coordinate, int extent, int margin) {
  if (extent <= 0) return 0;
  const int band = std::max(1, std::min(margin, extent / 2));
  if (coordinate < band) {
    // Clamping the coordinate caps the speed for a pointer outside the viewport, and the minimum
    // of 3 keeps the scroll moving at the inner edge of the band, where the proportion is close to
    // 0.
    return -std::max(3, zoom_pixels(24.0 * (band - std::max(0, coordinate)) / band));
  }
  if (coordinate > extent - band) {
    return std::max(3, zoom_pixels(24.0 * (std::min(extent, coordinate) - (extent - band)) / band));
  }
  return 0;
}

// --- Drag start --------------------------------------------------------------------------

QRect AggregateTimetableView::drag_image_rect(const QModelIndex& index, const QString& lesson_id) const {
  const QRect cell = visualRect(index);
  const QStringList ids = model_->lesson_ids(index);
  if (ids.size() <= 1) return cell;
  // With the dragged card active it always has a bar of its own.
  const AggregateCellCardLayout layout =
      aggregate_cell_card_layout(cell, ids, lesson_id, AggregateTimetableCardDelegate::slot_limit_for(this, cell));
  for (const auto& [id, bar] : layout.bars) {
    if (id == lesson_id) return bar;
  }
  return cell;
}

// Drags the pressed card if the current cell still holds it, else the active card if it is the
// cell's only one. In a cell with A and B and nothing pressed, no drag starts even if A is active,
// since the choice would be ambiguous.
void AggregateTimetableView::startDrag(Qt::DropActions /*supported_actions*/) {
  if (!editing_enabled_) return;
  const QModelIndex index = currentIndex();
  const QStringList ids = model_->lesson_ids(index);
  std::optional<QString> card;
  if (pressed_card_ && ids.contains(*pressed_card_)) {
    card = pressed_card_;
  } else if (const std::optional<QString>& active = model_->active_lesson_id(); active && ids == QStringList{*active}) {
    card = active;
  }
  if (!card) return;
  // Has to come before the payload and the image: `mimeData` is given the cell but not the card,
  // and the grab paints the view as it stands at that moment.
  model_->set_active_lesson(card);
  std::unique_ptr<QMimeData> payload(model_->mimeData({index}));
  if (!payload || !payload->hasFormat(MIME_TYPE)) return;
  const QRect source = drag_image_rect(index, *card);
  auto* drag = new QDrag(this);
  // `setMimeData` takes ownership, hence the release; the early return above leaves the payload to
  // its `unique_ptr`.
  drag->setMimeData(payload.release());
  const QPixmap image = viewport()->grab(source);
  if (!image.isNull()) {
    drag->setPixmap(image);
    // Holds the image by its centre, (40, 15) for 80 x 30; the clamps give 0 for an empty
    // rectangle.
    drag->setHotSpot(QPoint(std::clamp(source.width() / 2, 0, std::max(0, source.width() - 1)),
                            std::clamp(source.height() / 2, 0, std::max(0, source.height() - 1))));
  }
  // Blocks until the drag ends, while the enter, move and drop handlers run inside it. The cleanup
  // below also covers a drag that is cancelled or dropped elsewhere, when no drop event arrives
  // here.
  drag->exec(Qt::MoveAction, Qt::MoveAction);
  stop_autoscroll();
  remove_drag_filter();
  pressed_card_.reset();
}

// --- Drag over the view ------------------------------------------------------------------

void AggregateTimetableView::dragEnterEvent(QDragEnterEvent* event) {
  if (!editing_enabled_) {
    event->ignore();
    return;
  }
  run_guarded("AggregateTimetableView drag enter", [&] {
    const std::optional<QString> card = lesson_id_from_mime(event->mimeData());
    if (!card || !knows_card(*card)) {
      event->ignore();
      return;
    }
    // Installed only for a card the view accepts; leaving, dropping and the end of `startDrag`
    // remove it again.
    install_drag_filter();
    drag_card_ = card;
    select_card(*card);
    update_autoscroll(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
  });
}

void AggregateTimetableView::dragMoveEvent(QDragMoveEvent* event) {
  if (!editing_enabled_) {
    event->ignore();
    return;
  }
  run_guarded("AggregateTimetableView drag move", [&] {
    // The card remembered on entry saves reading the payload at every move; the payload is the
    // fallback when none is remembered.
    const std::optional<QString> card = drag_card_ ? drag_card_ : lesson_id_from_mime(event->mimeData());
    if (!card || !knows_card(*card)) {
      event->ignore();
      return;
    }
    if (card != drag_card_) {
      drag_card_ = card;
      model_->set_active_lesson(card);
    }
    const QPoint point = event->position().toPoint();
    update_autoscroll(point);
    const QModelIndex index = indexAt(point);
    // Returns whether the hovered cell changed, so the target is reported once per cell and not at
    // every pixel; -1, -1 stands for no cell.
    const bool changed =
        model_->set_hover_index(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
    const std::optional<PreviewCellStatus> pair = preview_pair(index);
    if (changed) emit targetHovered(pair, index.isValid() ? target_context(index) : std::nullopt);
    if (!index.isValid()) {
      event->ignore();
      return;
    }
    // A cell without a result is still accepted, so the drag can go on while the check runs; the
    // drop handler is what refuses it. This report is repeated at every move over such a cell.
    if (!pair) {
      emit targetHovered(PreviewCellStatus{.status = QStringLiteral("neutral"), .message = PREVIEW_PENDING},
                         target_context(index));
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
  });
}

void AggregateTimetableView::dragLeaveEvent(QDragLeaveEvent* event) {
  run_guarded("AggregateTimetableView drag leave", [&] {
    stop_autoscroll();
    remove_drag_filter();
    clear_drag_target();
  });
  QTableView::dragLeaveEvent(event);
}

void AggregateTimetableView::dropEvent(QDropEvent* event) {
  if (!editing_enabled_) {
    event->ignore();
    return;
  }
  run_guarded("AggregateTimetableView drop", [&] {
    stop_autoscroll();
    remove_drag_filter();
    const std::optional<QString> card = lesson_id_from_mime(event->mimeData());
    const QModelIndex index = indexAt(event->position().toPoint());
    const GridTarget target = model_->target_cell(index);
    const std::optional<PreviewCellStatus> pair = preview_pair(index);
    // A preview result must exist, but its status is not tested here: the request goes out
    // whatever it says. The signal carries the row and column of the model's target, not those of
    // the table index.
    if (card && knows_card(*card) && target && pair && model_->card_matches_index(*card, index)) {
      emit placementRequested(*card, target->row, target->column);
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
    // Runs for accepted and refused drops alike, and after the request, so the receiver still
    // finds the hovered cell set.
    clear_drag_target();
  });
}

void AggregateTimetableView::clear_drag_target() {
  drag_card_.reset();
  model_->set_hover_index(-1, -1);
  emit targetHovered(std::nullopt, std::nullopt);
}

// --- Edge autoscroll ---------------------------------------------------------------------

void AggregateTimetableView::update_autoscroll(const QPoint& position) {
  // Stored because a pointer resting in the edge band sends no useful moves; the timer scrolls
  // from this position.
  autoscroll_position_ = position;
  const bool moving = edge_autoscroll_delta(position.x(), viewport()->width(), autoscroll_margin_) != 0 ||
                      edge_autoscroll_delta(position.y(), viewport()->height(), autoscroll_margin_) != 0;
  if (moving) {
    // A running timer is not restarted, as steady mouse movement would keep postponing its next
    // tick.
    if (!autoscroll_timer_.isActive()) autoscroll_timer_.start();
  } else {
    autoscroll_timer_.stop();
  }
}

void AggregateTimetableView::stop_autoscroll() {
  autoscroll_timer_.stop();
  autoscroll_position_.reset();
}

void AggregateTimetableView::autoscroll_tick() {
  if (!autoscroll_position_) {
    autoscroll_timer_.stop();
    return;
  }
  // Worked out again at every tick, since the viewport may have changed size since the last move.
  const int dx = edge_autoscroll_delta(autoscroll_position_->x(), viewport()->width(), autoscroll_margin_);
  const int dy = edge_autoscroll_delta(autoscroll_position_->y(), viewport()->height(), autoscroll_margin_);
  if (dx == 0 && dy == 0) {
    autoscroll_timer_.stop();
    return;
  }
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  const int before_x = horizontal->value();
  const int before_y = vertical->value();
  horizontal->setValue(before_x + dx);
  vertical->setValue(before_y + dy);
  // `setValue` clamps to the range, so the values are read back. From 495 with a maximum of 500, a
  // step of 18 lands on 500 and refreshes the target; the next tick moves nothing and reports
  // nothing.
  if (horizontal->value() != before_x || vertical->value() != before_y) refresh_target_after_scroll();
}

void AggregateTimetableView::refresh_target_after_scroll() {
  if (!autoscroll_position_) return;
  // Scrolling brings another cell under a pointer that has not moved, so the target is looked up
  // again without a drag event.
  const QModelIndex index = indexAt(*autoscroll_position_);
  const bool changed =
      model_->set_hover_index(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
  if (changed) emit targetHovered(preview_pair(index), index.isValid() ? target_context(index) : std::nullopt);
}

// --- Wheel during a drag -----------------------------------------------------------------

void AggregateTimetableView::install_drag_filter() {
  // The flag makes repeated calls harmless and also tells `eventFilter` that a drag is under way.
  if (application_drag_filter_) return;
  qApp->installEventFilter(this);
  application_drag_filter_ = true;
}

void AggregateTimetableView::remove_drag_filter() {
  if (!application_drag_filter_) return;
  qApp->removeEventFilter(this);
  application_drag_filter_ = false;
}

bool AggregateTimetableView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == row_filter_button_) {
    // Stays false if the guarded call does not finish, and the event then takes its normal way.
    bool consumed = false;
    run_guarded("AggregateTimetableView corner", [&] { consumed = corner_event(event); });
    if (consumed) return true;
  }
  if (application_drag_filter_ && event->type() == QEvent::Wheel) {
    bool consumed = false;
    run_guarded("AggregateTimetableView drag wheel", [&] { consumed = filter_drag_wheel(event); });
    if (consumed) return true;
  }
  return QTableView::eventFilter(watched, event);
}

bool AggregateTimetableView::filter_drag_wheel(QEvent* event) {
  if (!drag_card_) return false;
  // The caller has checked the event type, which this cast relies on. The filter sees events of
  // other widgets too, so the position is mapped from global coordinates and wheels outside the
  // viewport are let through.
  auto* wheel = static_cast<QWheelEvent*>(event);
  const QPoint local = viewport()->mapFromGlobal(wheel->globalPosition().toPoint());
  if (!viewport()->rect().contains(local)) return false;
  int step = wheel->pixelDelta().y();
  if (step == 0) {
    const int angle = wheel->angleDelta().y();
    if (angle == 0) return false;
    // Devices without pixel deltas report 120 per wheel notch: one notch with 3 lines and a single
    // step of 20 gives 60.
    step = zoom_pixels(angle / 120.0 * QApplication::wheelScrollLines() * std::max(1, verticalScrollBar()->singleStep()));
  }
  QScrollBar* vertical = verticalScrollBar();
  const int before = vertical->value();
  // A positive delta means scrolling up, so it is subtracted: 200 becomes 140 for a step of 60.
  vertical->setValue(before - step);
  if (vertical->value() != before) {
    autoscroll_position_ = local;
    refresh_target_after_scroll();
  }
  // Consumed even at the end of the range, so the wheel does not scroll something else during the
  // drag.
  wheel->accept();
  return true;
}

}  // namespace zorvek
