#pragma once

#include "application/editing/weekly_loads.h"
#include "domain/project_aggregate.h"
#include "ui/data/listed_rows_model.h"
#include "ui/data/record_list_proxy.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

class MasterDataService;

// The classes list: name, code, grade, branch, site, homeroom teacher, group count, weekly
// load, status and actions. Group counts and weekly loads are computed once per reload.
class ClassesModel : public ListedRowsModel<NamedEntity> {
  Q_OBJECT

 public:
  static const QStringList COLUMNS;
  static constexpr int LOAD_COLUMN = 7;
  static constexpr int STATUS_COLUMN = 8;
  static constexpr int ACTION_COLUMN = 9;
  static constexpr int IdRole = Qt::UserRole + 20;
  static constexpr int SortRole = Qt::UserRole + 21;

  ClassesModel(MasterDataService& service, QObject* parent = nullptr);

  void refresh();

  // The load's sentence, with a word on how parallel group lessons count.
  static QString load_tooltip(const std::optional<TeacherLoad>& load);

  // The class's education branch is its assignment, not a field of the record.
  QString branch_id_of(const QString& class_id) const;
  // The names behind a class's branch, site and homeroom teacher; empty when there is none.
  QString branch_name(const NamedEntity& item) const;
  QString site_name(const NamedEntity& item) const;
  QString teacher_name(const NamedEntity& item) const;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  std::map<QString, int> group_counts;
  std::map<QString, TeacherLoad> loads;

 private:
  const ProjectAggregate& project() const;
  MasterDataService& service_;
};

// Search over name, code, grade, branch, site and homeroom teacher (case-folded substring),
// and the branch, site and status criteria.
class ClassesProxy : public RecordListProxy {
  Q_OBJECT

 public:
  explicit ClassesProxy(QObject* parent = nullptr);

  void set_filters(const QString& text, const QString& branch, const QString& site, const QString& state);

  QString branch_id;
  QString site_id;

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
