#include "importing/cells_beyond_limit.h"

#include "importing/import_errors.h"
#include "importing/normalization.h"

namespace zorvek {

XlsxSheetVisitor::Beyond refusing_cells_beyond_limit(qint64 sheet_number, qint64 column_limit) {
  return [sheet_number, column_limit](qint64 row_number, qint64 column, const CellValue& value) {
    if (column > column_limit && !is_blank(value)) {
      throw ColumnsBeyondLimitError(sheet_number, column_letters(column) + QString::number(row_number), column_limit);
    }
    return true;
  };
}

}  // namespace zorvek
