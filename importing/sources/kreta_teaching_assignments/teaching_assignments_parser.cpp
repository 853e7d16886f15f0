/*
 * Reads the class-column table of an XLSX workbook into one record for each populated target cell.
 * Limits, file evidence and table structure are settled first; then the sheet is read in one pass,
 * in which the header rows have to come before the data, because each cell takes its class and
 * group from the headers stored so far. Running column sums, fed by the rows already read, help to
 * tell totals rows from teachers' rows. A bad value becomes a diagnostic of its cell, while an
 * unusable structure or an exceeded limit throws and leaves no result.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"

#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/cells_beyond_limit.h"
#include "importing/import_errors.h"
#include "importing/normalization.h"
#include "importing/value_parsing.h"

#include <algorithm>
#include <limits>

namespace zorvek {

namespace {

using Severity = DiagnosticSeverity;
using Scope = DiagnosticScope;

// Tested against the row number, not a count of rows: polls fall on rows 16, 32, 48 and so on.
constexpr qint64 CANCEL_POLL_ROWS = 16;
// Weekly counts travel as 64-bit half-lesson integers; a longer doubled count is refused
// like any other count that is no positive multiple of 0.5.
constexpr int MAX_HALF_UNIT_DIGITS = 18;

// The cell's id travels in source_row_id, so the finding points at one cell. The severity is
// Error, which makes the later resolution leave the cell out.
ImportDiagnostic cell_finding(const QString& code, const char* message_key, const char* field, const QString& cell_id) {
  return diagnostic(code, Severity::Error, Scope::Field, QString::fromLatin1(message_key),
                    {.field_key = QString::fromLatin1(field), .source_row_id = cell_id});
}
ImportDiagnostic cell_finding(DiagnosticCode code, const char* message_key, const char* field, const QString& cell_id) {
  return cell_finding(code_text(code), message_key, field, cell_id);
}

// Numbers, booleans and formulas count as entered, and so does a text of mere spaces; only an
// absent value and an empty text do not.
bool entered(const CellValue& value) {
  if (is_absent(value)) return false;
  const auto* text = std::get_if<QString>(&value);
  return text == nullptr || !text->isEmpty();
}

// Zero written as a number or as a text such as "0,0" or "-0"; an unreadable text is no zero.
bool holds_zero(const CellValue& value) {
  if (std::holds_alternative<bool>(value) || is_formula(value)) return false;
  QString form = cell_text(value).trimmed();
  form.replace(u',', u'.');
  const auto number = ImportDecimal::from_text(form);
  return number && number->is_zero();
}

// A zero means no lesson and is passed over. A formula or an unreadable text stays populated, so
// that it gets a finding later instead of vanishing.
bool populated(const CellValue& value) { return entered(value) && (is_formula(value) || !holds_zero(value)); }

// The weekly count doubled, as an integer: 8.5 gives 17, while 0.25 gives 0.5 and is refused as
// not integral.
std::optional<qint64> half_units_of(const HalfHourValue& value) {
  const ImportDecimal doubled = value.value.doubled().normalized();
  if (!doubled.is_integral() || doubled.is_negative()) return std::nullopt;
  // Has to come before the conversion: at most 18 digits keep the value below 10^18, so neither
  // toLongLong nor the multiplications can overflow. Digits "2" with exponent 1 count as two
  // digits and give 20.
  if (doubled.digits().size() + doubled.exponent() > MAX_HALF_UNIT_DIGITS) return std::nullopt;
  qint64 units = doubled.digits().toLongLong();
  for (qint64 power = 0; power < doubled.exponent(); ++power) units *= 10;
  return units;
}

// The running column sums of the rows read so far, in half-lessons, to tell a row of totals
// from a teacher's row: since the last totals row and over the whole table.
class ColumnSums {
 public:
  explicit ColumnSums(std::size_t targets) : section_(targets), overall_(targets) {}

  // Called for teachers' rows only. As totals rows are never added, the overall sum still fits a
  // grand total that follows several subtotals.
  void add(std::size_t target, qint64 half_units) {
    section_[target].add(half_units);
    overall_[target].add(half_units);
  }
  // A row whose every populated cell is a formula or the sum of the cells above it in its
  // column, with at least one sum over two rows or a formula, so that a lone repeated count
  // is no total.
  bool sums_of_rows_above(const std::vector<std::size_t>& filled, const std::vector<std::optional<qint64>>& units,
                          const std::vector<bool>& formulas) const {
    // Example: column D had 3 and 4 above, column E a single 2. A row with 7 in D and 2 in E is a
    // total, because D adds up two rows; a row with only the 2 in E is not, since it may be
    // another teacher's count.
    bool telling = false;
    for (const std::size_t target : filled) {
      if (formulas[target]) {
        telling = true;
        continue;
      }
      // An unreadable count cannot be compared, so the row is treated as a teacher's and its cell
      // gets its diagnostics.
      if (!units[target]) return false;
      const Sum* matched = nullptr;
      // The section sum fits a subtotal, the overall sum a grand total. When both fit, the overall
      // one is kept; it covers at least as many rows, so the test for more than one row loses
      // nothing.
      for (const Sum* sum : {&section_[target], &overall_[target]}) {
        if (sum->valid && sum->rows > 0 && sum->total == *units[target]) matched = sum;
      }
      if (matched == nullptr) return false;
      telling = telling || matched->rows > 1;
    }
    return telling;
  }
  // Starts the next subtotal from zero and leaves the overall sums running.
  void close_section() {
    for (Sum& sum : section_) sum = Sum{};
  }

 private:
  struct Sum {
    qint64 total = 0;
    qint64 rows = 0;
    bool valid = true;
    void add(qint64 half_units) {
      ++rows;
      // After an overflow the stored total is meaningless, so the sum stays invalid and matches
      // nothing from then on.
      if (valid && __builtin_add_overflow(total, half_units, &total)) valid = false;
    }
  };
  std::vector<Sum> section_;
  std::vector<Sum> overall_;
};

// The words of a row that closes the table or a part of it ("Összesen", "Mindösszesen"),
// as comparison forms with a closing colon left off.
bool names_a_total(const CellValue& value) {
  if (is_formula(value)) return false;
  QString word = normalize_header(value);
  if (word.endsWith(u':')) word.chop(1);
  // Trimmed again because "Összesen :" still ends in a space once the colon is gone.
  word = word.trimmed();
  // These two words close a table only as row labels and are not among the shared header words.
  return word == QStringLiteral("mindosszesen") || word == QStringLiteral("vegosszesen") ||
         teaching_assignment_header_words().total.contains(word);
}

// A header cell as the parser reads it: its display form and whether it is a formula.
struct HeaderCell {
  QString display{};
  bool formula = false;
};
using HeaderRow = std::vector<HeaderCell>;

// A formula in a header is only flagged here. It becomes a finding when a populated cell below
// needs the name, so a formula over an empty column does no harm.
HeaderRow header_row_of(const std::vector<CellValue>& cells) {
  HeaderRow row;
  row.reserve(cells.size());
  for (const CellValue& value : cells) {
    row.push_back(is_formula(value) ? HeaderCell{.display = QString(), .formula = true}
                                    : HeaderCell{.display = normalize_text(value).display, .formula = false});
  }
  return row;
}

// A class name written once over a merged block names every column of the block.
void spread_merges(HeaderRow& row, qint64 row_number, const std::vector<MergedRange>& merged) {
  const auto width = static_cast<qint64>(row.size());
  for (const MergedRange& range : merged) {
    // Only merges within this single row are spread; one that reaches over several rows is left
    // alone. The width test keeps the index below within the row.
    if (range.first_row != row_number || range.last_row != row_number || range.first_column > width) continue;
    const HeaderCell first = row[static_cast<std::size_t>(range.first_column - 1)];
    // Example: a merge of columns 4 to 6 with "7.A" in column 4 gives 5 and 6 the same name. The
    // end is cut to the width, as a merge can reach past the last column read.
    for (qint64 column = range.first_column; column <= std::min(range.last_column, width); ++column) {
      row[static_cast<std::size_t>(column - 1)] = first;
    }
  }
}

// A row's teacher or subject: its display form, or empty with the finding that explains why.
QString row_name(const CellValue& value, const char* field, const QString& cell_id, qint64 max_length,
                 std::vector<ImportDiagnostic>& diagnostics) {
  if (is_formula(value)) {
    diagnostics.push_back(cell_finding(DiagnosticCode::FormulaRequiredField, "import.xlsx.formula_required_field", field, cell_id));
    return {};
  }
  QString display = normalize_text(value).display;
  if (display.isEmpty()) {
    diagnostics.push_back(cell_finding(DiagnosticCode::ValueRequired, "import.field.required", field, cell_id));
  } else if (display.size() > max_length) {
    // A name that is too long is dropped, not shortened, since a shortened one could match another
    // name.
    diagnostics.push_back(cell_finding(DiagnosticCode::TextTooLong, "import.text.too_long", field, cell_id));
    return {};
  }
  return display;
}

// Unlike in row_name, an empty header is no finding here: a class or a group alone is enough, and
// the caller tests whether both are missing.
QString header_name(const HeaderCell& header, const char* field, const QString& cell_id, qint64 max_length,
                    std::vector<ImportDiagnostic>& diagnostics) {
  if (header.formula) {
    diagnostics.push_back(cell_finding(DiagnosticCode::FormulaRequiredField, "import.xlsx.formula_required_field", field, cell_id));
    return {};
  }
  if (header.display.size() > max_length) {
    diagnostics.push_back(cell_finding(DiagnosticCode::TextTooLong, "import.text.too_long", field, cell_id));
    return {};
  }
  return header.display;
}

// A row's own total against its cells, when both are numbers: the two sums in half lessons
// where they differ, nothing where they agree or either is a formula or unreadable.
std::optional<TeachingAssignmentRowTotal> row_total_mismatch(const std::vector<CellValue>& cells, qint64 total_column,
                                                             const std::vector<std::size_t>& filled,
                                                             const std::vector<std::optional<qint64>>& units,
                                                             const std::vector<bool>& formulas) {
  const CellValue& written = cells[static_cast<std::size_t>(total_column - 1)];
  if (!entered(written) || is_formula(written)) return std::nullopt;
  const HalfHourResult parsed = parse_half_hour(written);
  const std::optional<qint64> total = parsed.value ? half_units_of(*parsed.value) : std::nullopt;
  if (!total) return std::nullopt;
  qint64 sum = 0;
  for (const std::size_t index : filled) {
    // A single formula, unreadable count or overflow ends the comparison, because the sum of the
    // remaining cells would differ from the total without any real mismatch.
    if (formulas[index] || !units[index] || __builtin_add_overflow(sum, *units[index], &sum)) return std::nullopt;
  }
  if (sum == *total) return std::nullopt;
  // Example: cells of 3 and 2.5 lessons sum to 6 + 5 = 11, and a written total of 6 is 12, so both
  // are returned. The caller fills in the cell, the row and the names.
  return TeachingAssignmentRowTotal{.total_half_units = *total, .cell_half_units = sum};
}

// Discovery runs even when a structure is given, so that a choice made earlier is accepted only if
// a candidate with the same identity is found in this file.
TeachingAssignmentsStructureCandidate chosen_structure(const XlsxFileEvidence& evidence, const ImportLimits& limits,
                                                       const std::optional<TeachingAssignmentsStructureCandidate>& given,
                                                       const CancelPredicate& cancelled) {
  const TeachingAssignmentsStructureDiscovery discovery = discover_teaching_assignment_structures(evidence, limits, cancelled);
  if (!given) {
    if (discovery.status == StructureDiscoveryStatus::Ambiguous) {
      // The error carries summaries of the candidates, from which one can be chosen and passed in
      // as the given structure.
      throw AssignmentStructureInvalidError(true, candidate_summaries(discovery.candidates));
    }
    if (!discovery.matched) throw AssignmentStructureInvalidError();
    return *discovery.matched;
  }
  const auto found = std::find_if(discovery.candidates.begin(), discovery.candidates.end(),
                                  [&](const auto& candidate) { return candidate.identity() == given->identity(); });
  if (found == discovery.candidates.end()) throw AssignmentStructureInvalidError();
  return *given;
}

}  // namespace

TeachingAssignmentsParseResult parse_teaching_assignments(const XlsxFileEvidence& evidence,
                                                          const TeachingAssignmentsSourceContract& contract,
                                                          const ImportLimits& given_limits,
                                                          const std::optional<TeachingAssignmentsStructureCandidate>& structure,
                                                          const CancelPredicate& cancelled) {
  const auto poll = [&] { poll_cancellation(cancelled); };
  poll();
  const ImportLimits limits = checked_limits(given_limits);
  verify_file_evidence(evidence);
  const TeachingAssignmentsStructureCandidate table = chosen_structure(evidence, limits, structure, cancelled);
  // Other table layouts are refused before any row is read for the result.
  if (!table.is_class_column_matrix()) throw TeachingAssignmentsExportVariantError();

  XlsxWorkbook workbook = open_xlsx_read_only(evidence, limits);
  TeachingAssignmentsParseResult result{.contract = contract,
                                        .descriptor = describe_open_workbook(workbook, evidence, limits,
                                                                             DEFAULT_MAX_HEADER_ROWS, cancelled),
                                        .file_evidence = evidence};
  // Must precede the conversion to size_t further down, where a negative index would turn into a
  // huge one.
  if (table.sheet_index < 0 || table.sheet_index >= static_cast<qint64>(result.descriptor.sheets.size())) {
    throw ImportStructureError(QStringLiteral("sheet_missing"));
  }
  // The widest column that any step below reads. It sizes the header rows and is returned to the
  // reader as the sheet's width, so that column - 1 is a valid index in both.
  qint64 last_column = std::max(table.teacher_column, table.subject_column);
  for (const qint64 column : table.target_columns) last_column = std::max(last_column, column);
  if (table.total_column) last_column = std::max(last_column, *table.total_column);
  const qint64 class_row = table.target_header_rows.front();
  // Relies on the table having at least two header rows, classes in the first and groups in the
  // second.
  const qint64 group_row = table.target_header_rows[1];
  const qint64 last_header_row = table.target_header_rows.back();
  // The sheet part of the cell ids, counted from 1: sheet index 0, column 4 and row 5 give
  // "S1!D5".
  const QString sheet_part = QStringLiteral("S%1!").arg(table.sheet_index + 1);
  std::vector<QString> column_parts;
  for (const qint64 column : table.target_columns) column_parts.push_back(sheet_part + column_letters(column));

  HeaderRow classes(static_cast<std::size_t>(last_column));
  HeaderRow groups(static_cast<std::size_t>(last_column));
  bool header_seen = false;
  qint64 next_row = table.data_start_row;
  qint64 rows_read = 0;
  std::vector<ImportDiagnostic> all;
  const auto target_count = static_cast<qint64>(table.target_columns.size());
  // Rows that the sheet does not store are empty rows: counted, limited and polled as well.
  const auto pass_empty_rows = [&](qint64 until) {
    // If row 7 arrives while row 4 is expected, rows 4, 5 and 6 are counted as empty. Empty rows
    // after the last stored one are not counted, as no later row calls this.
    for (; next_row < until; ++next_row) {
      if (next_row % CANCEL_POLL_ROWS == 0) poll();
      if (++rows_read > limits.max_row_count) {
        throw ImportStructureError(QStringLiteral("row_limit_exceeded"), limits.max_row_count);
      }
      ++result.skipped_empty_rows;
      result.skipped_empty_cells += target_count;
    }
  };
  ColumnSums sums(table.target_columns.size());
  // These two buffers are reused for every row and not cleared. Only the entries listed in the
  // row's filled are current; the others still hold values of earlier rows, so they must be read
  // through filled.
  std::vector<std::optional<qint64>> row_units(table.target_columns.size());
  std::vector<bool> row_formulas(table.target_columns.size());
  const auto read_row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
    if (row_number % CANCEL_POLL_ROWS == 0) poll();
    if (++rows_read > limits.max_row_count) {
      throw ImportStructureError(QStringLiteral("row_limit_exceeded"), limits.max_row_count);
    }
    std::vector<std::size_t> filled;
    for (std::size_t index = 0; index < table.target_columns.size(); ++index) {
      const CellValue& value = cells[static_cast<std::size_t>(table.target_columns[index] - 1)];
      if (populated(value)) {
        filled.push_back(index);
        row_formulas[index] = is_formula(value);
        const HalfHourResult parsed = row_formulas[index] ? HalfHourResult{} : parse_half_hour(value);
        row_units[index] = parsed.value ? half_units_of(*parsed.value) : std::nullopt;
      } else {
        ++result.skipped_empty_cells;
      }
    }
    // A row with names but no lessons is skipped as empty and yields no assignment.
    if (filled.empty()) {
      ++result.skipped_empty_rows;
      return;
    }
    // A totals row under the teachers is no teacher: it names itself, or it has no teacher
    // and its cells add up the rows above.
    const CellValue& teacher = cells[static_cast<std::size_t>(table.teacher_column - 1)];
    const CellValue& subject = cells[static_cast<std::size_t>(table.subject_column - 1)];
    // A formula in the teacher's cell is not a missing teacher; such a row goes on and its cells
    // get the formula finding.
    const bool no_teacher = !is_formula(teacher) && normalize_text(teacher).display.isEmpty();
    // Decided before the row is added to the sums; added first, a total would count its own rows a
    // second time and spoil the next comparison.
    if (names_a_total(teacher) || names_a_total(subject) ||
        (no_teacher && sums.sums_of_rows_above(filled, row_units, row_formulas))) {
      ++result.skipped_total_rows;
      sums.close_section();
      return;
    }
    for (const std::size_t index : filled) {
      // Formulas and unreadable counts have no units and are left out, so a later total that
      // includes them is recognised by its label or its own formulas, not by its sum.
      if (row_units[index]) sums.add(index, *row_units[index]);
    }
    const QString row_text = QString::number(row_number);
    if (table.total_column) {
      // Only teachers' rows get this far. A mismatch is recorded beside the assignments and does
      // not turn into a diagnostic of a cell.
      if (std::optional<TeachingAssignmentRowTotal> mismatch = row_total_mismatch(
              cells, *table.total_column, filled, row_units, row_formulas)) {
        mismatch->source_cell_id = sheet_part + column_letters(*table.total_column) + row_text;
        mismatch->row_number = row_number;
        mismatch->teacher_name = normalize_text(teacher).display;
        mismatch->subject_name = normalize_text(subject).display;
        result.row_total_mismatches.push_back(std::move(*mismatch));
      }
    }
    // The names are read anew for each cell, so a missing teacher is reported once for each filled
    // cell of the row, under that cell's own id.
    for (const std::size_t index : filled) {
      const qint64 column = table.target_columns[index];
      TeachingAssignmentCell cell{.source_cell_id = column_parts[index] + row_text};
      const QString& id = cell.source_cell_id;
      std::vector<ImportDiagnostic> found;
      cell.teacher_name = row_name(cells[static_cast<std::size_t>(table.teacher_column - 1)], "teacher_name", id,
                                   limits.max_text_length, found);
      cell.subject_name = row_name(cells[static_cast<std::size_t>(table.subject_column - 1)], "subject_name", id,
                                   limits.max_text_length, found);
      cell.class_name = header_name(classes[static_cast<std::size_t>(column - 1)], "class_name", id, limits.max_text_length, found);
      const QString group = header_name(groups[static_cast<std::size_t>(column - 1)], "group_name", id, limits.max_text_length, found);
      // Also true when a header was a formula or too long, as header_name returns an empty name
      // then; the cell carries both findings in that case.
      if (cell.class_name.isEmpty() && group.isEmpty()) {
        found.push_back(cell_finding(QStringLiteral("assignment_target_missing"), "import.ttf.target_missing", "class_name", id));
      }
      // Left unset for an empty name, so a present group name is never empty.
      if (!group.isEmpty()) cell.group_name = group;
      const CellValue& weekly = cells[static_cast<std::size_t>(column - 1)];
      if (is_formula(weekly)) {
        found.push_back(cell_finding(DiagnosticCode::FormulaRequiredField, "import.xlsx.formula_required_field", "weekly_hours", id));
      } else {
        // Parsed a second time, now with the field and the cell, so that the diagnostics point at
        // their place; the first parsing kept only the value.
        HalfHourResult parsed = parse_half_hour(weekly, {.field_key = QStringLiteral("weekly_hours"), .source_row_id = id});
        for (ImportDiagnostic& item : parsed.diagnostics) found.push_back(std::move(item));
        if (parsed.value) {
          cell.weekly_half_units = half_units_of(*parsed.value);
          // The number was readable but is too long or no whole count of half lessons. With this
          // finding, a cell without a weekly count is not left unexplained.
          if (!cell.weekly_half_units) {
            found.push_back(cell_finding(DiagnosticCode::NumberInvalid, "import.number.not_positive_half_hour", "weekly_hours", id));
          }
        }
      }
      cell.diagnostics = sorted_diagnostics(std::move(found));
      // Copied before the cell is moved into the result; afterwards its diagnostics could no
      // longer be relied on.
      all.insert(all.end(), cell.diagnostics.begin(), cell.diagnostics.end());
      result.assignments.push_back(std::move(cell));
      const qint64 most_cells = std::min(limits.max_cell_count, limits.max_teaching_assignment_cells);
      // Tested after the insertion: with a limit of 100 the hundredth cell passes and the next one
      // throws. The stricter of the two limits applies.
      if (static_cast<qint64>(result.assignments.size()) > most_cells) {
        throw ImportStructureError(QStringLiteral("cell_limit_exceeded"), most_cells);
      }
    }
  };
  workbook.read_sheet(static_cast<std::size_t>(table.sheet_index),
                      {.dimension = [&](const XlsxDimension&) { return last_column; },
                       .row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
                         if (row_number >= class_row && row_number <= last_header_row) {
                           header_seen = true;
                           if (row_number == class_row) {
                             classes = header_row_of(cells);
                             // Merges have to be spread before the first data row, because
                             // read_row takes names from classes and groups by column.
                             spread_merges(classes, class_row, table.merged_ranges);
                           }
                           if (row_number == group_row) {
                             groups = header_row_of(cells);
                             spread_merges(groups, group_row, table.merged_ranges);
                           }
                         }
                         // Rows above the data, including any between the headers and the first
                         // data row, are neither counted nor limited here; returning true goes on
                         // to the next row.
                         if (row_number < table.data_start_row) return true;
                         // The gap before this row is counted first, so that the row limit and the
                         // polls follow the order of the sheet.
                         pass_empty_rows(row_number);
                         read_row(row_number, cells);
                         next_row = row_number + 1;
                         return true;
                       },
                       // A filled cell past the limit, in any row, would be lost unread.
                       .beyond = refusing_cells_beyond_limit(table.sheet_index + 1, limits.max_column_count),
                       .cancelled = cancelled});
  // Thrown when the sheet stored none of the header rows. One of them is enough to pass, and a
  // name that is still missing then becomes a finding of its cells.
  if (!header_seen) throw ImportStructureError(QStringLiteral("assignment_header_missing"));
  // Each cell's list was sorted by itself; this puts the findings of all cells into one common
  // order.
  result.diagnostics = sorted_diagnostics(std::move(all));
  return result;
}

}  // namespace zorvek
