/*
 * Presents saved import mappings as a read-only table with filters. A refresh fetches the mappings
 * from the service, looks up target names in the open project, filters, sorts and then swaps the
 * result into rows_, from which the view is served. Changes in the service or the project
 * therefore show up only after another refresh, which the constructor and set_filters also
 * trigger.
 */
#include "editing_session/saved_mappings_model.h"

#include "application/project/project_service.h"
#include "domain/text_rules.h"
#include "importing/mapping/import_mapping_service.h"

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

// The target's name in the open project, or none when its type or the entity is unknown.
std::optional<QString> target_name(const ProjectAggregate& project, const QString& type, const QString& id) {
  // Generic because the collections hold different entity types; it needs just a find that yields
  // a pointer and a name member.
  const auto name_in = [&](const auto& collection) -> std::optional<QString> {
    if (const auto* found = collection.find(id)) return found->name;
    return std::nullopt;
  };
  if (type == u"teacher") return name_in(project.teachers);
  if (type == u"class") return name_in(project.classes);
  if (type == u"group") return name_in(project.groups);
  if (type == u"subject") return name_in(project.subjects);
  if (type == u"room") return name_in(project.rooms);
  return std::nullopt;
}

}  // namespace

const QStringList SavedMappingsModel::HEADERS{u"Forrástípus"_s, u"Céltípus"_s,           u"Cél"_s,
                                              u"Létrehozva"_s,  u"Utoljára használva"_s, u"Állapot"_s};
// This text stands in for the name in the row itself, so the search and the sort treat it like a
// real name.
const QString SavedMappingsModel::MISSING_TARGET = u"Hiányzó cél"_s;
const QString SavedMappingsModel::INVALID_TARGET_STATE = u"Érvénytelen cél"_s;

SavedMappingsModel::SavedMappingsModel(ProjectService& projects, ImportMappingService& service, QObject* parent)
    : TitledColumnsModel(HEADERS, parent), projects_(projects), service_(service) {
  refresh();
}

// Builds unfiltered rows afresh on each call. The target name and target_valid come from separate
// sources, the project and the summary, so neither implies the other. A last-used time that is
// absent or empty becomes a dash.
std::vector<SavedMappingRow> SavedMappingsModel::all_rows() const {
  const ProjectAggregate& project = projects_.project();
  std::vector<SavedMappingRow> rows;
  for (const ImportMappingSummary& summary : service_.list_mappings(true)) {
    rows.push_back(SavedMappingRow{
        .mapping_id = summary.id,
        .contract = summary.source_contract_kind + u'/' + QString::number(summary.source_contract_version),
        .target_type = summary.target_entity_type,
        .target_id = summary.target_entity_id,
        .target_name = target_name(project, summary.target_entity_type, summary.target_entity_id).value_or(MISSING_TARGET),
        .created_at = summary.created_at,
        .last_used_at = summary.last_used_at.value_or(QString()).isEmpty() ? u"—"_s : *summary.last_used_at,
        .active = summary.active,
        .target_valid = summary.target_valid,
    });
  }
  return rows;
}

// Conditions combine with AND, and an empty filter lets all rows through, as does an unknown
// status. "active" looks at the flag alone, so it can include rows whose state column reads
// INVALID_TARGET_STATE.
bool SavedMappingsModel::passes(const SavedMappingRow& row) const {
  if (!query_.isEmpty() && !case_folded(row.target_name).contains(case_folded(query_))) return false;
  if (!contract_filter_.isEmpty() && row.contract != contract_filter_) return false;
  if (!target_filter_.isEmpty() && row.target_type != target_filter_) return false;
  if (status_filter_ == u"active") return row.active;
  if (status_filter_ == u"inactive") return !row.active;
  if (status_filter_ == u"invalid") return !row.target_valid;
  return true;
}

void SavedMappingsModel::refresh() {
  std::vector<SavedMappingRow> rows;
  for (SavedMappingRow& row : all_rows()) {
    if (passes(row)) rows.push_back(std::move(row));
  }
  // The mapping id comes last to give rows with equal contract, type and name a fixed order, since
  // std::sort does not preserve the order of equal elements.
  const auto order = [](const SavedMappingRow& row) {
    return std::make_tuple(case_folded(row.contract), row.target_type, case_folded(row.target_name), row.mapping_id);
  };
  std::sort(rows.begin(), rows.end(),
            [&](const SavedMappingRow& left, const SavedMappingRow& right) { return order(left) < order(right); });
  // The new rows are complete before the reset starts, so the change of rows_ is all that happens
  // between the two calls views rely on. Pointers from row_at are invalid afterwards.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// No value leaves a filter as it is, while an empty string clears it: passing just an empty
// contract shows all contracts and keeps the search text.
void SavedMappingsModel::set_filters(const std::optional<QString>& query, const std::optional<QString>& contract,
                                     const std::optional<QString>& target, const std::optional<QString>& status) {
  if (query) query_ = *query;
  if (contract) contract_filter_ = *contract;
  if (target) target_filter_ = *target;
  if (status) status_filter_ = *status;
  refresh();
}

// Null for a row out of range. Do not keep the pointer past the next refresh.
const SavedMappingRow* SavedMappingsModel::row_at(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(row)];
}

// Uses the unfiltered rows, so choosing one contract does not remove the others from the choices.
QStringList SavedMappingsModel::contract_choices() const {
  QStringList contracts;
  for (const SavedMappingRow& row : all_rows()) contracts.append(row.contract);
  contracts.removeDuplicates();
  std::sort(contracts.begin(), contracts.end());
  return contracts;
}

// A valid parent is a cell, and cells of a flat table have no children.
int SavedMappingsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// The column numbers follow the order of HEADERS; change both together.
QString SavedMappingsModel::display(const SavedMappingRow& row, int column) const {
  switch (column) {
    case 0:
      return row.contract;
    case 1:
      return row.target_type;
    case 2:
      return row.target_name;
    case 3:
      return row.created_at;
    case 4:
      return row.last_used_at;
    case 5:
      // An invalid target hides the active flag.
      if (!row.target_valid) return INVALID_TARGET_STATE;
      return row.active ? u"Aktív"_s : u"Inaktív"_s;
    default:
      return {};
  }
}

QVariant SavedMappingsModel::data(const QModelIndex& index, int role) const {
  const SavedMappingRow* row = index.isValid() ? row_at(index.row()) : nullptr;
  if (row == nullptr || index.column() < 0 || index.column() >= HEADERS.size()) return {};
  // The mapping id is available from any column, so a selection can be resolved whichever cell it
  // is in.
  if (role == Qt::UserRole) return row->mapping_id;
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
    return display(*row, index.column());
  }
  return {};
}

}  // namespace zorvek
