#pragma once

#include "fingerprints/canonical_data.h"
#include "importing/import_scalar.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

enum class DiagnosticSeverity { Information, Warning, Error };
enum class DiagnosticScope { Artifact, Sheet, Header, Row, Field, Identity, Plan };

// The stable codes of the import engine's findings; each one's text is its lower-case name.
// The same texts are the codes of the failures raised for the same conditions.
enum class DiagnosticCode {
  UnsupportedExtension,
  ArtifactTooLarge,
  SheetLimitExceeded,
  SheetMissing,
  HeaderMissing,
  HeaderAmbiguous,
  ColumnMissing,
  ColumnDuplicate,
  RowLimitExceeded,
  ColumnLimitExceeded,
  CellLimitExceeded,
  TextTooLong,
  ValueRequired,
  ValueInvalid,
  IdentifierInvalid,
  DateInvalid,
  NumberInvalid,
  BooleanUnknown,
  WeekPatternUnknown,
  IdentityAmbiguous,
  IdentityUnresolved,
  StalePreview,
  PlanInvalid,
  CommitFailed,
  InvalidZip,
  ZipEncrypted,
  ZipEntryLimitExceeded,
  ZipEntryTooLarge,
  ZipSizeLimitExceeded,
  ZipRatioLimitExceeded,
  ZipPathTraversal,
  MacroUnsupported,
  ExternalLinkUnsupported,
  XmlDtdUnsupported,
  FormulaRequiredField,
  FormulaOptionalSkipped,
  WorkbookChanged,
  SourceUnknown,
  SourceAmbiguous,
  MappingRequired,
  TargetMissing,
  GroupTypeNormalized,
};

QString severity_text(DiagnosticSeverity severity);
QString scope_text(DiagnosticScope scope);
QString code_text(DiagnosticCode code);
// Error 0, warning 1, information 2: the order in which findings are listed.
int severity_rank(DiagnosticSeverity severity);

// One finding about a file, a sheet, a header, a row, a field, an identity or a plan. It
// names codes, fields, rows and counts, never the content of a cell.
struct ImportDiagnostic {
  QString code{};
  DiagnosticSeverity severity = DiagnosticSeverity::Error;
  DiagnosticScope scope = DiagnosticScope::Artifact;
  QString message_key{};
  std::optional<QString> field_key{};
  std::optional<QString> source_row_id{};
  std::optional<QString> redacted_evidence{};
  ImportItems details{};  // sorted by key

  friend bool operator==(const ImportDiagnostic&, const ImportDiagnostic&) = default;
};

struct DiagnosticOptions {
  std::optional<QString> field_key = std::nullopt;
  std::optional<QString> source_row_id = std::nullopt;
  std::optional<QString> redacted_evidence = std::nullopt;
  ImportItems details{};
};

// Builds a finding. Refuses (std::logic_error) a code that is not a lower-case token
// (^[a-z][a-z0-9_]*$), "Diagnostic code must be a stable snake_case token", and a detail with
// an empty key, "Diagnostic details accept controlled scalar values only". Details are stored
// sorted by key.
ImportDiagnostic diagnostic(const QString& code, DiagnosticSeverity severity, DiagnosticScope scope,
                            const QString& message_key, DiagnosticOptions options = {});
ImportDiagnostic diagnostic(DiagnosticCode code, DiagnosticSeverity severity, DiagnosticScope scope,
                            const QString& message_key, DiagnosticOptions options = {});

// The one order of findings: severity rank, scope text, row id, field key, code, message key,
// evidence, then the details as (key, text form) pairs.
bool diagnostic_less(const ImportDiagnostic& left, const ImportDiagnostic& right);
std::vector<ImportDiagnostic> sorted_diagnostics(std::vector<ImportDiagnostic> diagnostics);

CanonicalData canonical_data(const ImportDiagnostic& diagnostic);

}  // namespace zorvek
