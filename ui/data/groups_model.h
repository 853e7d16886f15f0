#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/listed_rows_model.h"
#include "ui/data/record_list_proxy.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class MasterDataService;

// The groups list: the check box for linking groups as parallel, name, code, type, source
// classes, subject, teacher, head count, status and actions. The checked set is the page's
// multi-group selection; it survives reloads, sorting and filtering and forgets only groups
// that no longer exist. Every display and search text is computed once per reload.
class GroupsModel : public ListedRowsModel<Group> {
  Q_OBJECT

 public:
  static const QStringList COLUMNS;
  static constexpr int CHECK_COLUMN = 0;
  static constexpr int NAME_COLUMN = 1;
  static constexpr int STATUS_COLUMN = 8;
  static constexpr int ACTION_COLUMN = 9;
  static constexpr int IdRole = Qt::UserRole + 30;
  static constexpr int SortRole = Qt::UserRole + 31;

  GroupsModel(MasterDataService& service, QObject* parent = nullptr);

  void refresh();
  void clear_checked();

  // The names of the group's existing source classes in source order, ", "-joined; "—" when none.
  QString sources_text(int row) const;
  // The branches that the group's source classes are assigned to.
  const QSet<QString>& branch_ids(int row) const;
  // The case-folded texts the search looks in, each on its own.
  const QStringList& search_texts(int row) const;
  QString subject_name(int row) const;
  QString teacher_name(int row) const;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QSet<QString> checked_ids;

 signals:
  void checkedChanged();

 private:
  // What a reload derives from the project for one row.
  struct Derived {
    QString sources;
    QString subject;
    QString teacher;
    QSet<QString> branches;
    QStringList search;
  };

  MasterDataService& service_;
  std::vector<Derived> derived_;
};

// Search over name, code, type, source classes, subject and teacher (case-folded substring),
// and the source class, branch, type and status criteria (empty means all).
class GroupsProxy : public RecordListProxy {
  Q_OBJECT

 public:
  explicit GroupsProxy(QObject* parent = nullptr);

  void set_filters(const QString& text, const QString& source_class, const QString& branch, const QString& type,
                   const QString& state);

  QString class_id;
  QString branch_id;
  QString group_type;

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
