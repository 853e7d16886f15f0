/*
 * Turns decided rows into planned operations, and narrows a parse result to chosen rows before
 * passing it to the general staging step. The operations reach the staging function ready-made, so
 * they have to be planned first. Rows and identities are copied out of their inputs, which leaves
 * the parse result usable for another selection.
 */
#include "importing/services/master_data_staging.h"

#include "importing/import_scalar.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace zorvek {

using namespace Qt::StringLiterals;

// The first matching key wins. A caller cannot tell an absent field from one whose text is empty.
QString payload_text(const ParsedRecord& record, const QString& field) {
  for (const auto& [key, value] : record.payload) {
    if (key == field) return scalar_text(value);
  }
  return QString();
}

PlannedOperation master_data_planned_operation(const MasterDataSourceContract& contract, const ParsedRecord& record,
                                               const MasterDataMappingDecision& decision) {
  // Packs the ids into one value as compact JSON, in the decision's order: ids a and b give
  // ["a","b"], and no ids give [].
  const auto class_list = [&] {
    QJsonArray array;
    for (const QString& id : decision.source_class_ids) array.append(id);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
  };
  ImportItems values;
  const auto put = [&](const char16_t* key, const QString& value) { values.emplace_back(QString::fromUtf16(key), value); };
  const auto approved = [&](const char16_t* field) { return decision.approved_fields.contains(QString::fromUtf16(field)); };
  // The four relationship values travel as a unit, empty ones included, so approving
  // "relationships" on an update writes all of them.
  const auto put_relationships = [&] {
    put(u"education_branch_id", decision.education_branch_id);
    put(u"site_id", decision.site_id);
    put(u"schedule_profile_id", decision.schedule_profile_id);
    put(u"source_class_ids", class_list());
  };
  ImportOperationKind kind = ImportOperationKind::Skip;
  switch (decision.action) {
    case ImportAction::Create:
      kind = ImportOperationKind::Create;
      // The override counts for a created row alone; an update takes its name from the payload.
      // The code comes from the decision in both cases.
      put(u"name", decision.name_override.isEmpty() ? payload_text(record, u"name"_s) : decision.name_override);
      put(u"code", decision.code);
      put(u"grade_label", payload_text(record, u"grade_label"_s));
      put(u"group_type", decision.group_type);
      put_relationships();
      // Even a new row gets its room type only after approval, and the value is read from the
      // payload field "category".
      if (approved(u"room_type")) put(u"room_type", payload_text(record, u"category"_s));
      break;
    case ImportAction::Update:
      kind = ImportOperationKind::Update;
      // A field that was not approved leaves no key at all, which keeps it distinct from an
      // approved field with an empty value.
      if (approved(u"name")) put(u"name", payload_text(record, u"name"_s));
      if (approved(u"code")) put(u"code", decision.code);
      if (approved(u"grade_label")) put(u"grade_label", payload_text(record, u"grade_label"_s));
      if (approved(u"group_type")) put(u"group_type", decision.group_type);
      if (approved(u"relationships")) put_relationships();
      if (approved(u"room_type")) put(u"room_type", payload_text(record, u"category"_s));
      break;
    case ImportAction::Link: kind = ImportOperationKind::Link; break;
    case ImportAction::Skip: kind = ImportOperationKind::Skip; break;
  }
  // Sorting by key makes the result independent of the order of the put calls above. The target id
  // is passed on for every action.
  return PlannedOperation{.kind = kind,
                          .entity_kind = source_kind_text(contract.contract_id.source_kind),
                          .source_row_id = record.source_row_id,
                          .target_id = decision.target_id,
                          .values = sorted_by_key(std::move(values))};
}

// Each position indexes both the parsed records and the identities without a range check, so it
// must be below the size of both. Output follows the order of the positions, and a repeated
// position repeats its row.
StagedImport stage_master_data_rows(const MasterDataParseResult& parse_result,
                                    const std::vector<IdentityResolution>& identities_by_record,
                                    const std::vector<std::size_t>& positions,
                                    const std::vector<PlannedOperation>& operations, const ImportLimits& limits) {
  WorkbookDescriptor narrowed = parse_result.descriptor;
  std::vector<SheetDescriptor> sheets;
  // Each sheet is taken by value because its header candidates are replaced below. Sheets with
  // another name are dropped, and of the remaining candidates just those at the parsed header row
  // stay.
  for (SheetDescriptor sheet : narrowed.sheets) {
    if (sheet.name != parse_result.sheet_name) continue;
    std::vector<HeaderCandidate> chosen;
    for (const HeaderCandidate& candidate : sheet.header_candidates) {
      if (candidate.row_index == parse_result.header_row) chosen.push_back(candidate);
    }
    sheet.header_candidates = std::move(chosen);
    sheets.push_back(std::move(sheet));
  }
  narrowed.sheets = std::move(sheets);
  std::vector<ParsedRecord> records;
  std::vector<IdentityResolution> identities;
  records.reserve(positions.size());
  identities.reserve(positions.size());
  for (const std::size_t position : positions) {
    records.push_back(parse_result.records[position]);
    identities.push_back(identities_by_record[position]);
  }
  // The one required section is the parsed sheet's own name, matching the filter above.
  return stage_import(parse_result.contract.contract_id, narrowed, std::move(records), std::move(identities), operations,
                      {.allowed_extensions = {u".xlsx"_s}, .required_logical_sections = {parse_result.sheet_name}},
                      parse_result.contract.privacy_classes, limits);
}

}  // namespace zorvek
