#pragma once

#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/import_errors.h"

#include <QtGlobal>

namespace zorvek {

// The bounds of the coordinate check: worksheet parts in the archive, the highest row
// number, the highest column and the cells of one XML part.
struct SheetCoordinateLimits {
  qint64 max_worksheet_parts = 64;
  qint64 max_row_number = 25'001;
  qint64 max_column = 512;
  qint64 max_cells_per_part = 1'000'000;
};

// The first finding of the check, or Passed.
enum class SheetCoordinateVerdict {
  Passed,
  TooManyWorksheets,   // more worksheet parts than the limit
  DeclarationRefused,  // a document type or entity declaration
  BadRowReference,     // a row number that is not 1 to 6 ASCII digits
  RowsOutOfOrder,      // a row repeated, before an earlier one or above the highest number
  BadCellReference,    // a cell reference that is not 1 to 3 capitals and 1 to 6 digits
  CellsOutOfOrder,     // a cell outside its row, repeated, out of order or beyond a limit
  Damaged,             // an archive or XML part that cannot be read
};

// Reads every XML part of a preflighted workbook straight from its archive, holding only
// counters, and checks that rows and cells stand in ascending order within the bounds.
// The workbook reader trusts the dimensions a sheet declares and drops repeated rows, so a
// tiny archive could make it produce millions of empty rows or silently shift row numbers;
// this check runs before it. Rows and cells that leave out their optional reference follow
// the one before them, as every spreadsheet program reads them. Only elements `row` and `c`
// of the SpreadsheetML main namespace are looked at, in any part. `cancelled` is asked
// before every piece of at most 65,536 bytes (ImportCancelledError). A file changed since
// its preflight raises the evidence check's XlsxSecurityError.
SheetCoordinateVerdict check_sheet_coordinates(const XlsxFileEvidence& evidence,
                                               const SheetCoordinateLimits& limits = SheetCoordinateLimits{},
                                               const CancelPredicate& cancelled = {});

}  // namespace zorvek
