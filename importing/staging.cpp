/*
 * Gathers the results of reading an import into one staged set with a masked preview, and turns
 * such a set into a plan. stage_import merges the diagnostics of the structure, the records and
 * the identities, puts the lists in a fixed order and hands them to build_preview, which counts,
 * masks samples and fingerprints its own canonical form. plan_import later checks the staged
 * diagnostics and the identity decisions, and copies the operations into the plan along with the
 * fingerprints of the artifact and the preview. Inputs passed by reference stay unchanged.
 */
#include "importing/staging.h"

#include "domain/text_rules.h"
#include "fingerprints/stable_fingerprint.h"
#include "importing/import_errors.h"
#include "importing/normalization.h"
#include "importing/value_parsing.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace zorvek {

namespace {

// Replaces a whole value, either because its category shows nothing or because the value lacks the
// form that its mask needs.
const QString REDACTED = QStringLiteral("[REDACTED]");
// The number of stars is fixed, so a mask does not give away how many characters it hides.
const QString STARS = QStringLiteral("***");

// A character outside the Basic Multilingual Plane takes two QChars, a high and a low surrogate.
// Taking just one of them would leave half a character in the preview, so the pair is kept
// together.
QString first_character(const QString& text) {
  if (text.isEmpty()) return QString();
  return text.left(text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

// Counts code points, not QChars, so a surrogate pair is not cut in two. A text shorter than count
// comes back whole: for 1 code point and a count of 2, start is max(0, -1) = 0.
QString last_characters(const QString& text, qsizetype count) {
  const QList<uint> code_points = text.toUcs4();
  const qsizetype start = std::max<qsizetype>(0, code_points.size() - count);
  QString result;
  for (qsizetype index = start; index < code_points.size(); ++index) {
    result += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code_points[index]), 1);
  }
  return result;
}

}  // namespace

QString redaction_category_text(RedactionCategory category) {
  // Without a default branch the compiler can warn when a new category has no text yet. The empty
  // text after the switch is for a value outside the enumeration.
  switch (category) {
    case RedactionCategory::Name: return QStringLiteral("name");
    case RedactionCategory::PersonIdentifier: return QStringLiteral("person_identifier");
    case RedactionCategory::Email: return QStringLiteral("email");
    case RedactionCategory::Phone: return QStringLiteral("phone");
    case RedactionCategory::DateOfBirth: return QStringLiteral("date_of_birth");
    case RedactionCategory::Address: return QStringLiteral("address");
    case RedactionCategory::FreeText: return QStringLiteral("free_text");
    case RedactionCategory::NonPersonal: return QStringLiteral("non_personal");
  }
  return QString();
}

QString mask_value(const CellValue& value, RedactionCategory category) {
  const QString display = normalize_text(value).display;
  // An empty value stays empty in every category, so a preview still tells a missing value from a
  // hidden one.
  if (display.isEmpty()) return QString();
  switch (category) {
    case RedactionCategory::Name: {
      QStringList words;
      // Each word keeps its first character: "Alma Fa" becomes "A*** F***".
      for (const QString& word : display.split(u' ', Qt::SkipEmptyParts)) words.append(first_character(word) + STARS);
      return words.join(u' ');
    }
    case RedactionCategory::PersonIdentifier:
      // "71234" becomes "***34". A single character would be shown in full by last_characters, so
      // it is replaced by the stars alone.
      return character_count(display) >= 2 ? STARS + last_characters(display, 2) : STARS;
    case RedactionCategory::Email: {
      // The first @ divides the text, and either side keeps its first character. With nothing
      // before the @ the mask starts with the stars. A text without @ has no such parts and is
      // hidden whole.
      const qsizetype at = display.indexOf(u'@');
      if (at < 0) return REDACTED;
      return first_character(display.left(at)) + STARS + u'@' + first_character(display.mid(at + 1)) + STARS;
    }
    case RedactionCategory::Phone: {
      QString digits;
      for (const uint c : display.toUcs4()) {
        // Dropping everything but decimal digits makes the last two characters digits even when
        // the text ends otherwise: "12-34 x" leaves "1234" and gives "***34". Digits of other
        // scripts count too, and the walk over code points covers those that need two QChars.
        if (QChar::category(static_cast<char32_t>(c)) == QChar::Number_DecimalDigit) {
          digits += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        }
      }
      return digits.isEmpty() ? REDACTED : STARS + last_characters(digits, 2);
    }
    case RedactionCategory::DateOfBirth: {
      const DateResult date = parse_date(value);
      // A text that is no valid date is hidden, as it might hold anything.
      return date.state == ValueState::Valid ? QString::number(date.value->year()) : REDACTED;
    }
    case RedactionCategory::Address:
    case RedactionCategory::FreeText: return REDACTED;
    case RedactionCategory::NonPersonal: return display;
  }
  // Reached just for a value outside the enumeration, which is hidden and not shown.
  return REDACTED;
}

