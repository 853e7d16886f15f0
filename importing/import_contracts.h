#pragma once

#include "domain/project_aggregate.h"
#include "fingerprints/canonical_data.h"
#include "importing/import_diagnostics.h"
#include "importing/import_scalar.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// The kinds of source the engine knows; only some have a contract in this system.
enum class SourceKind {
  Unknown,
  KirKtan,
  KirKped,
  KretaStudents,
  KretaEmployees,
  KretaMasterData,
  KretaTeachingAssignments,
  KretaKirStat,
  KretaMasterTeachers,
  KretaMasterClasses,
  KretaMasterGroups,
  KretaMasterSubjects,
  KretaMasterRooms,
};
QString source_kind_text(SourceKind kind);

enum class WeekPattern { EveryWeek, WeekA, WeekB };
QString week_pattern_text(WeekPattern pattern);

// The identity of one source contract. Compares by value and orders by kind text, then version.
struct SourceContractId {
  SourceKind source_kind = SourceKind::Unknown;
  QString contract_version{};

  friend bool operator==(const SourceContractId&, const SourceContractId&) = default;
  friend bool operator<(const SourceContractId& left, const SourceContractId& right);
};
// Refuses (std::logic_error) a version that is empty after trimming, "contract_version is required".
SourceContractId source_contract_id(SourceKind kind, const QString& version);

// A file extension as records keep it: case-folded, with a leading "." unless it is empty.
QString normalized_extension(const QString& extension);

// One input file as the adapters saw it.
struct InputArtifactDescriptor {
  QString display_name{};
  QString extension{};  // case-folded, with a leading "." unless empty
  qint64 size_bytes = 0;
  QString sha256{};
  QStringList logical_sections{};  // first occurrences only, in order
  ImportItems adapter_metadata{};  // sorted by key

  friend bool operator==(const InputArtifactDescriptor&, const InputArtifactDescriptor&) = default;
};
// Builds the descriptor with its normalisations; refuses a negative size, "size_bytes cannot be negative".
InputArtifactDescriptor input_artifact(QString display_name, const QString& extension, qint64 size_bytes, QString sha256,
                                       const QStringList& logical_sections = {}, ImportItems adapter_metadata = {});

// One row of a sheet that could be its header row: its 1-based number and its cells as text.
struct HeaderCandidate {
  qint64 row_index = 0;
  QStringList column_labels{};
  friend bool operator==(const HeaderCandidate&, const HeaderCandidate&) = default;
};
HeaderCandidate header_candidate(qint64 row_index, QStringList labels);  // refuses a negative row

struct SheetDescriptor {
  QString name{};
  qint64 row_count_estimate = 0;
  qint64 column_count = 0;
  std::vector<HeaderCandidate> header_candidates{};
  friend bool operator==(const SheetDescriptor&, const SheetDescriptor&) = default;
};
// Refuses negative extents, "Sheet dimensions cannot be negative".
SheetDescriptor sheet_descriptor(QString name, qint64 rows, qint64 columns, std::vector<HeaderCandidate> candidates = {});

struct WorkbookDescriptor {
  InputArtifactDescriptor artifact{};
  std::vector<SheetDescriptor> sheets{};
  ImportItems structural_limit_evidence{};  // sorted by key
  friend bool operator==(const WorkbookDescriptor&, const WorkbookDescriptor&) = default;
};

// Where one payload value came from.
struct FieldProvenance {
  QString field_key{};
  std::optional<QString> source_column{};
  std::optional<QString> transformation{};
  friend bool operator==(const FieldProvenance&, const FieldProvenance&) = default;
};

// One parsed source row. Its id is stable within one file ("Tanárok!7").
struct ParsedRecord {
  QString source_row_id{};
  ImportItems payload{};  // sorted by field key
  std::vector<FieldProvenance> field_provenance{};
  std::vector<ImportDiagnostic> diagnostics{};  // sorted
  friend bool operator==(const ParsedRecord&, const ParsedRecord&) = default;
};

enum class ImportOperationKind { Create, Update, Link, Skip, Reject };
QString operation_kind_text(ImportOperationKind kind);

struct PlannedOperation {
  ImportOperationKind kind = ImportOperationKind::Skip;
  QString entity_kind{};  // the source kind text of the contract
  QString source_row_id{};
  std::optional<QString> target_id{};
  ImportItems values{};  // sorted by field key
  friend bool operator==(const PlannedOperation&, const PlannedOperation&) = default;
};
// Orders operations by (source row id, kind text, entity kind, target id with absent as empty); stable.
std::vector<PlannedOperation> ordered_operations(std::vector<PlannedOperation> operations);

struct PlanIdentityDecision {
  QString source_row_id{};
  QString status{};  // an identity status text; "exact" or "new" in a finished plan
  std::optional<QString> target_id{};
  bool explicitly_approved = false;
  friend bool operator==(const PlanIdentityDecision&, const PlanIdentityDecision&) = default;
};

// The reviewed, fingerprinted plan of a master-data import.
struct ImportPlan {
  SourceContractId source_contract{};
  QString artifact_fingerprint{};
  QString expected_project_revision{};
  std::vector<PlannedOperation> operations{};
  std::vector<PlanIdentityDecision> identity_decisions{};
  std::vector<std::pair<QString, qint64>> diagnostic_summary{};  // "code:severity" to count
  QString preview_fingerprint{};
  QDateTime created_at{};
  QString fingerprint{};
  friend bool operator==(const ImportPlan&, const ImportPlan&) = default;
};
// The plan with its lists in canonical order and its fingerprint computed over the record
// with an empty fingerprint.
ImportPlan fingerprinted_plan(ImportPlan plan);

struct ImportCommitSummary {
  qint64 created = 0;
  qint64 updated = 0;
  qint64 linked = 0;
  qint64 skipped = 0;
  qint64 rejected = 0;
  qint64 warning_count = 0;
  QString stable_import_fingerprint{};
  friend bool operator==(const ImportCommitSummary&, const ImportCommitSummary&) = default;
};

// How a reviewed plan reaches the open project: first the revision now, then the commit,
// which applies the plan in one atomic step or raises an ImportCoreError and changes nothing.
class ImportCommitPort {
 public:
  virtual ~ImportCommitPort() = default;
  virtual QString current_project_revision() const = 0;
  virtual ImportCommitSummary commit(const ImportPlan& plan, const QString& expected_revision) = 0;
};

// The revision that every import review records and every import commit compares: the
// project's semantic fingerprint, so saving, change times and check runs leave it unchanged.
QString project_revision(const ProjectAggregate& project);

CanonicalData canonical_data(const SourceContractId& id);
CanonicalData canonical_data(const InputArtifactDescriptor& artifact);
CanonicalData canonical_data(const HeaderCandidate& candidate);
CanonicalData canonical_data(const SheetDescriptor& sheet);
CanonicalData canonical_data(const WorkbookDescriptor& descriptor);
CanonicalData canonical_data(const FieldProvenance& provenance);
CanonicalData canonical_data(const ParsedRecord& record);
CanonicalData canonical_data(const PlannedOperation& operation);
CanonicalData canonical_data(const PlanIdentityDecision& decision);
CanonicalData canonical_data(const ImportPlan& plan);
CanonicalData canonical_data(const ImportCommitSummary& summary);

}  // namespace zorvek
