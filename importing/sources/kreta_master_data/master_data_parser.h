#pragma once

#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/import_contracts.h"
#include "importing/import_limits.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <vector>

namespace zorvek {

struct MasterDataParseResult {
  MasterDataSourceContract contract{};
  WorkbookDescriptor descriptor{};
  std::vector<ParsedRecord> records{};         // one per non-empty data row, in row order
  std::vector<ImportDiagnostic> diagnostics{};  // every record's, sorted
  qint64 empty_rows_skipped = 0;
  QString sheet_name{};
  qint64 header_row = 0;
  XlsxFileEvidence file_evidence{};
};

// Reads every data row of the sheet whose header row names the contract's fields best into a
// normalised record. The file is checked against its evidence and read through one opening;
// formulas are never evaluated. Structural refusals raise ImportStructureError
// ("header_missing", "header_ambiguous", "column_duplicate", "column_missing",
// "row_limit_exceeded"); a filled cell of that sheet past the column limit, in any row, is
// ColumnsBeyondLimitError; row problems are diagnostics on the records. `cancelled` is polled
// at the start, before every row whose number is a multiple of 32 and while a part is read
// (XlsxSheetVisitor) (ImportCancelledError).
MasterDataParseResult parse_master_data(const XlsxFileEvidence& evidence, const MasterDataSourceContract& contract,
                                        const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                        const CancelPredicate& cancelled = {});

}  // namespace zorvek
