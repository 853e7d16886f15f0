/*
 * Builds the records that an import passes from reading a file to committing a plan, and gives
 * each a canonical form. The enum texts defined first serve both as sort keys and as values in
 * that form. The builder functions check and normalise their input, throwing std::logic_error
 * before a record exists. The canonical_data overloads nest: a plan contains the data of its
 * contract, operations and identity decisions. fingerprinted_plan ties these together by sorting
 * the lists, clearing the old fingerprint and computing the new one over the plan's canonical
 * data.
 */
#include "importing/import_contracts.h"

#include "domain/text_rules.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "fingerprints/stable_fingerprint.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace zorvek {

// These texts enter the canonical data and the order of contract ids. Changing one changes the
// canonical data of each contract id and plan with that kind, so fingerprints recorded earlier no
// longer match.
QString source_kind_text(SourceKind kind) {
  switch (kind) {
    case SourceKind::Unknown: return QStringLiteral("unknown");
    case SourceKind::KirKtan: return QStringLiteral("kir_ktan");
    case SourceKind::KirKped: return QStringLiteral("kir_kped");
    case SourceKind::KretaStudents: return QStringLiteral("kreta_students");
    case SourceKind::KretaEmployees: return QStringLiteral("kreta_employees");
    case SourceKind::KretaMasterData: return QStringLiteral("kreta_master_data");
    case SourceKind::KretaTeachingAssignments: return QStringLiteral("kreta_teaching_assignments");
    case SourceKind::KretaKirStat: return QStringLiteral("kreta_kir_stat");
    case SourceKind::KretaMasterTeachers: return QStringLiteral("kreta_master_teachers");
    case SourceKind::KretaMasterClasses: return QStringLiteral("kreta_master_classes");
    case SourceKind::KretaMasterGroups: return QStringLiteral("kreta_master_groups");
    case SourceKind::KretaMasterSubjects: return QStringLiteral("kreta_master_subjects");
    case SourceKind::KretaMasterRooms: return QStringLiteral("kreta_master_rooms");
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new kind lacks its text.
  return QString();
}

QString week_pattern_text(WeekPattern pattern) {
  switch (pattern) {
    case WeekPattern::EveryWeek: return QStringLiteral("every_week");
    case WeekPattern::WeekA: return QStringLiteral("week_a");
    case WeekPattern::WeekB: return QStringLiteral("week_b");
  }
  return QString();
}

// The text is also a sort key in ordered_operations, so operations of one row sort alphabetically
// by kind: create, link, reject, skip, update. The order of the enumerators plays no part.
QString operation_kind_text(ImportOperationKind kind) {
  switch (kind) {
    case ImportOperationKind::Create: return QStringLiteral("create");
    case ImportOperationKind::Update: return QStringLiteral("update");
    case ImportOperationKind::Link: return QStringLiteral("link");
    case ImportOperationKind::Skip: return QStringLiteral("skip");
    case ImportOperationKind::Reject: return QStringLiteral("reject");
  }
  return QString();
}

// Compares texts, not enumerator positions: "kir_kped" comes before "kir_ktan" although KirKtan is
// declared first. Versions are compared as text too, so "10" comes before "9".
bool operator<(const SourceContractId& left, const SourceContractId& right) {
  return std::make_tuple(source_kind_text(left.source_kind), left.contract_version) <
         std::make_tuple(source_kind_text(right.source_kind), right.contract_version);
}

SourceContractId source_contract_id(SourceKind kind, const QString& version) {
  // Trimming serves the check only. The version is stored as given, so " 2 " is accepted with its
  // spaces and is not equal to "2".
  if (version.trimmed().isEmpty()) throw std::logic_error("contract_version is required");
  return SourceContractId{.source_kind = kind, .contract_version = version};
}

// Both "XLSX" and ".XLSX" become ".xlsx". An empty extension stays empty and does not turn into a
// lone dot.
QString normalized_extension(const QString& extension) {
  QString folded = case_folded(extension);
  if (!folded.isEmpty() && !folded.startsWith(u'.')) folded.prepend(u'.');
  return folded;
}

InputArtifactDescriptor input_artifact(QString display_name, const QString& extension, qint64 size_bytes, QString sha256,
                                       const QStringList& logical_sections, ImportItems adapter_metadata) {
  if (size_bytes < 0) throw std::logic_error("size_bytes cannot be negative");
  // Repeated sections are dropped and the first occurrence keeps its place: A, B, A becomes A, B.
  // The comparison is case-sensitive, so "a" and "A" remain two sections.
  QStringList sections;
  for (const QString& section : logical_sections) {
    if (!sections.contains(section)) sections.append(section);
  }
  return InputArtifactDescriptor{.display_name = std::move(display_name),
                                 .extension = normalized_extension(extension),
                                 .size_bytes = size_bytes,
                                 .sha256 = std::move(sha256),
                                 .logical_sections = sections,
                                 .adapter_metadata = sorted_by_key(std::move(adapter_metadata))};
}

HeaderCandidate header_candidate(qint64 row_index, QStringList labels) {
  if (row_index < 0) throw std::logic_error("row_index cannot be negative");
  return HeaderCandidate{.row_index = row_index, .column_labels = std::move(labels)};
}

SheetDescriptor sheet_descriptor(QString name, qint64 rows, qint64 columns, std::vector<HeaderCandidate> candidates) {
  // Zero is valid for both extents, so an empty sheet can be described.
  if (rows < 0 || columns < 0) throw std::logic_error("Sheet dimensions cannot be negative");
  return SheetDescriptor{.name = std::move(name),
                         .row_count_estimate = rows,
                         .column_count = columns,
                         .header_candidates = std::move(candidates)};
}

// Row ids are compared as text, so "Tanárok!10" comes before "Tanárok!7". The values are not part
// of the key: operations that agree in all four parts keep their input order, even if their values
// differ.
std::vector<PlannedOperation> ordered_operations(std::vector<PlannedOperation> operations) {
  std::stable_sort(operations.begin(), operations.end(), [](const PlannedOperation& left, const PlannedOperation& right) {
    return std::make_tuple(left.source_row_id, operation_kind_text(left.kind), left.entity_kind,
                           left.target_id.value_or(QString())) <
           std::make_tuple(right.source_row_id, operation_kind_text(right.kind), right.entity_kind,
                           right.target_id.value_or(QString()));
  });
  return operations;
}

ImportPlan fingerprinted_plan(ImportPlan plan) {
  // The lists are sorted before the canonical data is built, so that the order in which the rows
  // were planned does not influence the fingerprint. The diagnostic summary is not sorted here; it
  // stays in the order the caller gave it.
  plan.operations = ordered_operations(std::move(plan.operations));
  std::stable_sort(plan.identity_decisions.begin(), plan.identity_decisions.end(),
                   [](const auto& left, const auto& right) { return left.source_row_id < right.source_row_id; });
  // The canonical data includes the fingerprint field itself. Clearing it first makes the result
  // repeatable: running a finished plan through this function again gives the same fingerprint.
  // Whoever checks a plan's fingerprint must clear the field in the same way.
  plan.fingerprint.clear();
  plan.fingerprint = stable_fingerprint(canonical_data(plan));
  return plan;
}

QString project_revision(const ProjectAggregate& project) { return semantic_project_fingerprint(project); }

// As in the other overloads, only the fields listed here reach the canonical data. A field added
// to the struct but not listed would change equality, yet leave fingerprints as they were.
CanonicalData canonical_data(const SourceContractId& id) {
  return CanonicalData::record({{QStringLiteral("source_kind"), source_kind_text(id.source_kind)},
                                {QStringLiteral("contract_version"), id.contract_version}});
}

CanonicalData canonical_data(const InputArtifactDescriptor& artifact) {
  return CanonicalData::record({{QStringLiteral("display_name"), artifact.display_name},
                                {QStringLiteral("extension"), artifact.extension},
                                {QStringLiteral("size_bytes"), artifact.size_bytes},
                                {QStringLiteral("sha256"), artifact.sha256},
                                {QStringLiteral("logical_sections"), CanonicalData(artifact.logical_sections)},
                                {QStringLiteral("adapter_metadata"), canonical_items(artifact.adapter_metadata)}});
}

CanonicalData canonical_data(const HeaderCandidate& candidate) {
  return CanonicalData::record({{QStringLiteral("row_index"), candidate.row_index},
                                {QStringLiteral("column_labels"), CanonicalData(candidate.column_labels)}});
}

// The row count is an estimate but still part of the data, so two descriptions of one sheet with
// different estimates give different data.
CanonicalData canonical_data(const SheetDescriptor& sheet) {
  return CanonicalData::record({{QStringLiteral("name"), sheet.name},
                                {QStringLiteral("row_count_estimate"), sheet.row_count_estimate},
                                {QStringLiteral("column_count"), sheet.column_count},
                                {QStringLiteral("header_candidates"), CanonicalData(sheet.header_candidates)}});
}

// The artifact is nested as a whole, so a renamed file gives different workbook data even when its
// sheets are the same.
CanonicalData canonical_data(const WorkbookDescriptor& descriptor) {
  return CanonicalData::record({{QStringLiteral("artifact"), canonical_data(descriptor.artifact)},
                                {QStringLiteral("sheets"), CanonicalData(descriptor.sheets)},
                                {QStringLiteral("structural_limit_evidence"),
                                 canonical_items(descriptor.structural_limit_evidence)}});
}

CanonicalData canonical_data(const FieldProvenance& provenance) {
  return CanonicalData::record({{QStringLiteral("field_key"), provenance.field_key},
                                {QStringLiteral("source_column"), CanonicalData(provenance.source_column)},
                                {QStringLiteral("transformation"), CanonicalData(provenance.transformation)}});
}

// Diagnostics belong to the record: two rows with the same payload but different diagnostics do
// not give the same data.
CanonicalData canonical_data(const ParsedRecord& record) {
  return CanonicalData::record({{QStringLiteral("source_row_id"), record.source_row_id},
                                {QStringLiteral("payload"), canonical_items(record.payload)},
                                {QStringLiteral("field_provenance"), CanonicalData(record.field_provenance)},
                                {QStringLiteral("diagnostics"), CanonicalData(record.diagnostics)}});
}

// The kind is written as text, not as a number, so reordering the enumerators leaves the data of
// existing operations unchanged.
CanonicalData canonical_data(const PlannedOperation& operation) {
  return CanonicalData::record({{QStringLiteral("kind"), operation_kind_text(operation.kind)},
                                {QStringLiteral("entity_kind"), operation.entity_kind},
                                {QStringLiteral("source_row_id"), operation.source_row_id},
                                {QStringLiteral("target_id"), CanonicalData(operation.target_id)},
                                {QStringLiteral("values"), canonical_items(operation.values)}});
}

CanonicalData canonical_data(const PlanIdentityDecision& decision) {
  return CanonicalData::record({{QStringLiteral("source_row_id"), decision.source_row_id},
                                {QStringLiteral("status"), decision.status},
                                {QStringLiteral("target_id"), CanonicalData(decision.target_id)},
                                {QStringLiteral("explicitly_approved"), decision.explicitly_approved}});
}

// Everything the plan depends on is included, also the expected project revision and the creation
// time. Two plans with the same operations therefore differ in fingerprint when they were made
// against different revisions.
CanonicalData canonical_data(const ImportPlan& plan) {
  CanonicalData::List summary;
  // Each count becomes a two-element list: the pair "code:severity" and 3 is written as
  // ["code:severity", 3].
  for (const auto& [key, count] : plan.diagnostic_summary) summary.emplace_back(CanonicalData::List{key, count});
  // The creation time is wrapped in a map with the single key "$iso", which keeps a time distinct
  // from a plain string with the same characters.
  return CanonicalData::record(
      {{QStringLiteral("source_contract"), canonical_data(plan.source_contract)},
       {QStringLiteral("artifact_fingerprint"), plan.artifact_fingerprint},
       {QStringLiteral("expected_project_revision"), plan.expected_project_revision},
       {QStringLiteral("operations"), CanonicalData(plan.operations)},
       {QStringLiteral("identity_decisions"), CanonicalData(plan.identity_decisions)},
       {QStringLiteral("diagnostic_summary"), CanonicalData(std::move(summary))},
       {QStringLiteral("preview_fingerprint"), plan.preview_fingerprint},
       {QStringLiteral("created_at"), CanonicalData::map({{QStringLiteral("$iso"), iso_date_time_text(plan.created_at)}})},
       {QStringLiteral("fingerprint"), plan.fingerprint}});
}

// The fingerprint is taken as stored; unlike fingerprinted_plan, nothing here clears or computes
// it.
CanonicalData canonical_data(const ImportCommitSummary& summary) {
  return CanonicalData::record({{QStringLiteral("created"), summary.created},
                                {QStringLiteral("updated"), summary.updated},
                                {QStringLiteral("linked"), summary.linked},
                                {QStringLiteral("skipped"), summary.skipped},
                                {QStringLiteral("rejected"), summary.rejected},
                                {QStringLiteral("warning_count"), summary.warning_count},
                                {QStringLiteral("stable_import_fingerprint"), summary.stable_import_fingerprint}});
}

}  // namespace zorvek
