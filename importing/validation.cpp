/*
 * Checks an import as a workbook, as records and as single fields, and returns what it finds as
 * diagnostics, so that one pass can report many problems. The workbook check looks at the
 * descriptor alone: sizes, sheet names and header candidates. Record checks work on payload
 * values, either against the import's limits or through the rules that a rule set assigns to
 * fields. Sheet and column names are compared in their normalised header form, and each list of
 * findings is sorted before it is returned.
 */
#include "importing/validation.h"

#include "domain/text_rules.h"
#include "importing/cell_value.h"
#include "importing/normalization.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace zorvek {

namespace {

using Code = DiagnosticCode;
using Severity = DiagnosticSeverity;
using Scope = DiagnosticScope;

// Collects findings; with fail fast, the first stopping finding ends the collection.
class Findings {
 public:
  explicit Findings(bool fail_fast) : fail_fast_(fail_fast) {}
  // Whether validation goes on.
  bool add(Code code, Scope scope, const char* key, ImportItems details, bool may_stop = true) {
    items_.push_back(diagnostic(code, Severity::Error, scope, QString::fromLatin1(key), {.details = std::move(details)}));
    // Once set, the flag stays set. Without fail fast it is never set, and add() then returns true
    // for every finding; with it, a finding marked may_stop = false is recorded but does not end
    // the run.
    stopped_ = stopped_ || (fail_fast_ && may_stop);
    return !stopped_;
  }
  bool stopped() const { return stopped_; }
  // Moves the findings out, so it is meant to be called once, at the end.
  std::vector<ImportDiagnostic> sorted() { return sorted_diagnostics(std::move(items_)); }

 private:
  bool fail_fast_;
  bool stopped_ = false;
  std::vector<ImportDiagnostic> items_{};
};

// Required names and the names in the workbook both go through this form, so differences that
// normalize_header removes do not make a sheet or column count as missing.
QString header_form(const QString& text) { return normalize_header(text); }

// The result keeps the length, order and duplicates of the labels, which the comparison of
// candidates and the search for duplicate columns rely on.
QStringList header_forms(const QStringList& labels) {
  QStringList forms;
  forms.reserve(labels.size());
  for (const QString& label : labels) forms.append(header_form(label));
  return forms;
}

}  // namespace

