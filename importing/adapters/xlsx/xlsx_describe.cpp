/*
 * Builds a descriptor of a workbook from the extents its sheets declare and from a few rows at the
 * top of each. For each sheet the reader calls back twice over: the dimension handler tests the
 * declared size and sets how many rows to look at, then the row handler collects the rows that
 * show text. The results go into one descriptor together with the file facts from the preflight
 * evidence. A limit that is exceeded leaves as an exception from inside the handler, so no partial
 * descriptor is returned.
 */
#include "importing/adapters/xlsx/xlsx_describe.h"

#include "persistence/native_path.h"

#include <filesystem>

namespace zorvek {

namespace {

using Code = DiagnosticCode;

// An empty label has no visible character, and neither has one of spaces, tabs or line breaks
// alone.
bool has_visible_character(const QString& label) {
  return std::any_of(label.begin(), label.end(), [](QChar character) { return !character.isSpace(); });
}

}  // namespace

WorkbookDescriptor describe_open_workbook(XlsxWorkbook& workbook, const XlsxFileEvidence& evidence,
                                          const ImportLimits& given_limits, qint64 max_header_rows,
                                          const CancelPredicate& cancelled) {
  const ImportLimits limits = checked_limits(given_limits);
  const std::vector<XlsxSheetInfo>& worksheets = workbook.worksheets();
  if (static_cast<qint64>(worksheets.size()) > limits.max_sheet_count) {
    throw XlsxSecurityError(Code::SheetLimitExceeded, QStringLiteral("import.xlsx.sheet_limit_exceeded"));
  }
  std::vector<SheetDescriptor> sheets;
  qint64 total_cells = 0;
  for (std::size_t index = 0; index < worksheets.size(); ++index) {
    // These three belong to one sheet and are shared by its two handlers. The dimension handler
    // has to run first: until then scanned_rows is 0 and the row handler turns down every row.
    XlsxDimension extents;
    qint64 scanned_rows = 0;
    std::vector<HeaderCandidate> candidates;
    workbook.read_sheet(index, {.dimension =
                                    [&](const XlsxDimension& declared) {
                                      extents = declared;
                                      if (declared.rows > limits.max_row_count) {
                                        throw XlsxSecurityError(Code::RowLimitExceeded,
                                                                QStringLiteral("import.xlsx.row_limit_exceeded"));
                                      }
                                      if (declared.columns > limits.max_column_count) {
                                        throw XlsxSecurityError(Code::ColumnLimitExceeded,
                                                                QStringLiteral("import.xlsx.column_limit_exceeded"));
                                      }
                                      // Stands after the two single limits, so that the product is
                                      // formed only from numbers already bounded. A sheet that
                                      // declares nothing has 0 cells and passes all three tests.
                                      if (declared.rows * declared.columns > limits.max_cell_count) {
                                        throw XlsxSecurityError(Code::CellLimitExceeded,
                                                                QStringLiteral("import.xlsx.cell_limit_exceeded"));
                                      }
                                      // With a window of 20, a sheet declaring 3 rows is scanned
                                      // for 3 and one declaring 500 for 20. A declared 0 means an
                                      // unknown height here, so the full window is used.
                                      scanned_rows = declared.rows == 0 ? max_header_rows
                                                                        : std::min(max_header_rows, declared.rows);
                                      // A sheet without a declared width gets the widest one that
                                      // the limits allow.
                                      return declared.columns == 0 ? limits.max_column_count : declared.columns;
                                    },
                                .row =
                                    [&](qint64 row_number, const std::vector<CellValue>& cells) {
                                      if (row_number > scanned_rows) return false;
                                      QStringList labels;
                                      labels.reserve(static_cast<qsizetype>(cells.size()));
                                      bool visible = false;
                                      for (const CellValue& cell : cells) {
                                        // Blank cells are kept as labels too, so a label's
                                        // position in the list still tells its column.
                                        labels.append(cell_text(cell));
                                        visible = visible || has_visible_character(labels.back());
                                      }
                                      // Blank rows are left out, but the others keep their own
                                      // numbers: with row 1 blank and row 2 filled, the only
                                      // candidate is number 2.
                                      if (visible) candidates.push_back(header_candidate(row_number, std::move(labels)));
                                      return true;
                                    },
                                .cancelled = cancelled});
    // Counts the declared extents, not the cells read: 100 rows by 5 columns add 500 although at
    // most max_header_rows rows are looked at.
    total_cells += extents.rows * extents.columns;
    sheets.push_back(sheet_descriptor(worksheets[index].title, extents.rows, extents.columns, std::move(candidates)));
  }
  QStringList titles;
  // The titles are copied out here because `sheets` is moved into the descriptor below.
  for (const SheetDescriptor& sheet : sheets) titles.append(sheet.name);
  // Only the file name goes into the artifact, without its folder.
  const QString display_name = from_fs_path(to_fs_path(evidence.path).filename());
  return WorkbookDescriptor{
      .artifact = input_artifact(display_name, QStringLiteral(".xlsx"), evidence.size_bytes, evidence.sha256, titles,
                                 {{QStringLiteral("entry_count"), evidence.entry_count},
                                  {QStringLiteral("mtime_ns"), evidence.mtime_ns},
                                  {QStringLiteral("uncompressed_bytes"), evidence.total_uncompressed_bytes}}),
      .sheets = std::move(sheets),
      .structural_limit_evidence = sorted_by_key({{QStringLiteral("sheet_count"), static_cast<qint64>(worksheets.size())},
                                                  {QStringLiteral("total_cells"), total_cells}})};
}

WorkbookDescriptor describe_xlsx_workbook(const XlsxFileEvidence& evidence, const ImportLimits& limits,
                                          qint64 max_header_rows, const CancelPredicate& cancelled) {
  // Opened for this call alone and released on return, also when a limit throws.
  XlsxWorkbook workbook = open_xlsx_read_only(evidence, limits);
  return describe_open_workbook(workbook, evidence, limits, max_header_rows, cancelled);
}

}  // namespace zorvek
