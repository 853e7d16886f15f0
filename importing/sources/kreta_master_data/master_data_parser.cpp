/*
 * Turns one sheet of an xlsx workbook into records, following a master-data contract. The workbook
 * is opened once and described, the best header row is chosen and its titles are mapped to fields,
 * and the rows below are then streamed through callbacks that build one record each. Trouble with
 * the sheet's structure throws ImportStructureError and ends the whole parse, while trouble with a
 * single value becomes a diagnostic on its row. The header must be settled before any row is read,
 * because the mapped columns decide both how wide a row is read and which rows count as empty.
 */
#include "importing/sources/kreta_master_data/master_data_parser.h"

#include "domain/text_rules.h"
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/cells_beyond_limit.h"
#include "importing/import_errors.h"
#include "importing/normalization.h"
#include "importing/sources/kreta_master_data/master_data_recognizer.h"
#include "importing/validation.h"
#include "importing/value_parsing.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace zorvek {

namespace {

using Severity = DiagnosticSeverity;
using Scope = DiagnosticScope;

// Cancellation is polled at row numbers divisible by this, which keeps the cost of the check low
// on long sheets.
constexpr qint64 CANCEL_POLL_ROWS = 32;
const QString TRANSFORMATION = QStringLiteral("xlsx_v1_normalized");

// The sheet index counts from 0 into the descriptor's sheets. The row uses the same numbering as
// the rows reported by the reader, and the label at position 0 belongs to column 1.
struct HeaderLocation {
  std::size_t sheet_index = 0;
  QString sheet_name{};
  qint64 row = 0;
  QStringList labels{};
};

// Considers the header candidates of every sheet, keeps those that cover all required fields, and
// takes the one that matches the most contract fields. Matches of 5 and 3 give the first; 4 and 4
// are refused as ambiguous, even on different sheets, rather than letting sheet name or row
// decide.
HeaderLocation locate_header(const WorkbookDescriptor& descriptor, const MasterDataSourceContract& contract) {
  struct Kept {
    // Counts distinct contract fields, not labels, so columns the contract does not know give a
    // candidate no advantage.
    qsizetype matched;
    QString folded_sheet;
    qint64 row;
    HeaderLocation location;
  };
  std::vector<Kept> kept;
  for (std::size_t index = 0; index < descriptor.sheets.size(); ++index) {
    const SheetDescriptor& sheet = descriptor.sheets[index];
    for (const HeaderCandidate& candidate : sheet.header_candidates) {
      const QSet<QString> fields = logical_fields_for_labels(candidate.column_labels, contract);
      const bool complete = std::all_of(contract.required_fields.begin(), contract.required_fields.end(),
                                        [&](const QString& field) { return fields.contains(field); });
      if (!complete) continue;
      kept.push_back({.matched = fields.size(),
                      .folded_sheet = case_folded(sheet.name),
                      .row = candidate.row_index,
                      .location = {.sheet_index = index, .sheet_name = sheet.name, .row = candidate.row_index,
                                   .labels = candidate.column_labels}});
    }
  }
  if (kept.empty()) throw ImportStructureError(QStringLiteral("header_missing"));
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& left, const Kept& right) {
    if (left.matched != right.matched) return left.matched > right.matched;
    if (left.folded_sheet != right.folded_sheet) return left.folded_sheet < right.folded_sheet;
    return left.row < right.row;
  });
  if (kept.size() >= 2 && kept[0].matched == kept[1].matched) throw ImportStructureError(QStringLiteral("header_ambiguous"));
  return kept.front().location;
}

// A mapped column: its 1-based number, its field and its letters (shared by every record).
struct MappedColumn {
  qint64 column = 0;
  QString field{};
  QString letters{};
};

// Field key to its 1-based column, in column order.
std::vector<std::pair<qint64, QString>> map_columns(const QStringList& labels, const MasterDataSourceContract& contract) {
  // Inserting a title again replaces its field, so a title listed under two fields of one contract
  // would lead to the later one.
  QHash<QString, QString> field_of_title;
  for (const auto& [field, titles] : contract.aliases) {
    for (const QString& title : titles) field_of_title.insert(normalize_header(title), field);
  }
  QSet<QString> seen_forms;
  QSet<QString> mapped_fields;
  std::vector<std::pair<qint64, QString>> columns;
  for (qsizetype index = 0; index < labels.size(); ++index) {
    const QString form = normalize_header(labels[index]);
    if (form.isEmpty()) continue;
    // Checked before the title is looked up, so two columns with the same title are refused even
    // if the contract knows neither.
    if (seen_forms.contains(form)) throw ImportStructureError(QStringLiteral("column_duplicate"));
    seen_forms.insert(form);
    const auto field = field_of_title.constFind(form);
    if (field == field_of_title.cend()) continue;
    // Catches different titles of one field: a class sheet with both "Osztály neve" and "Osztály"
    // has two columns for the name, and neither may win silently.
    if (mapped_fields.contains(*field)) throw ImportStructureError(QStringLiteral("column_duplicate"));
    mapped_fields.insert(*field);
    // The position counts blank and unknown headings too: for the labels "", "Név" the name is
    // column 2.
    columns.emplace_back(index + 1, *field);
  }
  for (const QString& field : contract.required_fields) {
    if (!mapped_fields.contains(field)) throw ImportStructureError(QStringLiteral("column_missing"));
  }
  return columns;
}