// The checks go from the file through its sheets to the required columns. With fail fast this
// order decides which finding is reported; without it all of them run.
std::vector<ImportDiagnostic> validate_structure(const WorkbookDescriptor& descriptor,
                                                 const StructuralRequirements& requirements, const ImportLimits& limits,
                                                 bool fail_fast) {
  Findings findings(fail_fast);
  // Wrapping the checks in a lambda lets any of them leave early with a plain return, while the
  // findings so far are still sorted and returned at the end.
  const auto run = [&]() {
    QStringList allowed;
    // Just the allowed extensions are normalised here. The artifact's own extension is compared as
    // it stands and so must already have that form. An empty list allows no extension.
    for (const QString& extension : requirements.allowed_extensions) allowed.append(normalized_extension(extension));
    const InputArtifactDescriptor& artifact = descriptor.artifact;
    // add() runs when the check has failed, and the return is taken when add() says to stop. The
    // checks below share this pattern, so without fail fast a failure is noted and the run goes
    // on.
    if (!allowed.contains(artifact.extension) &&
        !findings.add(Code::UnsupportedExtension, Scope::Artifact, "import.artifact.unsupported_extension",
                      {{QStringLiteral("extension"), artifact.extension}})) {
      return;
    }
    if (artifact.size_bytes > limits.max_artifact_bytes &&
        !findings.add(Code::ArtifactTooLarge, Scope::Artifact, "import.artifact.too_large",
                      {{QStringLiteral("actual_bytes"), artifact.size_bytes},
                       {QStringLiteral("limit_bytes"), limits.max_artifact_bytes}})) {
      return;
    }
    const qint64 sheet_count = static_cast<qint64>(descriptor.sheets.size());
    if (sheet_count > limits.max_sheet_count &&
        !findings.add(Code::SheetLimitExceeded, Scope::Artifact, "import.sheet.limit_exceeded",
                      {{QStringLiteral("actual"), sheet_count}, {QStringLiteral("limit"), limits.max_sheet_count}})) {
      return;
    }
    // A required section can be met by a logical section of the artifact or by the name of a
    // sheet.
    QSet<QString> available;
    for (const QString& section : artifact.logical_sections) available.insert(header_form(section));
    for (const SheetDescriptor& sheet : descriptor.sheets) available.insert(header_form(sheet.name));
    QStringList required = requirements.required_logical_sections;
    // Sorting makes fail fast report the same missing section, whatever the order in the
    // requirements.
    required.sort();
    for (const QString& section : std::as_const(required)) {
      if (!available.contains(header_form(section)) &&
          !findings.add(Code::SheetMissing, Scope::Sheet, "import.sheet.required_missing", {{QStringLiteral("section"), section}})) {
        return;
      }
    }
    // The pointers allow sorting by name without copying the sheets or changing the descriptor,
    // which outlives them.
    std::vector<const SheetDescriptor*> sheets;
    for (const SheetDescriptor& sheet : descriptor.sheets) sheets.push_back(&sheet);
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const auto* left, const auto* right) { return header_form(left->name) < header_form(right->name); });
    // Whether validation goes on after comparing one size of a sheet with its limit.
    const auto within_sheet_limit = [&findings](const SheetDescriptor& sheet, Code code, const char* key, qint64 actual,
                                                qint64 limit) {
      // A size equal to the limit passes, and add() is then not called.
      return actual <= limit ||
             findings.add(code, Scope::Sheet, key,
                          {{QStringLiteral("sheet"), sheet.name},
                           {QStringLiteral("actual"), actual},
                           {QStringLiteral("limit"), limit}});
    };
    qint64 total_cells = 0;
    for (const SheetDescriptor* sheet : sheets) {
      // Counts the full rectangle of a sheet, empty cells included: sheets of 100 by 10 and 50 by
      // 4 give 1000 + 200 = 1200. Adding before the row and column checks brings a sheet over its
      // own limit into the total as well.
      total_cells += sheet->row_count_estimate * sheet->column_count;
      if (!within_sheet_limit(*sheet, Code::RowLimitExceeded, "import.sheet.row_limit_exceeded",
                              sheet->row_count_estimate, limits.max_row_count) ||
          !within_sheet_limit(*sheet, Code::ColumnLimitExceeded, "import.sheet.column_limit_exceeded",
                              sheet->column_count, limits.max_column_count)) {
        return;
      }
      std::vector<const HeaderCandidate*> usable;
      for (const HeaderCandidate& candidate : sheet->header_candidates) {
        // A candidate without labels cannot serve as a header and would otherwise make a sheet
        // look ambiguous.
        if (!candidate.column_labels.isEmpty()) usable.push_back(&candidate);
      }
      if (usable.empty()) {
        if (!findings.add(Code::HeaderMissing, Scope::Header, "import.header.missing", {{QStringLiteral("sheet"), sheet->name}})) {
          return;
        }
        // Without a header there are no labels to compare or count, so the rest of the sheet's
        // checks are passed over.
        continue;
      }
      const QStringList first_forms = header_forms(usable.front()->column_labels);
      const bool all_equal = std::all_of(usable.begin(), usable.end(), [&](const HeaderCandidate* candidate) {
        return header_forms(candidate->column_labels) == first_forms;
      });
      // Several candidates are acceptable when they have the same labels in the same order after
      // normalisation. If they differ and the run goes on, the first usable one is searched for
      // duplicates.
      if (usable.size() >= 2 && !all_equal &&
          !findings.add(Code::HeaderAmbiguous, Scope::Header, "import.header.ambiguous",
                        {{QStringLiteral("sheet"), sheet->name},
                         {QStringLiteral("candidate_count"), static_cast<qint64>(usable.size())}})) {
        return;
      }
      std::map<QString, int> occurrences;
      for (const QString& form : first_forms) {
        // Unlabelled columns are left out, or two of them would count as duplicates of each other.
        if (!form.isEmpty()) ++occurrences[form];
      }
      for (const auto& [form, count] : occurrences) {
        // A column that occurs five times gives one finding, not four. The finding names the
        // normalised form, since the original spellings may differ.
        if (count > 1 && !findings.add(Code::ColumnDuplicate, Scope::Header, "import.column.duplicate",
                                       {{QStringLiteral("sheet"), sheet->name}, {QStringLiteral("column"), form}})) {
          return;
        }
      }
    }
    if (total_cells > limits.max_cell_count) {
      // The last argument keeps this finding from stopping the run, so the required columns are
      // still checked under fail fast.
      findings.add(Code::CellLimitExceeded, Scope::Artifact, "import.artifact.cell_limit_exceeded",
                   {{QStringLiteral("actual"), total_cells}, {QStringLiteral("limit"), limits.max_cell_count}}, false);
    }
    // Sorted as a copy, since the requirements belong to the caller.
    auto column_requirements = requirements.required_columns;
    std::stable_sort(column_requirements.begin(), column_requirements.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& [sheet_name, columns] : column_requirements) {
      const SheetDescriptor* found = nullptr;
      for (const SheetDescriptor& sheet : descriptor.sheets) {
        // The search does not end at the first hit, so of two sheets with the same normalised name
        // the later one is used.
        if (header_form(sheet.name) == header_form(sheet_name)) found = &sheet;
      }
      // A sheet that is not there gives no finding here; it is reported above if it is also a
      // required section. A sheet without header candidates has already been reported as lacking a
      // header.
      if (found == nullptr || found->header_candidates.empty()) continue;
      const QStringList present = header_forms(found->header_candidates.front().column_labels);
      QStringList wanted = columns;
      wanted.sort();
      for (const QString& column : std::as_const(wanted)) {
        if (!present.contains(header_form(column)) &&
            !findings.add(Code::ColumnMissing, Scope::Header, "import.column.required_missing",
                          {{QStringLiteral("sheet"), sheet_name}, {QStringLiteral("column"), column}})) {
          return;
        }
      }
    }
  };
  run();
  return findings.sorted();
}

