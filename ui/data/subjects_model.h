#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/listed_rows_model.h"
#include "ui/data/record_list_proxy.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zorvek {

class MasterDataService;

// Who and what a subject is linked to: teachers and classes by name (a name counts once),
// groups by id, and its lesson cards and their placements.
struct SubjectUsage {
  std::set<QString> teachers;
  std::set<QString> classes;
  std::map<QString, QString> groups;
  int cards = 0;
  int placements = 0;
};

// The subjects list: name, short name, linked teachers, linked classes and groups, status and
// actions. Every summary, display text and search text is computed once per refresh.
class SubjectsModel : public ListedRowsModel<NamedEntity> {
  Q_OBJECT

 public:
  static const QStringList COLUMNS;
  static constexpr int STATUS_COLUMN = 4;
  static constexpr int ACTION_COLUMN = 5;
  static constexpr int IdRole = Qt::UserRole + 40;
  static constexpr int SortRole = Qt::UserRole + 41;

  SubjectsModel(MasterDataService& service, QObject* parent = nullptr);

  void refresh();
  SubjectUsage summary(const QString& subject_id) const;
  QString search_text(const QString& subject_id) const;
  // "—" or the names sorted by their case-folded form and joined by ", ".
  static QString name_list(const std::set<QString>& names);
  // The class list, then " · {n} csoport" when the subject has groups.
  static QString relationship_text(const SubjectUsage& usage);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  std::map<QString, SubjectUsage> summaries;
  std::map<QString, QString> search_texts;
  // Per subject the teacher list and the relationship text.
  std::map<QString, std::pair<QString, QString>> display_values;

 private:
  MasterDataService& service_;
};

// A case-folded substring search over the cached search texts and a status criterion.
class SubjectsProxy : public RecordListProxy {
  Q_OBJECT

 public:
  explicit SubjectsProxy(QObject* parent = nullptr);

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
