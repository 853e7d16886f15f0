/*
 * Streams each XML part of a workbook through a small set of counters and reports the first row or
 * cell that breaks the ascending order or a bound. check_sheet_coordinates opens the file through
 * the evidence check, counts the worksheet parts and hands the XML parts one by one to check_part.
 * There the archive's bytes feed an XmlStream, whose start handler drives a PartCheck made anew
 * for that part. A PartCheck finding is looked at before the outcomes of reading and parsing,
 * since stopping early would otherwise be reported as damage.
 */
#include "importing/adapters/xlsx/sheet_coordinates.h"

#include "importing/adapters/xlsx/cell_reference.h"
#include "importing/adapters/xlsx/opened_file.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xml_stream.h"
#include "importing/adapters/xlsx/zip_archive.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zorvek {

namespace {

using Verdict = SheetCoordinateVerdict;

constexpr qint64 CHUNK_BYTES = 65'536;
// These bound only the spelling: six digits reach 999,999 and three letters reach column 18,278
// ("ZZZ"). SheetCoordinateLimits is applied later, in PartCheck.
constexpr int MAX_ROW_DIGITS = 6;
constexpr int MAX_COLUMN_LETTERS = 3;

const QString MAIN_NAMESPACE = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Element names are compared as namespace, one space and local name, so a `row` of another
// namespace does not match.
const QString ROW_ELEMENT = MAIN_NAMESPACE + QStringLiteral(" row");
const QString CELL_ELEMENT = MAIN_NAMESPACE + QStringLiteral(" c");

bool is_digit(QChar character) { return character >= u'0' && character <= u'9'; }

// The number of 1 to 6 ASCII digits at [from, text end), or nothing.
std::optional<qint64> digits_value(const QString& text, qsizetype from) {
  // Nothing left after the letters, as in "AB", counts 0 and is refused. Leading zeros are
  // accepted: "007" is 7.
  const qsizetype count = text.size() - from;
  if (count < 1 || count > MAX_ROW_DIGITS) return std::nullopt;
  qint64 value = 0;
  for (qsizetype index = from; index < text.size(); ++index) {
    if (!is_digit(text[index])) return std::nullopt;
    value = value * 10 + (text[index].unicode() - u'0');
  }
  return value;
}

// "A1" to "ZZZ999999": 1 to 3 capital letters, then 1 to 6 digits.
std::optional<CellReference> cell_reference(const QString& text) {
  qsizetype index = 0;
  qint64 column = 0;
  // Stops after three letters, so the "D" of "ABCD1" is left for digits_value, which refuses it.
  // "AB" gives 1 * 26 + 2 = 28.
  while (index < text.size() && index < MAX_COLUMN_LETTERS && text[index] >= u'A' && text[index] <= u'Z') {
    column = column * 26 + (text[index].unicode() - u'A' + 1);
    ++index;
  }
  if (index == 0) return std::nullopt;
  const std::optional<qint64> row = digits_value(text, index);
  if (!row) return std::nullopt;
  return CellReference{.column = column, .row = *row};
}

// The value of the attribute without a namespace, or nothing when the element has none.
std::optional<QString> own_attribute(const std::vector<XmlStream::Attribute>& attributes, const QString& name) {
  for (const XmlStream::Attribute& attribute : attributes) {
    if (attribute.name == name) return attribute.value;
  }
  return std::nullopt;
}

// The counters of one part; the first finding stops the stream.
struct PartCheck {
  const SheetCoordinateLimits& limits;
  // Must be set before the first feed, because refuse() uses it without a test.
  XmlStream* stream = nullptr;
  Verdict verdict = Verdict::Passed;
  // The last row accepted, 0 before the first one.
  qint64 row = 0;
  // The last column accepted in the current row; each new row sets it back to 0.
  qint64 column = 0;
  // Runs on across all rows of the part.
  qint64 cells = 0;

  void refuse(Verdict found) {
    verdict = found;
    stream->stop();
  }

  void start(const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
    if (name == ROW_ELEMENT) return start_row(own_attribute(attributes, QStringLiteral("r")));
    if (name == CELL_ELEMENT) return start_cell(own_attribute(attributes, QStringLiteral("r")));
  }

  void start_row(const std::optional<QString>& reference) {
    qint64 number = row + 1;  // a row without its number follows the one before
    if (reference) {
      const std::optional<qint64> given = digits_value(*reference, 0);
      if (!given) return refuse(Verdict::BadRowReference);
      number = *given;
    }
    // One comparison refuses both repeated and earlier rows. After row 5, "5" and "3" fail while
    // "8" passes, since gaps are allowed; "0" fails even as the first row, because the counter
    // starts at 0.
    if (number <= row || number > limits.max_row_number) return refuse(Verdict::RowsOutOfOrder);
    row = number;
    column = 0;
  }

