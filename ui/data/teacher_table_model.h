#pragma once

#include "application/editing/weekly_loads.h"
#include "domain/records/resources.h"
#include "editing_session/hungarian_sort_proxy.h"
#include "editing_session/titled_columns_model.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// The teachers list: name, specialty, placed and weekly load, status, actions.
class TeacherTableModel : public TitledColumnsModel {
  Q_OBJECT

 public:
  static const QStringList COLUMNS;
  static constexpr int LOAD_COLUMN = 2;
  static constexpr int STATUS_COLUMN = 3;
  static constexpr int ACTION_COLUMN = 4;
  static constexpr int TeacherIdRole = Qt::UserRole + 1;
  static constexpr int SortRole = Qt::UserRole + 2;

  explicit TeacherTableModel(QObject* parent = nullptr) : TitledColumnsModel(COLUMNS, parent) {}

  void set_teachers(const std::vector<Teacher>& values, const std::map<QString, TeacherLoad>& loads = {});
  std::optional<Teacher> teacher_at(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  std::vector<Teacher> items;
  std::map<QString, TeacherLoad> loads;

 private:
  std::optional<TeacherLoad> load_of(const QString& teacher_id) const;
};

// Search over name and specialty (case-folded substring) and an optional status criterion.
class TeacherFilterProxyModel : public HungarianSortProxy {
  Q_OBJECT

 public:
  explicit TeacherFilterProxyModel(QObject* parent = nullptr);

  void set_query(const QString& text);
  void set_status(const QString& value);  // "all", "active" or "inactive"

  QString query;
  QString status = QStringLiteral("all");

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