// Looks at the raw value without normalising it, so a text made only of spaces does not count as
// empty here and its row still becomes a record.
bool is_empty_cell(const CellValue& value) {
  if (is_absent(value)) return true;
  const auto* text = std::get_if<QString>(&value);
  return text != nullptr && text->isEmpty();
}

ImportDiagnostic field_finding(DiagnosticCode code, Severity severity, const char* key, const QString& field,
                               const QString& row) {
  return diagnostic(code, severity, Scope::Field, QString::fromLatin1(key), {.field_key = field, .source_row_id = row});
}

// One data row as a record: formulas refused or skipped, identifiers normalised, everything
// else in display form.
ParsedRecord parse_row(const MasterDataSourceContract& contract, const std::vector<MappedColumn>& columns,
                       const QString& row_id, const std::vector<CellValue>& cells) {
  ImportItems payload;
  std::vector<FieldProvenance> provenance;
  std::vector<ImportDiagnostic> diagnostics;
  for (const auto& [column, field, letters] : columns) {
    // There is no bounds check, so the caller must pass at least as many cells as the highest
    // mapped column number.
    CellValue value = cells[static_cast<std::size_t>(column - 1)];
    // Identity fields are strict even when optional, since a skipped value there would lose the
    // record's identity.
    const bool strict = contract.required_fields.contains(field) || contract.identity_fields.contains(field);
    if (is_formula(value)) {
      diagnostics.push_back(strict ? field_finding(DiagnosticCode::FormulaRequiredField, Severity::Error,
                                                   "import.xlsx.formula_required_field", field, row_id)
                                   : field_finding(DiagnosticCode::FormulaOptionalSkipped, Severity::Warning,
                                                   "import.xlsx.formula_optional_skipped", field, row_id));
      // The formula is replaced by an absent value, which then goes through the same steps as an
      // empty cell, so a formula never reaches the payload.
      value = CellValue();
    }
    ImportScalar parsed;
    // Chosen by field key, not by the contract's identity list: an identity field under another
    // key would be handled as ordinary text.
    if (field == QStringLiteral("education_identifier") || field == QStringLiteral("external_identifier")) {
      IdentifierResult identifier = normalize_identifier(value, IdentifierPolicy{}, {.field_key = field, .source_row_id = row_id});
      // Without a usable identifier the value stays unset, and the identifier's diagnostics tell
      // why.
      if (identifier.value) parsed = *identifier.value;
      for (ImportDiagnostic& item : identifier.diagnostics) diagnostics.push_back(std::move(item));
    } else {
      const QString display = normalize_text(value).display;
      parsed = display;
      // A name the project could not store is marked on its row here, so that the review
      // shows it instead of the commit refusing the whole import.
      if (field == QStringLiteral("name") || field == QStringLiteral("short_name")) {
        for (ImportDiagnostic& item : StorableNameRule().validate(parsed, {.source_row_id = row_id, .field_key = field})) {
          diagnostics.push_back(std::move(item));
        }
      }
      // Only the flag is used. For "Szakkör" the payload keeps that text beside the warning;
      // "Egyéb" is not written into it.
      if (field == QStringLiteral("group_type") && normalize_import_group_type(display).used_fallback) {
        diagnostics.push_back(field_finding(DiagnosticCode::GroupTypeNormalized, Severity::Warning,
                                            "import.group_type.normalized_to_other", field, row_id));
      }
    }
    // An identifier without a value is unset, whereas a blank text field is an empty string, so
    // both forms are tested. This has to happen before the value is moved into the payload.
    const bool empty = std::holds_alternative<std::monostate>(parsed) ||
                       (std::holds_alternative<QString>(parsed) && std::get<QString>(parsed).isEmpty());
    if (empty && contract.required_fields.contains(field)) {
      diagnostics.push_back(field_finding(DiagnosticCode::ValueRequired, Severity::Error, "import.field.required", field, row_id));
    }
    // Each mapped column adds an entry even when its value is empty, so all records of one parse
    // have the same field keys.
    payload.emplace_back(field, std::move(parsed));
    provenance.push_back({.field_key = field, .source_column = letters, .transformation = TRANSFORMATION});
  }
  // Sorting by field key makes the order independent of how the sheet arranges its columns.
  std::stable_sort(provenance.begin(), provenance.end(),
                   [](const auto& left, const auto& right) { return left.field_key < right.field_key; });
  return ParsedRecord{.source_row_id = row_id,
                      .payload = sorted_by_key(std::move(payload)),
                      .field_provenance = std::move(provenance),
                      .diagnostics = sorted_diagnostics(std::move(diagnostics))};
}

}  // namespace

