/*
 * Finds filled cells past the import's column limit by way of a callback that throws. The full
 * check opens the workbook, reads its sheets in order with that callback and returns normally only
 * if none of them threw.
 */
#include "importing/cells_beyond_limit.h"

#include "importing/import_errors.h"
#include "importing/normalization.h"

namespace zorvek {

XlsxSheetVisitor::Beyond refusing_cells_beyond_limit(qint64 sheet_number, qint64 column_limit) {
  // Both numbers are captured by value because the callback outlives this call.
  return [sheet_number, column_limit](qint64 row_number, qint64 column, const CellValue& value) {
    if (column > column_limit && !is_blank(value)) {
      throw ColumnsBeyondLimitError(sheet_number, column_letters(column) + QString::number(row_number), column_limit);
    }
    return true;
  };
}

void refuse_first_cell_beyond_limit(const XlsxFileEvidence& evidence, const ImportLimits& limits,
                                    const CancelPredicate& cancelled) {
  XlsxWorkbook workbook = open_xlsx_read_only(evidence, limits);
  for (std::size_t index = 0; index < workbook.worksheets().size(); ++index) {
    // The dimension callback answers with the limit whatever size the sheet declares. Index 0 is
    // reported as sheet 1.
    workbook.read_sheet(index, {.dimension = [&limits](const XlsxDimension&) { return limits.max_column_count; },
                                .row = [](qint64, const std::vector<CellValue>&) { return true; },
                                .beyond = refusing_cells_beyond_limit(static_cast<qint64>(index) + 1,
                                                                      limits.max_column_count),
                                .cancelled = cancelled});
  }
}

}  // namespace zorvek
