#pragma once

class QTableView;

namespace zorvek {

// Makes the table's row current and selected; a row below 0 leaves the table with no current
// and no selected row.
void make_row_current(QTableView* table, int row);

}  // namespace zorvek
