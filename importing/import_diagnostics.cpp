/*
 * Builds, orders and serialises the findings of an import. Both diagnostic overloads end in the
 * one taking a text code, which checks the code and the detail keys and sorts the details.
 * diagnostic_less ranks the finished findings by a tuple made from their fields, and
 * canonical_data writes the same fields as a keyed record. Scope and code texts feed both the
 * order and the record, so rewording one can change both.
 */
#include "importing/import_diagnostics.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace zorvek {

namespace {

// Indexed by the numeric value of DiagnosticCode, so entries must follow the order of the
// enumerators: HeaderMissing is 4 and reads the fifth entry. The assertion below compares counts
// alone, so swapped entries pass it, and a new last enumerator must take the place of
// GroupTypeNormalized there.
const char* const CODE_TEXTS[] = {
    "unsupported_extension", "artifact_too_large", "sheet_limit_exceeded", "sheet_missing",
    "header_missing", "header_ambiguous", "column_missing", "column_duplicate",
    "row_limit_exceeded", "column_limit_exceeded", "cell_limit_exceeded", "text_too_long",
    "value_required", "value_invalid", "identifier_invalid", "date_invalid",
    "number_invalid", "boolean_unknown", "week_pattern_unknown", "identity_ambiguous",
    "identity_unresolved", "stale_preview", "plan_invalid", "commit_failed",
    "invalid_zip", "zip_encrypted", "zip_entry_limit_exceeded", "zip_entry_too_large",
    "zip_size_limit_exceeded", "zip_ratio_limit_exceeded", "zip_path_traversal", "macro_unsupported",
    "external_link_unsupported", "xml_dtd_unsupported", "formula_required_field", "formula_optional_skipped",
    "workbook_changed", "source_unknown", "source_ambiguous", "mapping_required",
    "target_missing", "group_type_normalized",
};
static_assert(std::size(CODE_TEXTS) == static_cast<std::size_t>(DiagnosticCode::GroupTypeNormalized) + 1);

bool is_code_token(const QString& code) {
  if (code.isEmpty() || code[0] < u'a' || code[0] > u'z') return false;
  return std::all_of(code.begin(), code.end(), [](QChar character) {
    return (character >= u'a' && character <= u'z') || (character >= u'0' && character <= u'9') || character == u'_';
  });
}

// Gives the details a form that operator< can order; two values with the same scalar_text tie.
std::vector<std::pair<QString, QString>> detail_texts(const ImportItems& details) {
  std::vector<std::pair<QString, QString>> texts;
  texts.reserve(details.size());
  for (const auto& [key, value] : details) texts.emplace_back(key, scalar_text(value));
  return texts;
}

}  // namespace

QString severity_text(DiagnosticSeverity severity) {
  switch (severity) {
    case DiagnosticSeverity::Information: return QStringLiteral("information");
    case DiagnosticSeverity::Warning: return QStringLiteral("warning");
    case DiagnosticSeverity::Error: return QStringLiteral("error");
  }
  return QString();
}

// These texts are also a sort key, so within one severity the scopes are listed alphabetically
// (artifact, field, header, identity, plan, row, sheet) and not in enum order.
QString scope_text(DiagnosticScope scope) {
  switch (scope) {
    case DiagnosticScope::Artifact: return QStringLiteral("artifact");
    case DiagnosticScope::Sheet: return QStringLiteral("sheet");
    case DiagnosticScope::Header: return QStringLiteral("header");
    case DiagnosticScope::Row: return QStringLiteral("row");
    case DiagnosticScope::Field: return QStringLiteral("field");
    case DiagnosticScope::Identity: return QStringLiteral("identity");
    case DiagnosticScope::Plan: return QStringLiteral("plan");
  }
  return QString();
}

// The value becomes an array index unchecked, so it must be a declared enumerator.
QString code_text(DiagnosticCode code) { return QString::fromLatin1(CODE_TEXTS[static_cast<std::size_t>(code)]); }

// Reverses the enum's own order, where Information is 0 and Error is 2, to list errors first.
int severity_rank(DiagnosticSeverity severity) {
  switch (severity) {
    case DiagnosticSeverity::Error: return 0;
    case DiagnosticSeverity::Warning: return 1;
    case DiagnosticSeverity::Information: return 2;
  }
  return 2;
}

ImportDiagnostic diagnostic(const QString& code, DiagnosticSeverity severity, DiagnosticScope scope,
                            const QString& message_key, DiagnosticOptions options) {
  if (!is_code_token(code)) throw std::logic_error("Diagnostic code must be a stable snake_case token");
  for (const auto& detail : options.details) {
    if (detail.first.isEmpty()) throw std::logic_error("Diagnostic details accept controlled scalar values only");
  }
  // With the details sorted, the order in which a caller added distinct keys affects neither
  // equality nor diagnostic_less.
  return ImportDiagnostic{.code = code,
                          .severity = severity,
                          .scope = scope,
                          .message_key = message_key,
                          .field_key = std::move(options.field_key),
                          .source_row_id = std::move(options.source_row_id),
                          .redacted_evidence = std::move(options.redacted_evidence),
                          .details = sorted_by_key(std::move(options.details))};
}

ImportDiagnostic diagnostic(DiagnosticCode code, DiagnosticSeverity severity, DiagnosticScope scope,
                            const QString& message_key, DiagnosticOptions options) {
  return diagnostic(code_text(code), severity, scope, message_key, std::move(options));
}

// A missing row id, field key or evidence counts as empty text, so within one severity and scope a
// finding without a row id precedes those that have one. Row ids compare as text: "10" comes
// before "9".
bool diagnostic_less(const ImportDiagnostic& left, const ImportDiagnostic& right) {
  const auto key = [](const ImportDiagnostic& item) {
    return std::make_tuple(severity_rank(item.severity), scope_text(item.scope), item.source_row_id.value_or(QString()),
                           item.field_key.value_or(QString()), item.code, item.message_key,
                           item.redacted_evidence.value_or(QString()), detail_texts(item.details));
  };
  return key(left) < key(right);
}

std::vector<ImportDiagnostic> sorted_diagnostics(std::vector<ImportDiagnostic> diagnostics) {
  // Findings can tie without being equal, such as one with no field key and one with an empty key;
  // a stable sort keeps those in input order.
  std::stable_sort(diagnostics.begin(), diagnostics.end(), diagnostic_less);
  return diagnostics;
}

// Optional fields are passed on as optionals, not folded into empty text as in the sort key.
// Severity and scope enter by their texts, so reordering those enums leaves the record unchanged.
CanonicalData canonical_data(const ImportDiagnostic& item) {
  return CanonicalData::record({{QStringLiteral("code"), item.code},
                                {QStringLiteral("severity"), severity_text(item.severity)},
                                {QStringLiteral("scope"), scope_text(item.scope)},
                                {QStringLiteral("message_key"), item.message_key},
                                {QStringLiteral("field_key"), CanonicalData(item.field_key)},
                                {QStringLiteral("source_row_id"), CanonicalData(item.source_row_id)},
                                {QStringLiteral("redacted_evidence"), CanonicalData(item.redacted_evidence)},
                                {QStringLiteral("details"), canonical_items(item.details)}});
}

}  // namespace zorvek