// Diagnostics, identities and operations are merely counted here, so their order has no effect.
// The order of the records does matter: the first ones become the samples, and these are part of
// the fingerprint.
ImportPreview build_preview(const SourceContractId& source_contract, const WorkbookDescriptor& descriptor,
                            const std::vector<ParsedRecord>& records, const std::vector<IdentityResolution>& identities,
                            const std::vector<PlannedOperation>& operations,
                            const std::vector<ImportDiagnostic>& diagnostics, const RedactionPolicy& redaction_policy,
                            const ImportLimits& limits, bool aggregate_only) {
  // Sets make a row with three errors count once. A row with both an error and a warning is in
  // both sets, and so adds to rejected_rows and to warning_rows.
  QSet<QString> error_rows;
  QSet<QString> warning_rows;
  // An ordered map gives diagnostic_counts the same order for the same findings, which keeps the
  // fingerprint stable.
  std::map<std::pair<QString, QString>, qint64> counts;
  for (const ImportDiagnostic& item : diagnostics) {
    ++counts[{item.code, severity_text(item.severity)}];
    // A finding without a row, such as a missing sheet, is in the counts but rejects no row.
    if (!item.source_row_id) continue;
    if (item.severity == DiagnosticSeverity::Error) error_rows.insert(*item.source_row_id);
    if (item.severity == DiagnosticSeverity::Warning) warning_rows.insert(*item.source_row_id);
  }
  ImportPreview preview{.source_contract = source_contract,
                        .artifact_summary = {.extension = descriptor.artifact.extension,
                                             .size_bytes = descriptor.artifact.size_bytes,
                                             .sheet_count = static_cast<qint64>(descriptor.sheets.size()),
                                             .artifact_fingerprint = descriptor.artifact.sha256}};
  preview.total_rows = static_cast<qint64>(records.size());
  for (const ParsedRecord& record : records) {
    // The loop goes over records, not over the set, so an error that names a row without a record
    // does not lower valid_rows.
    if (error_rows.contains(record.source_row_id)) ++preview.rejected_rows;
    if (warning_rows.contains(record.source_row_id)) ++preview.warning_rows;
  }
  // Rows with just warnings are valid: of 10 records with 2 in error and 3 others with warnings, 8
  // are valid.
  preview.valid_rows = preview.total_rows - preview.rejected_rows;
  for (const IdentityResolution& identity : identities) {
    switch (identity.status) {
      case IdentityStatus::Exact: ++preview.identity_counts.exact; break;
      case IdentityStatus::New: ++preview.identity_counts.created; break;
      case IdentityStatus::Ambiguous: ++preview.identity_counts.ambiguous; break;
      case IdentityStatus::Unresolved: ++preview.identity_counts.unresolved; break;
    }
  }
  for (const PlannedOperation& operation : operations) {
    switch (operation.kind) {
      case ImportOperationKind::Create: ++preview.operation_counts.create; break;
      case ImportOperationKind::Update: ++preview.operation_counts.update; break;
      case ImportOperationKind::Link: ++preview.operation_counts.link; break;
      case ImportOperationKind::Skip: ++preview.operation_counts.skip; break;
      // OperationCounts has no field for rejections. The rejected_rows figure comes from the error
      // diagnostics above, not from these operations.
      case ImportOperationKind::Reject: break;
    }
  }
  for (const auto& [key, count] : counts) preview.diagnostic_counts.emplace_back(key.first, key.second, count);
  if (!aggregate_only) {
    QHash<QString, RedactionCategory> categories;
    // When the policy names a field twice, the later entry replaces the earlier one.
    for (const auto& [field, category] : redaction_policy) categories.insert(field, category);
    const std::size_t sample_count = std::min<std::size_t>(records.size(), static_cast<std::size_t>(limits.max_preview_samples));
    for (std::size_t index = 0; index < sample_count; ++index) {
      const ParsedRecord& record = records[index];
      MaskedSample sample{.source_row_id = normalize_text(record.source_row_id).display};
      // Sorting the fields makes a sample independent of the order in which its payload was
      // filled.
      for (const auto& [field, value] : sorted_by_key(record.payload)) {
        // A field that the policy does not name is masked as free text and so appears as redacted;
        // a forgotten entry hides a value and does not reveal it.
        sample.fields.emplace_back(field, mask_value(cell_value_of(value), categories.value(field, RedactionCategory::FreeText)));
      }
      preview.masked_samples.push_back(std::move(sample));
    }
  }
  // Has to be the last step. canonical_data also includes the fingerprint field, which is still
  // empty here, so whoever recomputes the value must clear that field first.
  preview.fingerprint = stable_fingerprint(canonical_data(preview));
  return preview;
}

