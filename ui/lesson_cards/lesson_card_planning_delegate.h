#pragma once

#include "ui_system/components/table_delegates.h"

#include <QRect>

class QStyleOptionViewItem;

namespace zorvek {

// Paints the rows of the lesson-card manager table as every data table does and turns one
// column into a native tri-state check box: a press on the box is taken so the selection
// stays, and a left-button release on it asks the model for the next state (a mixed row
// becomes fully included). No widget per cell: the box is painted.
class LessonCardPlanningDelegate : public ZorvekTableDelegate {
  Q_OBJECT

 public:
  explicit LessonCardPlanningDelegate(QObject* parent, int planning_column, int status_column = -1,
                                      int action_column = -1, bool info_action = false,
                                      int active_role = Qt::UserRole, int selection_marker_column = 0);

  // The style's indicator square centred on the cell, halves rounded down.
  static QRect indicator_rect(const QStyleOptionViewItem& option);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  int planning_column;
};

// The state that a click or Space asks for: Unchecked from Checked, else Checked.
Qt::CheckState next_planning_state(const QVariant& current);

}  // namespace zorvek
