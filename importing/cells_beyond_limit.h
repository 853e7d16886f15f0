#pragma once

#include "importing/adapters/xlsx/xlsx_workbook.h"

namespace zorvek {

// The report of a reading's cells past its width (XlsxSheetVisitor::beyond) for a source whose
// data must all be read: a filled cell past the import's column limit, anywhere in the sheet,
// ends the reading with ColumnsBeyondLimitError, which names the sheet (counted from 1) and
// the cell; a blank cell, and one within the limit that the reading does not need, are passed
// over.
XlsxSheetVisitor::Beyond refusing_cells_beyond_limit(qint64 sheet_number, qint64 column_limit);

}  // namespace zorvek