// The lists are taken by value because they are sorted here and then moved into the result.
StagedImport stage_import(const SourceContractId& source_contract, const WorkbookDescriptor& descriptor,
                          std::vector<ParsedRecord> records, std::vector<IdentityResolution> identities,
                          std::vector<PlannedOperation> operations, const StructuralRequirements& requirements,
                          const RedactionPolicy& redaction_policy, const ImportLimits& limits, bool aggregate_only) {
  std::vector<ImportDiagnostic> diagnostics = validate_structure(descriptor, requirements, limits);
  for (const ParsedRecord& record : records) {
    diagnostics.insert(diagnostics.end(), record.diagnostics.begin(), record.diagnostics.end());
    // The limits are checked again for each record, in addition to the diagnostics that the record
    // brings along.
    for (ImportDiagnostic& item : validate_payload_limits(record.source_row_id, record.payload, limits)) {
      diagnostics.push_back(std::move(item));
    }
  }
  for (const IdentityResolution& identity : identities) {
    diagnostics.insert(diagnostics.end(), identity.diagnostics.begin(), identity.diagnostics.end());
  }
  diagnostics = sorted_diagnostics(std::move(diagnostics));
  // Identities with the same row keep the order in which they were given, so equal input stages
  // equally.
  std::stable_sort(identities.begin(), identities.end(),
                   [](const auto& left, const auto& right) { return left.source_row_id < right.source_row_id; });
  operations = ordered_operations(std::move(operations));
  // The preview reads the lists by reference and must be built before the return statement moves
  // them away; afterwards they could be empty.
  ImportPreview preview = build_preview(source_contract, descriptor, records, identities, operations, diagnostics,
                                        redaction_policy, limits, aggregate_only);
  return StagedImport{.source_contract = source_contract,
                      .descriptor = descriptor,
                      .records = std::move(records),
                      .identities = std::move(identities),
                      .operations = std::move(operations),
                      .diagnostics = std::move(diagnostics),
                      .preview = std::move(preview)};
}

// Blocking diagnostics are examined before identities, so a caller learns of open identities after
// the other errors are gone. Both checks gather their codes first and throw them together.
ImportPlan plan_import(const StagedImport& staged, const QString& expected_project_revision, const QDateTime& created_at,
                       const std::vector<PlanIdentityDecision>& explicit_identity_decisions) {
  if (expected_project_revision.isEmpty()) throw std::logic_error("expected_project_revision is required");
  QStringList blocking;
  for (const ImportDiagnostic& item : staged.diagnostics) {
    // Errors of identity scope do not block at this point, because a decision passed by the caller
    // can still settle them below.
    if (item.severity == DiagnosticSeverity::Error && item.scope != DiagnosticScope::Identity) blocking.append(item.code);
  }
  if (!blocking.isEmpty()) throw PlanInvalidError(blocking);
  QHash<QString, PlanIdentityDecision> approved;
  for (const PlanIdentityDecision& decision : explicit_identity_decisions) {
    // Decisions without explicit approval are ignored. If a row has several approved ones, the
    // last replaces the others, and a decision for a row without a staged identity has no effect.
    if (decision.explicitly_approved) approved.insert(decision.source_row_id, decision);
  }
  std::vector<PlanIdentityDecision> decisions;
  QStringList unsettled;
  for (const IdentityResolution& identity : staged.identities) {
    // These identities are settled already, so a decision passed in for the same row is not looked
    // at.
    if (identity.status == IdentityStatus::Exact || identity.status == IdentityStatus::New) {
      decisions.push_back({.source_row_id = identity.source_row_id,
                           .status = identity_status_text(identity.status),
                           .target_id = identity.target_id,
                           .explicitly_approved = false});
      continue;
    }
    const auto found = approved.constFind(identity.source_row_id);
    // Approval alone is not enough: a decision settles an identity when its status says which way,
    // either a match with an existing target or a new one.
    const bool settles = found != approved.cend() &&
                         (found->status == QStringLiteral("exact") || found->status == QStringLiteral("new"));
    if (!settles) {
      for (const ImportDiagnostic& item : identity.diagnostics) unsettled.append(item.code);
      continue;
    }
    // An approved match has to name its target. A "new" decision needs none, as there is nothing
    // yet to point to.
    if (found->status == QStringLiteral("exact") && (!found->target_id || found->target_id->isEmpty())) {
      unsettled.append(code_text(DiagnosticCode::IdentityUnresolved));
      continue;
    }
    decisions.push_back(*found);
  }
  if (!unsettled.isEmpty()) throw PlanInvalidError(unsettled);
  std::vector<std::pair<QString, qint64>> summary;
  // Code and severity are joined into one key: code X with severity S found 3 times gives the pair
  // "X:S" and 3.
  for (const auto& [code, severity, count] : staged.preview.diagnostic_counts) summary.emplace_back(code + u':' + severity, count);
  // The plan is handed over complete except for its own fingerprint, so its fields have to be set
  // before this call. The preview's fingerprint ties the plan to the preview it was staged with.
  return fingerprinted_plan(ImportPlan{.source_contract = staged.source_contract,
                                       .artifact_fingerprint = staged.descriptor.artifact.sha256,
                                       .expected_project_revision = expected_project_revision,
                                       .operations = staged.operations,
                                       .identity_decisions = std::move(decisions),
                                       .diagnostic_summary = std::move(summary),
                                       .preview_fingerprint = staged.preview.fingerprint,
                                       .created_at = created_at,
                                       .fingerprint = QString()});
}

