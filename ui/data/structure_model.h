#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/listed_rows_model.h"
#include "ui/data/record_list_proxy.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace zorvek {

class MasterDataService;

// One record of a structure list: an education branch, a site or a schedule profile.
using StructureRecord = std::variant<EducationBranch, Site, ScheduleProfile>;

// One row of a structure list: the record and the texts of its first four columns, computed
// once per refresh.
struct StructureItem {
  StructureRecord record;
  QString id;
  QString name;
  bool active = true;
  std::array<QString, 4> values;
};

// The list of one kind of structural master data ("branches", "sites" or "profiles"): name,
// short name, a summary and the relations by kind, status and the row action.
class StructureModel : public ListedRowsModel<StructureItem> {
  Q_OBJECT

 public:
  static const QStringList COLUMNS;
  static constexpr int STATUS_COLUMN = 4;
  static constexpr int ACTION_COLUMN = 5;
  static constexpr int IdRole = Qt::UserRole + 70;
  static constexpr int SortRole = Qt::UserRole + 71;

  StructureModel(MasterDataService& service, const QString& kind, QObject* parent = nullptr);

  void refresh();
  // The texts of columns 0 to 3 of a record of this list's project.
  std::array<QString, 4> row_values(const StructureRecord& record) const;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  const QString kind;

 private:
  MasterDataService& service_;
};

// Sorts by the case-folded texts and keeps the rows that the status and the query admit.
class StructureProxy : public RecordListProxy {
  Q_OBJECT

 public:
  explicit StructureProxy(QObject* parent = nullptr);

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

// "A/B hét" or "Egyhetes".
QString week_cycle_text(const QString& week_cycle_mode);
// The grade label, else the grade range "{from}–{to}" with "—" for a bound not set.
QString branch_grades_text(const EducationBranch& branch);

}  // namespace zorvek