std::vector<ImportDiagnostic> validate_payload_limits(const QString& source_row_id, const ImportItems& payload,
                                                      const ImportLimits& limits) {
  std::vector<ImportDiagnostic> findings;
  for (const auto& [field, value] : payload) {
    // Numbers, booleans and other values that are not text have no length to check.
    const auto* text = std::get_if<QString>(&value);
    if (text == nullptr) continue;
    const qint64 length = character_count(*text);
    // The text is measured as stored, outer spaces included, and may be exactly as long as the
    // limit. The finding carries the length and not the text itself.
    if (length > limits.max_text_length) {
      findings.push_back(diagnostic(Code::TextTooLong, Severity::Error, Scope::Field, QStringLiteral("import.field.text_too_long"),
                                    {.field_key = field,
                                     .source_row_id = source_row_id,
                                     .details = {{QStringLiteral("length"), length},
                                                 {QStringLiteral("limit"), limits.max_text_length}}}));
    }
  }
  return sorted_diagnostics(std::move(findings));
}

std::vector<ImportDiagnostic> RequiredFieldRule::validate(const ImportScalar& value,
                                                          const FieldValidationContext& context) const {
  // Emptiness is judged after normalisation, so a text of nothing but spaces counts as missing.
  if (!normalize_text(cell_value_of(value)).display.isEmpty()) return {};
  return {diagnostic(Code::ValueRequired, Severity::Error, Scope::Field, QStringLiteral("import.field.required"),
                     {.field_key = context.field_key, .source_row_id = context.source_row_id})};
}

MaximumTextLengthRule::MaximumTextLengthRule(qint64 maximum) : maximum_(maximum) {
  // A limit below 1 would refuse every text that is not empty, so it is treated as a programming
  // error and not as a finding.
  if (maximum < 1) throw std::logic_error("maximum must be positive");
}

std::vector<ImportDiagnostic> MaximumTextLengthRule::validate(const ImportScalar& value,
                                                              const FieldValidationContext& context) const {
  // Measures the normalised text, unlike validate_payload_limits: with a maximum of 3, "  ab  "
  // passes, as its outer spaces are not counted.
  const qint64 length = character_count(normalize_text(cell_value_of(value)).display);
  if (length <= maximum_) return {};
  return {diagnostic(Code::TextTooLong, Severity::Error, Scope::Field, QStringLiteral("import.field.text_too_long"),
                     {.field_key = context.field_key,
                      .source_row_id = context.source_row_id,
                      .details = {{QStringLiteral("length"), length}, {QStringLiteral("limit"), maximum_}}})};
}

std::vector<ImportDiagnostic> StorableNameRule::validate(const ImportScalar& value,
                                                         const FieldValidationContext& context) const {
  const CellValue cell = cell_value_of(value);
  const QString name = normalize_text(cell).display;
  // An empty name is no concern of this rule; a field that must be filled needs RequiredFieldRule
  // as well.
  if (name.isEmpty()) return {};
  const auto* raw = std::get_if<QString>(&cell);
  // The raw text is tested too, because normalisation may remove the very character that makes it
  // unstorable. The test for control characters looks at the normalised name alone.
  if (has_control_character(name) || !is_storable_text(name) || (raw != nullptr && !is_storable_text(*raw))) {
    return {diagnostic(Code::ValueInvalid, Severity::Error, Scope::Field, QStringLiteral("import.field.name_not_storable"),
                       {.field_key = context.field_key, .source_row_id = context.source_row_id})};
  }
  // Reached by storable names alone, so this rule gives at most one finding for a value.
  const qint64 length = character_count(name);
  if (length <= MAX_NAME_LENGTH) return {};
  return {diagnostic(Code::TextTooLong, Severity::Error, Scope::Field, QStringLiteral("import.field.text_too_long"),
                     {.field_key = context.field_key,
                      .source_row_id = context.source_row_id,
                      .details = {{QStringLiteral("length"), length}, {QStringLiteral("limit"), MAX_NAME_LENGTH}}})};
}

// The rule set decides what is checked: payload fields without rules pass unseen. If the payload
// names a field twice, the later value is the one checked.
std::vector<ImportDiagnostic> validate_record(const QString& source_row_id, const ImportItems& payload,
                                              const FieldRuleSet& rule_set) {
  QHash<QString, ImportScalar> values;
  for (const auto& [field, value] : payload) values.insert(field, value);
  auto ordered = rule_set;
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  std::vector<ImportDiagnostic> findings;
  for (const auto& [field, rules] : ordered) {
    // A field absent from the payload yields a default value, so its rules still run and can
    // report that it is missing.
    const ImportScalar value = values.value(field);
    for (const auto& rule : rules) {
      // All rules of a field run even after one has failed, so a value can collect several
      // findings. The rule pointers are dereferenced without a test and must not be null.
      for (ImportDiagnostic& finding : rule->validate(value, {.source_row_id = source_row_id, .field_key = field})) {
        findings.push_back(std::move(finding));
      }
    }
  }
  return sorted_diagnostics(std::move(findings));
}

}  // namespace zorvek
