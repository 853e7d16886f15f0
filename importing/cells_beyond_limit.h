#pragma once

#include "importing/adapters/xlsx/xlsx_workbook.h"

namespace zorvek {

// The report of a reading's cells past its width (XlsxSheetVisitor::beyond) for a source whose
// data must all be read: a filled cell past the import's column limit, anywhere in the sheet,
// ends the reading with ColumnsBeyondLimitError, which names the sheet (counted from 1) and
// the cell; a blank cell, and one within the limit that the reading does not need, are passed
// over.
XlsxSheetVisitor::Beyond refusing_cells_beyond_limit(qint64 sheet_number, qint64 column_limit);

// Reads every worksheet up to the column limit and raises ColumnsBeyondLimitError for the
// first filled cell past it, row by row, as refusing_cells_beyond_limit names it; returns when
// there is none. For a workbook whose size record declares a sheet wider than the limit, so
// that its refusal says where the data lies instead of only that the sheet is too wide.
void refuse_first_cell_beyond_limit(const XlsxFileEvidence& evidence, const ImportLimits& limits,
                                    const CancelPredicate& cancelled);

}  // namespace zorvek