// Either returns a complete result or throws; records read before a failure are not handed back.
// The limits go through checked_limits before the workbook is opened with them.
MasterDataParseResult parse_master_data(const XlsxFileEvidence& evidence, const MasterDataSourceContract& contract,
                                        const ImportLimits& given_limits, const CancelPredicate& cancelled) {
  const auto poll = [&] { poll_cancellation(cancelled); };
  poll();
  const ImportLimits limits = checked_limits(given_limits);
  // One opening: its evidence check covers both the description and the reading of rows.
  XlsxWorkbook workbook = open_xlsx_read_only(evidence, limits);
  WorkbookDescriptor descriptor = describe_open_workbook(workbook, evidence, limits, DEFAULT_MAX_HEADER_ROWS, cancelled);
  const HeaderLocation header = locate_header(descriptor, contract);
  std::vector<MappedColumn> columns;
  for (auto& [column, field] : map_columns(header.labels, contract)) {
    columns.push_back({.column = column, .field = std::move(field), .letters = column_letters(column)});
  }
  // The highest mapped column is the width requested from the reader: with fields in columns 2 and
  // 5 it is 5, which is what lets the rows be indexed by column number.
  qint64 widest = 0;
  for (const MappedColumn& column : columns) widest = std::max(widest, column.column);

  MasterDataParseResult result{.contract = contract,
                               .descriptor = std::move(descriptor),
                               .sheet_name = header.sheet_name,
                               .header_row = header.row,
                               .file_evidence = evidence};
  // The first row not yet accounted for; every later row either becomes a record or is counted as
  // skipped.
  qint64 next_row = header.row + 1;
  // Rows that the sheet does not store are empty rows too; they still pass the cancel polls.
  const auto pass_empty_rows = [&](qint64 until) {
    // The end is exclusive. With next_row at 5 and a stored row 40, rows 5 to 39 add 35 to the
    // count, and since 39 / 32 is greater than 4 / 32 there is one poll. A gap polls once at most,
    // however long it is.
    if (until <= next_row) return;
    result.empty_rows_skipped += until - next_row;
    if ((until - 1) / CANCEL_POLL_ROWS > (next_row - 1) / CANCEL_POLL_ROWS) poll();
    next_row = until;
  };
  workbook.read_sheet(header.sheet_index,
                      {.dimension = [&](const XlsxDimension&) { return widest; },
                       .row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
                         // The header row and everything above it are passed over without being
                         // counted as empty; returning true keeps the reading going.
                         if (row_number <= header.row) return true;
                         pass_empty_rows(row_number);
                         if (row_number % CANCEL_POLL_ROWS == 0) poll();
                         next_row = row_number + 1;
                         // Only mapped columns are examined, so a row filled solely in columns
                         // unknown to the contract is skipped as empty.
                         const bool empty = std::all_of(columns.begin(), columns.end(), [&](const MappedColumn& column) {
                           return is_empty_cell(cells[static_cast<std::size_t>(column.column - 1)]);
                         });
                         if (empty) {
                           ++result.empty_rows_skipped;
                           return true;
                         }
                         const QString row_id = header.sheet_name + u'!' + QString::number(row_number);
                         result.records.push_back(parse_row(contract, columns, row_id, cells));
                         const qint64 most_records = std::min(limits.max_row_count, limits.max_master_data_records);
                         // Tested after the record is added: with a limit of 500 the 500th record
                         // is accepted and the 501st throws. Empty rows do not count towards it.
                         if (static_cast<qint64>(result.records.size()) > most_records) {
                           throw ImportStructureError(QStringLiteral("row_limit_exceeded"), most_records);
                         }
                         return true;
                       },
                       // Columns the contract does not map are passed over, but a filled cell
                       // past the limit, in any row, would be data lost without a word.
                       .beyond = refusing_cells_beyond_limit(static_cast<qint64>(header.sheet_index) + 1,
                                                             limits.max_column_count),
                       .cancelled = cancelled});
  // The result lists copies of all row diagnostics in one sorted order, while each record keeps
  // its own.
  std::vector<ImportDiagnostic> all;
  for (const ParsedRecord& record : result.records) all.insert(all.end(), record.diagnostics.begin(), record.diagnostics.end());
  result.diagnostics = sorted_diagnostics(std::move(all));
  return result;
}

}  // namespace zorvek
