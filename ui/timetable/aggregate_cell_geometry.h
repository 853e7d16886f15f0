#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QTableView;

namespace zorvek {

class AggregateTimetableModel;

// What lies under a point of a cell: a card bar, the overflow bar, or nothing.
struct AggregateCellHit {
  enum class Kind { Lesson, Overflow };
  Kind kind = Kind::Lesson;
  QString lesson_id{};

  bool operator==(const AggregateCellHit&) const = default;
};

// Where the full view's cells put their cards, worked out by the same layout that paints
// them, so that a click, a hover and the drag image always meet the bar the user sees.
class AggregateCellGeometry {
 public:
  AggregateCellGeometry(const QTableView& view, const AggregateTimetableModel& model);

  // The card bar or overflow bar under a viewport point.
  std::optional<AggregateCellHit> cell_hit_at_position(const QPoint& viewport_position) const;
  std::optional<QString> lesson_id_at_position(const QPoint& viewport_position) const;
  // What the drag image shows of a cell: the whole cell, or the card's own bar when the cell
  // holds several cards.
  QRect drag_image_rect(const QModelIndex& index, const QString& lesson_id) const;

 private:
  const QTableView& view_;
  const AggregateTimetableModel& model_;
};

}  // namespace zorvek
