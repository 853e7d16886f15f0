#pragma once

#include "ui_system/components/table_delegates.h"

#include <QPoint>
#include <QRect>

#include <utility>

class QTableView;

namespace zorvek {

// Paints the findings table: the base delegate for every cell but the action column, whose
// info and more buttons light up one at a time under the pointer.
class IssuesTableDelegate : public ZorvekTableDelegate {
  Q_OBJECT

 public:
  explicit IssuesTableDelegate(QTableView* table, int action_column_index);

  // (over the info button, over the more button) for a pointer position in the cell.
  static std::pair<bool, bool> hover_states(const QRect& cell, const QPoint& position);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zorvek
