#pragma once

#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

#include <utility>

class QPainter;

namespace zorvek {

// The row buttons of a data table are painted, never widgets: these give their squares and
// their look. Delegates of other workspaces paint their own hover states with paint_button.
class ZorvekRowActionButton {
 public:
  static constexpr int SIZE = 34;
  static constexpr int GAP = 4;

  ZorvekRowActionButton() = delete;

  // The action square centred on the cell.
  static QRect rect_for(const QRect& cell);
  // (info square, action square); without the info button the first is a null rectangle.
  static std::pair<QRect, QRect> rects_for(const QRect& cell, bool with_info);
  static void paint_button(QPainter* painter, const QRect& button, const QString& icon_name, bool hovered);
  static void paint(QPainter* painter, const QRect& cell, bool hovered, bool with_info = false);
};

// Paints every cell of a data table: row states, the "Inaktív" pill of the status column and
// the row buttons of the action column. A row is inactive only when its status cell holds the
// boolean false under `active_role`. A table that wraps its text breaks a cell's text between
// words into the lines its row has room for; any other cell is one line, shortened with "…".
// The size hint is the room that the cell's text needs to show whole.
class ZorvekTableDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ZorvekTableDelegate(QObject* parent = nullptr, int status_column = -1, int action_column = -1,
                               bool info_action = false, int active_role = Qt::UserRole,
                               int selection_marker_column = 0);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  int status_column;
  int action_column;
  bool info_action;
  int active_role;
  int selection_marker_column;
  QPixmap selection_check;

 protected:
  bool row_is_active(const QModelIndex& index) const;
  void paint_status(QPainter* painter, const QRect& cell, bool active) const;
};

// A data-table delegate that also paints and toggles a check box in one column.
class ZorvekCheckableColumnDelegate : public ZorvekTableDelegate {
  Q_OBJECT

 public:
  static constexpr int CHECK_BOX_SIZE = 20;

  // A selection marker column below 0 puts the marker just right of the check column.
  ZorvekCheckableColumnDelegate(QObject* parent, int checkable_column, int status_column = -1,
                                int action_column = -1, bool info_action = false, int active_role = Qt::UserRole,
                                int selection_marker_column = -1);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  int checkable_column;

  static QRect check_box_rect(const QRect& cell);
};

}  // namespace zorvek
