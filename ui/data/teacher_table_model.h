#pragma once

#include "application/editing/weekly_loads.h"
#include "domain/records/resources.h"
#include "ui/data/listed_rows_model.h"
#include "ui/data/record_list_proxy.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// The teachers list: name, specialty, placed and weekly load, status, actions.
class TeacherTableModel : public ListedRowsModel<Teacher> {
  Q_OBJECT

 public:
  static const QStringList COLUMNS;
  static constexpr int LOAD_COLUMN = 2;
  static constexpr int STATUS_COLUMN = 3;
  static constexpr int ACTION_COLUMN = 4;
  static constexpr int TeacherIdRole = Qt::UserRole + 1;
  static constexpr int SortRole = Qt::UserRole + 2;

  explicit TeacherTableModel(QObject* parent = nullptr) : ListedRowsModel(COLUMNS, parent) {}

  void set_teachers(const std::vector<Teacher>& values, const std::map<QString, TeacherLoad>& loads = {});

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  std::map<QString, TeacherLoad> loads;

 private:
  std::optional<TeacherLoad> load_of(const QString& teacher_id) const;
};

// Search over name and specialty (case-folded substring) and an optional status criterion.
class TeacherFilterProxyModel : public RecordListProxy {
  Q_OBJECT

 public:
  explicit TeacherFilterProxyModel(QObject* parent = nullptr);

  void set_query(const QString& text);
  void set_status(const QString& value);  // "all", "active" or "inactive"

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
