#pragma once

#include "importing/cell_value.h"
#include "importing/identity.h"
#include "importing/import_contracts.h"
#include "importing/import_limits.h"
#include "importing/validation.h"

#include <QDateTime>
#include <QString>

#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {

// How a field's values are masked in previews. A field without a category counts as free text.
enum class RedactionCategory { Name, PersonIdentifier, Email, Phone, DateOfBirth, Address, FreeText, NonPersonal };
QString redaction_category_text(RedactionCategory category);

using RedactionPolicy = std::vector<std::pair<QString, RedactionCategory>>;

struct ArtifactSummary {
  QString extension{};
  qint64 size_bytes = 0;
  qint64 sheet_count = 0;
  QString artifact_fingerprint{};
  friend bool operator==(const ArtifactSummary&, const ArtifactSummary&) = default;
};

struct IdentityCounts {
  qint64 exact = 0;
  qint64 created = 0;  // status "new"
  qint64 ambiguous = 0;
  qint64 unresolved = 0;
  friend bool operator==(const IdentityCounts&, const IdentityCounts&) = default;
};

struct OperationCounts {
  qint64 create = 0;
  qint64 update = 0;
  qint64 link = 0;
  qint64 skip = 0;
  friend bool operator==(const OperationCounts&, const OperationCounts&) = default;
};

struct MaskedSample {
  QString source_row_id{};
  std::vector<std::pair<QString, QString>> fields{};  // sorted by field key
  friend bool operator==(const MaskedSample&, const MaskedSample&) = default;
};

struct ImportPreview {
  SourceContractId source_contract{};
  ArtifactSummary artifact_summary{};
  qint64 total_rows = 0;
  qint64 valid_rows = 0;
  qint64 rejected_rows = 0;
  qint64 warning_rows = 0;
  IdentityCounts identity_counts{};
  OperationCounts operation_counts{};
  std::vector<std::tuple<QString, QString, qint64>> diagnostic_counts{};  // code, severity, count
  std::vector<MaskedSample> masked_samples{};
  QString fingerprint{};
  friend bool operator==(const ImportPreview&, const ImportPreview&) = default;
};

struct StagedImport {
  SourceContractId source_contract{};
  WorkbookDescriptor descriptor{};
  std::vector<ParsedRecord> records{};
  std::vector<IdentityResolution> identities{};
  std::vector<PlannedOperation> operations{};
  std::vector<ImportDiagnostic> diagnostics{};
  ImportPreview preview{};
};

// The masked text of one value: only initials of a name, the last two characters of an
// identifier or digits of a phone number, the year of a birth date, nothing of an address or
// free text; non-personal values as they are.
QString mask_value(const CellValue& value, RedactionCategory category);

ImportPreview build_preview(const SourceContractId& source_contract, const WorkbookDescriptor& descriptor,
                            const std::vector<ParsedRecord>& records, const std::vector<IdentityResolution>& identities,
                            const std::vector<PlannedOperation>& operations,
                            const std::vector<ImportDiagnostic>& diagnostics, const RedactionPolicy& redaction_policy,
                            const ImportLimits& limits = DEFAULT_IMPORT_LIMITS, bool aggregate_only = false);

StagedImport stage_import(const SourceContractId& source_contract, const WorkbookDescriptor& descriptor,
                          std::vector<ParsedRecord> records, std::vector<IdentityResolution> identities,
                          std::vector<PlannedOperation> operations, const StructuralRequirements& requirements,
                          const RedactionPolicy& redaction_policy, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                          bool aggregate_only = false);

// The fingerprinted plan of a staged import, or PlanInvalidError while a blocking diagnostic
// or an identity without an approved decision remains. Refuses (std::logic_error) an
// empty revision, "expected_project_revision is required".
ImportPlan plan_import(const StagedImport& staged, const QString& expected_project_revision, const QDateTime& created_at,
                       const std::vector<PlanIdentityDecision>& explicit_identity_decisions = {});

CanonicalData canonical_data(const ImportPreview& preview);

}  // namespace zorvek
