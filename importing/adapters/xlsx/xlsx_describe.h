#pragma once

#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/import_contracts.h"
#include "importing/import_limits.h"

namespace zorvek {

inline constexpr qint64 DEFAULT_MAX_HEADER_ROWS = 20;

// Describes a preflighted workbook without interpreting it: its worksheets in order, their
// declared extents (checked against the limits before any row is read) and the non-blank rows
// among the first `max_header_rows` as header candidates. `cancelled` is asked while a part
// is read (XlsxSheetVisitor) (ImportCancelledError).
WorkbookDescriptor describe_xlsx_workbook(const XlsxFileEvidence& evidence, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                          qint64 max_header_rows = DEFAULT_MAX_HEADER_ROWS,
                                          const CancelPredicate& cancelled = {});

// The same over a workbook that the caller has already opened for a longer use.
WorkbookDescriptor describe_open_workbook(XlsxWorkbook& workbook, const XlsxFileEvidence& evidence,
                                          const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                          qint64 max_header_rows = DEFAULT_MAX_HEADER_ROWS,
                                          const CancelPredicate& cancelled = {});

}  // namespace zorvek