  void start_cell(const std::optional<QString>& reference) {
    // After C4 a cell without a reference is taken as D4.
    CellReference cell{.column = column + 1, .row = row};  // a cell without its reference follows the one before
    if (reference) {
      const std::optional<CellReference> given = cell_reference(*reference);
      if (!given) return refuse(Verdict::BadCellReference);
      cell = *given;
    }
    ++cells;
    // The first test catches a cell that comes before any row. A cell that names its row must name
    // the current one, so "B7" inside row 6 is refused, and going over the cell count gives the
    // same verdict as a wrong order.
    if (row == 0 || cell.row != row || cell.column <= column || cell.column > limits.max_column ||
        cells > limits.max_cells_per_part) {
      return refuse(Verdict::CellsOutOfOrder);
    }
    column = cell.column;
  }
};

Verdict check_part(ZipArchive& archive, const ZipEntry& entry, const SheetCoordinateLimits& limits,
                   const CancelPredicate& cancelled) {
  PartCheck check{.limits = limits};
  XmlStream stream({.start = [&](const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
                      check.start(name, attributes);
                    },
                    .end = {},
                    .text = {}});
  // The stream's handler needs the check and the check needs the stream to stop it, so this link
  // is closed once both exist.
  check.stream = &stream;
  XmlStream::Outcome outcome = XmlStream::Outcome::Going;
  const ZipArchive::ReadOutcome read = archive.read(entry, [&](const char* bytes, qint64 size) {
    // The archive may deliver larger pieces than CHUNK_BYTES; cutting them here keeps the
    // cancellation question frequent and ends the feeding soon after a finding.
    for (qint64 offset = 0; offset < size && outcome == XmlStream::Outcome::Going; offset += CHUNK_BYTES) {
      poll_cancellation(cancelled);
      outcome = stream.feed(bytes + offset, std::min(CHUNK_BYTES, size - offset), false);
    }
    return outcome == XmlStream::Outcome::Going;
  });
  if (check.verdict != Verdict::Passed) return check.verdict;
  // Only the closing empty feed can tell that a document broke off in the middle. The parser may
  // still call the start handler during it, so the verdict is tested once more.
  if (outcome == XmlStream::Outcome::Going && read == ZipArchive::ReadOutcome::Complete) {
    poll_cancellation(cancelled);
    outcome = stream.feed("", 0, true);
    if (check.verdict != Verdict::Passed) return check.verdict;
  }
  // Comes before the test of `read`, because a refused declaration also cuts the archive read
  // short and would otherwise count as damage.
  if (outcome == XmlStream::Outcome::DoctypeRefused) return Verdict::DeclarationRefused;
  if (read != ZipArchive::ReadOutcome::Complete || outcome != XmlStream::Outcome::Done) return Verdict::Damaged;
  return Verdict::Passed;
}

}  // namespace

SheetCoordinateVerdict check_sheet_coordinates(const XlsxFileEvidence& evidence, const SheetCoordinateLimits& limits,
                                               const CancelPredicate& cancelled) {
  // Declared before the archive, which reads through it, so that it is destroyed after the
  // archive.
  const std::unique_ptr<OpenedFile> file = open_verified_file(evidence);
  const std::unique_ptr<ZipArchive> archive = ZipArchive::open(*file);
  if (!archive) return Verdict::Damaged;
  std::vector<ZipEntry> entries;
  if (archive->list(XlsxSecurityPolicy{}.max_archive_entries, entries) != ZipArchive::ListOutcome::Listed) {
    return Verdict::Damaged;
  }
  const auto is_xml = [](const ZipEntry& entry) { return entry.folded_name.endsWith(QStringLiteral(".xml")); };
  // The ".xml" ending keeps relationship parts such as "xl/worksheets/_rels/sheet1.xml.rels" out
  // of the count.
  const auto worksheet_parts = std::count_if(entries.begin(), entries.end(), [&](const ZipEntry& entry) {
    return is_xml(entry) && entry.folded_name.startsWith(QStringLiteral("xl/worksheets/"));
  });
  if (worksheet_parts > limits.max_worksheet_parts) return Verdict::TooManyWorksheets;
  for (const ZipEntry& entry : entries) {
    // The optional custom properties hold no cell; their reader judges that part itself.
    if (!is_xml(entry) || is_custom_properties_part(entry.folded_name)) continue;
    // Parts outside "xl/worksheets/" are checked too, because a sheet is found through
    // relationships and not through its folder.
    const Verdict verdict = check_part(*archive, entry, limits, cancelled);
    if (verdict != Verdict::Passed) return verdict;
  }
  return Verdict::Passed;
}

}  // namespace zorvek
