#pragma once

#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/cell_value.h"
#include "importing/import_errors.h"
#include "importing/import_limits.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

// One worksheet of a workbook in workbook order; chart sheets are not worksheets.
struct XlsxSheetInfo {
  QString title{};
  QString part_name{};  // the archive member, case-folded; only ever looked up in the archive
};

// The extents that a sheet's dimension record declares; 0 where it declares none.
struct XlsxDimension {
  qint64 rows = 0;
  qint64 columns = 0;
};

// What a reading of one sheet is told, in order: the declared dimension (answering how many
// columns of each row to read), then each row that the sheet stores, with exactly that many
// cells, missing ones absent. `row` answers false to stop reading.
//
// Cells past that width are passed over unless `beyond` is given, so that a reading that must
// lose nothing can refuse them: it is told of each such cell that holds a value (a formula,
// or anything but empty text) before that cell's row, and answers false to stop.
// `cancelled` is asked before every piece of the part after the first, at most 65,536 bytes
// apart (ImportCancelledError), so that a long part ends soon after the request; the caller
// asks before the reading itself. The reading ends with the sheet's data: what the part holds
// after it (merged cells, formatting) is not parsed.
struct XlsxSheetVisitor {
  using Beyond = std::function<bool(qint64 row_number, qint64 column, const CellValue& value)>;
  std::function<qint64(const XlsxDimension& dimension)> dimension;
  std::function<bool(qint64 row_number, const std::vector<CellValue>& cells)> row;
  Beyond beyond{};
  CancelPredicate cancelled{};
};

// A text-valued custom document property of the workbook (docProps/custom.xml), such as a
// program keeps beside the sheets for itself where neither the sheets nor a peer's template
// show it.
struct XlsxCustomProperty {
  QString name{};
  QString text{};
  friend bool operator==(const XlsxCustomProperty&, const XlsxCustomProperty&) = default;
};

// Excel's bound for the name and for the text value of a custom document property, in
// characters; a workbook that holds a longer one was not written by a spreadsheet program.
inline constexpr qsizetype XLSX_CUSTOM_PROPERTY_MAX_LENGTH = 255;
// The most custom properties that a reading takes from one workbook.
inline constexpr qsizetype XLSX_MAX_CUSTOM_PROPERTIES = 20'000;

// A cell whose text no project can store, even with the workbook's escapes decoded: a NUL, a
// lone surrogate or a noncharacter. It is refused with its place instead of being cut or
// changed; the place is the sheet's title and the cell's "A1" reference, never the text.
class XlsxCellTextError : public XlsxSecurityError {
 public:
  XlsxCellTextError(QString sheet_title, QString cell_reference);
  const QString& sheet_title() const noexcept { return sheet_title_; }
  const QString& cell_reference() const noexcept { return cell_reference_; }
  // "A(z) „{sheet}” munkalap {cell} cellájában olyan karakter áll, amelyet a program nem tud
  // tárolni. Javítsd a cellát, majd próbáld újra."
  QString user_message() const;

 private:
  QString sheet_title_;
  QString cell_reference_;
};

// A workbook opened read-only for one use; it closes when it goes out of scope, also when the
// use fails. Formulas are read as their text and never evaluated; external links are never
// followed. Built only by open_xlsx_read_only.
class XlsxWorkbook {
 public:
  ~XlsxWorkbook();
  XlsxWorkbook(XlsxWorkbook&&) noexcept;
  XlsxWorkbook& operator=(XlsxWorkbook&&) noexcept;

  const std::vector<XlsxSheetInfo>& worksheets() const;
  // Streams one worksheet. A sheet that cannot be read raises XlsxSecurityError. The
  // workbook's shared strings are loaded by the first reading, polled as its sheet is.
  void read_sheet(std::size_t index, const XlsxSheetVisitor& visitor);
  // The text-valued custom document properties of the part "docProps/custom.xml", in the
  // part's order (properties of other value types are passed over); none when the workbook
  // has no such part. Nothing when the part is there but cannot be trusted: not well-formed,
  // a document type declaration, more than XLSX_MAX_CUSTOM_PROPERTIES properties, or a name
  // or text longer than XLSX_CUSTOM_PROPERTY_MAX_LENGTH. What the properties say is the
  // caller's to check. `cancelled` is asked as a sheet reading asks it.
  std::optional<std::vector<XlsxCustomProperty>> custom_text_properties(const CancelPredicate& cancelled = {});

  struct Parts;  // the open archive and the workbook's parts, defined beside the reader

 private:
  friend XlsxWorkbook open_xlsx_read_only(const XlsxFileEvidence& evidence, const ImportLimits& limits);
  explicit XlsxWorkbook(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_{};
};

// The one way in which the engine opens a workbook: the evidence is checked again first (a
// changed file is refused with "workbook_changed"), then the workbook is read through the
// file opened for that check. Any other failure to open: "invalid_zip",
// "import.xlsx.workbook_open_failed"; more worksheets than the limits allow:
// "sheet_limit_exceeded".
XlsxWorkbook open_xlsx_read_only(const XlsxFileEvidence& evidence, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS);

// The column letters of a 1-based column number (1 gives A, 27 gives AA).
QString column_letters(qint64 column);

}  // namespace zorvek
