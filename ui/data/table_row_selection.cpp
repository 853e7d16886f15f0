/*
 * Moves a table view's current index and its row selection together, so neither is left pointing
 * elsewhere.
 */
#include "ui/data/table_row_selection.h"

#include <QTableView>

namespace zorvek {

void make_row_current(QTableView* table, int row) {
  if (row >= 0) {
    table->setCurrentIndex(table->model()->index(row, 0));
    table->selectRow(row);
  } else {
    table->setCurrentIndex({});
    table->clearSelection();
  }
}

}  // namespace zorvek
