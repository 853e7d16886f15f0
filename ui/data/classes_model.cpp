#include "ui/data/classes_model.h"

#include "application/editing/class_group_service.h"
#include "application/editing/master_data_service.h"
#include "ui/data/empty_dash.h"
#include "ui/data/weekly_load_texts.h"

#include <set>

namespace zorvek {

const QStringList ClassesModel::COLUMNS = {
    QStringLiteral("Osztály neve"),      QStringLiteral("Rövidítés"),     QStringLiteral("Évfolyam"),
    QStringLiteral("Intézményegység"),   QStringLiteral("Feladatellátási hely"), QStringLiteral("Osztályfőnök"),
    QStringLiteral("Csoportok"),         QStringLiteral("Elhelyezve / heti"),    QStringLiteral("Állapot"),
    QStringLiteral("Műveletek")};

ClassesModel::ClassesModel(MasterDataService& service, QObject* parent)
    : ListedRowsModel(COLUMNS, parent), service_(service) {}

const ProjectAggregate& ClassesModel::project() const { return service_.projects().project(); }

void ClassesModel::refresh() {
  beginResetModel();
  items = ClassGroupService(service_).classes();
  group_counts.clear();
  for (const NamedEntity& item : items) group_counts[item.id] = 0;
  for (const auto& [id, group] : project().groups) {
    for (const QString& class_id : group.class_ids()) {
      const auto found = group_counts.find(class_id);
      if (found != group_counts.end()) ++found->second;
    }
  }
  loads = class_weekly_loads(project());
  endResetModel();
}

QString ClassesModel::load_tooltip(const std::optional<TeacherLoad>& load) {
  return weekly_load_tooltip(load, QStringLiteral(" A párhuzamosan összekapcsolt csoportórák egy órának számítanak."));
}

QString ClassesModel::branch_id_of(const QString& class_id) const {
  const QString* branch_id = project().class_branch_assignments.find(class_id);
  return branch_id != nullptr ? *branch_id : QString();
}

QString ClassesModel::branch_name(const NamedEntity& item) const {
  const EducationBranch* branch = project().education_branches.find(branch_id_of(item.id));
  return branch != nullptr ? branch->name : QString();
}

QString ClassesModel::site_name(const NamedEntity& item) const {
  const Site* site = project().sites.find(item.site_id);
  return site != nullptr ? site->name : QString();
}

QString ClassesModel::teacher_name(const NamedEntity& item) const {
  if (!item.homeroom_teacher_id) return {};
  const Teacher* teacher = project().teachers.find(*item.homeroom_teacher_id);
  return teacher != nullptr ? teacher->name : QString();
}

QVariant ClassesModel::data(const QModelIndex& index, int role) const {
  const NamedEntity* item = index.isValid() ? row_at(index.row()) : nullptr;
  if (item == nullptr) return {};
  const int column = index.column();
  if (role == IdRole) return item->id;
  if (role == Qt::UserRole && column == STATUS_COLUMN) return item->active;
  const auto found_load = loads.find(item->id);
  const std::optional<TeacherLoad> load =
      found_load == loads.end() ? std::nullopt : std::optional<TeacherLoad>(found_load->second);
  const auto found_groups = group_counts.find(item->id);
  const int groups = found_groups == group_counts.end() ? 0 : found_groups->second;
  if (role == SortRole) {
    switch (column) {
      // The items are already in the Hungarian natural order of their names (ties by id).
      case 0:
      case ACTION_COLUMN: return index.row();
      case 1: return item->code.toCaseFolded();
      case 2: return item->grade_label.toCaseFolded();
      case 3: return branch_name(*item).toCaseFolded();
      case 4: return site_name(*item).toCaseFolded();
      case 5: return teacher_name(*item).toCaseFolded();
      case 6: return groups;
      case LOAD_COLUMN: return load ? load->total_half_units : 0;
      default: return item->active ? 0 : 1;
    }
  }
  const auto text = [&]() -> QString {
    switch (column) {
      case 0: return item->name;
      case 1: return item->code;
      case 2: return or_dash(item->grade_label);
      case 3: return or_dash(branch_name(*item));
      case 4: return or_dash(site_name(*item));
      case 5: return or_dash(teacher_name(*item));
      case 6: return QString::number(groups);
      case LOAD_COLUMN: return weekly_load_text(load);
      case STATUS_COLUMN: return item->active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív");
      default: return QString();
    }
  };
  if (role == Qt::DisplayRole) return text();
  if (role == Qt::ToolTipRole) {
    if (column == ACTION_COLUMN) return QStringLiteral("%1 műveleteinek megnyitása").arg(item->name);
    if (column == LOAD_COLUMN) return load_tooltip(load);
    return text();
  }
  if (role == Qt::AccessibleTextRole) {
    if (column == ACTION_COLUMN) return QStringLiteral("%1 sor műveletei").arg(item->name);
    return QStringLiteral("%1; %2; %3; %4; %5")
        .arg(item->name, item->code, or_dash(branch_name(*item)), or_dash(site_name(*item)),
             item->active ? QStringLiteral("aktív") : QStringLiteral("inaktív"));
  }
  return {};
}

ClassesProxy::ClassesProxy(QObject* parent) : RecordListProxy(ClassesModel::SortRole, true, parent) {}

void ClassesProxy::set_filters(const QString& text, const QString& branch, const QString& site, const QString& state) {
  store_search(text, state);
  branch_id = branch;
  site_id = site;
  invalidateFilter();
}

bool ClassesProxy::filterAcceptsRow(int source_row, const QModelIndex&) const {
  const auto [model, item] = this->source_row<ClassesModel>(source_row);
  if (item == nullptr) return false;
  if (!branch_id.isEmpty() && model->branch_id_of(item->id) != branch_id) return false;
  if (!site_id.isEmpty() && item->site_id != site_id) return false;
  if (!admits_status(item->active)) return false;
  return search_finds({item->name, item->code, item->grade_label, model->branch_name(*item), model->site_name(*item),
                       model->teacher_name(*item)});
}

}  // namespace zorvek