// The form that build_preview fingerprints. Renaming a key, or adding or dropping a field, changes
// what is fingerprinted even for the same preview, so earlier fingerprints would no longer
// compare.
CanonicalData canonical_data(const ImportPreview& preview) {
  CanonicalData::List counts;
  for (const auto& [code, severity, count] : preview.diagnostic_counts) counts.emplace_back(CanonicalData::List{code, severity, count});
  CanonicalData::List samples;
  for (const MaskedSample& sample : preview.masked_samples) {
    CanonicalData::List fields;
    // Fields go in as a list of pairs in the sample's own order, which is why build_preview sorts
    // them beforehand.
    for (const auto& [field, text] : sample.fields) fields.emplace_back(CanonicalData::List{field, text});
    samples.emplace_back(CanonicalData::record(
        {{QStringLiteral("source_row_id"), sample.source_row_id}, {QStringLiteral("fields"), CanonicalData(std::move(fields))}}));
  }
  const ArtifactSummary& artifact = preview.artifact_summary;
  return CanonicalData::record(
      {{QStringLiteral("source_contract"), canonical_data(preview.source_contract)},
       {QStringLiteral("artifact_summary"),
        CanonicalData::record({{QStringLiteral("extension"), artifact.extension},
                               {QStringLiteral("size_bytes"), artifact.size_bytes},
                               {QStringLiteral("sheet_count"), artifact.sheet_count},
                               {QStringLiteral("artifact_fingerprint"), artifact.artifact_fingerprint}})},
       {QStringLiteral("total_rows"), preview.total_rows},
       {QStringLiteral("valid_rows"), preview.valid_rows},
       {QStringLiteral("rejected_rows"), preview.rejected_rows},
       {QStringLiteral("warning_rows"), preview.warning_rows},
       {QStringLiteral("identity_counts"),
        CanonicalData::record({{QStringLiteral("exact"), preview.identity_counts.exact},
                               {QStringLiteral("new"), preview.identity_counts.created},
                               {QStringLiteral("ambiguous"), preview.identity_counts.ambiguous},
                               {QStringLiteral("unresolved"), preview.identity_counts.unresolved}})},
       {QStringLiteral("operation_counts"),
        CanonicalData::record({{QStringLiteral("create"), preview.operation_counts.create},
                               {QStringLiteral("update"), preview.operation_counts.update},
                               {QStringLiteral("link"), preview.operation_counts.link},
                               {QStringLiteral("skip"), preview.operation_counts.skip}})},
       {QStringLiteral("diagnostic_counts"), CanonicalData(std::move(counts))},
       {QStringLiteral("masked_samples"), CanonicalData(std::move(samples))},
       {QStringLiteral("fingerprint"), preview.fingerprint}});
}

}  // namespace zorvek
