#pragma once

#include "editing_session/titled_columns_model.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class ImportMappingService;
class ProjectService;

// One saved mapping as the saved-mappings list shows it: the contract and the project-side
// target, never a source identity.
struct SavedMappingRow {
  QString mapping_id{};
  QString contract{};     // "{contract kind}/{version}"
  QString target_type{};  // "teacher", "class", "group", "subject" or "room"
  QString target_id{};
  QString target_name{};  // the target's name, or "Hiányzó cél"
  QString created_at{};
  QString last_used_at{};  // "—" when never used
  bool active = false;
  bool target_valid = false;
  friend bool operator==(const SavedMappingRow&, const SavedMappingRow&) = default;
};

// The table of the open project's saved mappings under a search and three filters. It only
// reads: changes go through the mapping service, after which the owner calls refresh().
class SavedMappingsModel : public TitledColumnsModel {
  Q_OBJECT

 public:
  static const QStringList HEADERS;
  static const QString MISSING_TARGET;
  static const QString INVALID_TARGET_STATE;

  SavedMappingsModel(ProjectService& projects, ImportMappingService& service, QObject* parent = nullptr);

  // Rebuilds the rows from the service under the current filters, inside one model reset.
  void refresh();
  // Each given value replaces its filter (an empty text included); a missing one keeps it.
  // Status is "all", "active", "inactive" or "invalid".
  void set_filters(const std::optional<QString>& query = std::nullopt,
                   const std::optional<QString>& contract = std::nullopt,
                   const std::optional<QString>& target = std::nullopt,
                   const std::optional<QString>& status = std::nullopt);

  const std::vector<SavedMappingRow>& rows() const { return rows_; }
  // The row at an index of the table, none outside it.
  const SavedMappingRow* row_at(int row) const;
  // The distinct contract texts of the whole ledger, sorted.
  QStringList contract_choices() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<SavedMappingRow> all_rows() const;
  bool passes(const SavedMappingRow& row) const;
  QString display(const SavedMappingRow& row, int column) const;

  ProjectService& projects_;
  ImportMappingService& service_;
  QString query_{};
  QString contract_filter_{};
  QString target_filter_{};
  QString status_filter_ = QStringLiteral("all");
  std::vector<SavedMappingRow> rows_{};
};

}  // namespace zorvek
