/*
 * Translates between viewport points and the card bars inside a table cell. Each call asks the
 * view for the cell's current rectangle and lays the cards out afresh, so nothing has to be
 * invalidated after scrolling or resizing. Hit tests use the model's active card for that layout,
 * while the drag image treats the dragged card as the active one.
 */
#include "ui/timetable/aggregate_cell_geometry.h"

#include "editing_session/aggregate_timetable_model.h"
#include "ui/timetable/aggregate_card_layout.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"

#include <QTableView>

namespace zorvek {

AggregateCellGeometry::AggregateCellGeometry(const QTableView& view, const AggregateTimetableModel& model)
    : view_(view), model_(model) {}

std::optional<AggregateCellHit> AggregateCellGeometry::cell_hit_at_position(const QPoint& viewport_position) const {
  const QModelIndex index = view_.indexAt(viewport_position);
  const QStringList ids = model_.lesson_ids(index);
  if (ids.isEmpty()) return std::nullopt;
  // The rectangle is in viewport coordinates, like the point, so the bars can be tested against it
  // without conversion.
  const QRect rect = view_.visualRect(index);
  const AggregateCellCardLayout layout = aggregate_cell_card_layout(
      rect, ids, model_.active_lesson_id(), AggregateTimetableCardDelegate::slot_limit_for(&view_, rect));
  for (const auto& [id, bar] : layout.bars) {
    if (bar.contains(viewport_position)) return AggregateCellHit{.kind = AggregateCellHit::Kind::Lesson, .lesson_id = id};
  }
  if (layout.overflow && layout.overflow->contains(viewport_position)) {
    return AggregateCellHit{.kind = AggregateCellHit::Kind::Overflow};
  }
  return std::nullopt;
}

std::optional<QString> AggregateCellGeometry::lesson_id_at_position(const QPoint& viewport_position) const {
  const std::optional<AggregateCellHit> hit = cell_hit_at_position(viewport_position);
  if (!hit || hit->kind != AggregateCellHit::Kind::Lesson) return std::nullopt;
  return hit->lesson_id;
}

QRect AggregateCellGeometry::drag_image_rect(const QModelIndex& index, const QString& lesson_id) const {
  const QRect cell = view_.visualRect(index);
  const QStringList ids = model_.lesson_ids(index);
  // A lone card is dragged as the whole cell, so no layout is needed.
  if (ids.size() <= 1) return cell;
  // With the dragged card active it always has a bar of its own.
  const AggregateCellCardLayout layout =
      aggregate_cell_card_layout(cell, ids, lesson_id, AggregateTimetableCardDelegate::slot_limit_for(&view_, cell));
  for (const auto& [id, bar] : layout.bars) {
    if (id == lesson_id) return bar;
  }
  // Reached when the id is not among the cell's bars; the caller still gets a usable rectangle.
  return cell;
}

}  // namespace zorvek
