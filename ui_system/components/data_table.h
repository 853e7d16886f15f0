#pragma once

#include <QHeaderView>
#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QTableView>

namespace zorvek {

// The dynamic property of a data table that names its action column, whose cells show buttons.
inline constexpr char ACTION_COLUMN_PROPERTY[] = "zorvekActionColumn";

// The header of a data table: left-aligned labels, 40 px high, and a registry caret as the
// sort mark in place of the platform's indicator.
class ZorvekTableHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit ZorvekTableHeader(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

 private:
  QPixmap caret_down_;
  QPixmap caret_up_;
};

// The sortable entity table of every list page. The delegate paints all cells, so a table of
// any length builds no widget per cell. The action column's painted buttons ask the page to
// open the row menu or the row details through signals; the page owns model and menus.
class ZorvekDataTable : public QTableView {
  Q_OBJECT

 public:
  explicit ZorvekDataTable(QWidget* parent = nullptr);

  // Installs a fresh delegate with these columns (a check box column when
  // `checkable_column` is 0 or more). Pages with painting of their own call this first and
  // then install their own delegate subclass with the same columns.
  void configure_presentation(int status_column, int action_column, bool info_action = false,
                              int checkable_column = -1);
  void set_compact_rows(bool compact);
  void stretch_column(int column);
  // Widens each text column that the rows in view need wider, with the width right of the
  // last column that no column takes, then the room that other text columns have beyond what
  // their rows and headers need: a stretched column gives first (it follows the others by
  // itself), then the fixed ones. A cut column stays cut only where no
  // other column has room to give. The table does this itself, after its size or its rows
  // change and once the page has laid out its own widths.
  void give_cut_columns_room();

  void setModel(QAbstractItemModel* model) override;

  int action_column() const { return action_column_; }
  bool info_action() const { return info_action_; }

 signals:
  void rowActionRequested(const QModelIndex& index, const QPoint& global_position);
  void rowInfoRequested(const QModelIndex& index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  int action_column_ = -1;
  bool info_action_ = false;

 private:
  // Runs give_cut_columns_room once on the next turn of the event loop.
  void schedule_column_room();
  bool column_room_pending_ = false;
};

}  // namespace zorvek
