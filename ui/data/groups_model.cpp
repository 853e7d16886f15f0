/*
 * Holds the rows behind the groups table and the filter that narrows them. refresh() reloads the
 * groups and, in the same loop, works out each row's joined names, branches and search texts, so
 * items and derived_ always match by index. data() then answers from those two lists without going
 * back to the project, which means that a change in the project shows only after another
 * refresh(). Ticks are kept as group ids, not rows, and so outlive a reload. The proxy reads the
 * same prepared branches and search texts when it decides which rows pass.
 */
#include "ui/data/groups_model.h"

#include "application/editing/class_group_service.h"
#include "application/editing/master_data_service.h"
#include "ui/data/empty_dash.h"

#include <algorithm>

namespace zorvek {

// The position is the column number: the column constants in the header and the numbered cases in
// data() rely on it, so moving an entry means changing those too.
const QStringList GroupsModel::COLUMNS = {
    QStringLiteral("Kijelölés"), QStringLiteral("Csoport neve"),    QStringLiteral("Rövidítés"),
    QStringLiteral("Típus"),     QStringLiteral("Forrásosztályok"), QStringLiteral("Tantárgy"),
    QStringLiteral("Tanár"),     QStringLiteral("Létszám"),         QStringLiteral("Állapot"),
    QStringLiteral("Műveletek")};

namespace {

const QString DASH = QStringLiteral("—");

// The getters below return references, so their out-of-range answers need objects that outlive the
// call.
const QSet<QString> NO_BRANCHES;
const QStringList NO_TEXTS;

}  // namespace

GroupsModel::GroupsModel(MasterDataService& service, QObject* parent)
    : ListedRowsModel(COLUMNS, parent), service_(service) {}

void GroupsModel::refresh() {
  const ProjectAggregate& project = service_.projects().project();
  // Both lists are replaced between the begin and end calls, because views must not ask for rows
  // while the two differ in length.
  beginResetModel();
  items = ClassGroupService(service_).groups();
  derived_.clear();
  derived_.reserve(items.size());
  // Only ticked ids that still occur among the loaded groups are collected, so a deleted group
  // leaves the selection.
  QSet<QString> surviving;
  for (const Group& group : items) {
    if (checked_ids.contains(group.id)) surviving.insert(group.id);
    Derived row;
    QStringList names;
    for (const QString& class_id : group.class_ids()) {
      // Name and branch are looked up separately: a class id without a class adds no name, yet its
      // branch assignment, if there is one, still counts for the branch filter.
      if (const NamedEntity* school_class = project.classes.find(class_id)) names.push_back(school_class->name);
      if (const QString* branch = project.class_branch_assignments.find(class_id)) row.branches.insert(*branch);
    }
    row.sources = names.isEmpty() ? DASH : names.join(QStringLiteral(", "));
    if (group.subject_id) {
      if (const NamedEntity* subject = project.subjects.find(*group.subject_id)) row.subject = subject->name;
    }
    if (group.teacher_id) {
      if (const Teacher* teacher = project.teachers.find(*group.teacher_id)) row.teacher = teacher->name;
    }
    // The raw values are used, not the dash shown for missing ones, so searching for a dash does
    // not find groups merely because they lack a subject. Keeping the texts apart stops a query
    // from matching across the end of one and the start of the next.
    for (const QString& text : {group.name, group.code, group.group_type, names.join(u' '), row.subject, row.teacher}) {
      row.search.push_back(text.toCaseFolded());
    }
    derived_.push_back(std::move(row));
  }
  checked_ids = surviving;
  endResetModel();
}

void GroupsModel::clear_checked() {
  if (checked_ids.isEmpty()) return;
  checked_ids.clear();
  // With no rows the last index would be row -1, which is invalid, so only checkedChanged is sent
  // then.
  if (!items.empty()) {
    emit dataChanged(index(0, CHECK_COLUMN), index(rowCount() - 1, CHECK_COLUMN),
                     {Qt::CheckStateRole, Qt::AccessibleTextRole});
  }
  emit checkedChanged();
}

QString GroupsModel::sources_text(int row) const {
  return row >= 0 && row < static_cast<int>(derived_.size()) ? derived_[static_cast<std::size_t>(row)].sources : DASH;
}

// The reference points into derived_ and is good only until the next refresh(); copy the set to
// keep it longer.
const QSet<QString>& GroupsModel::branch_ids(int row) const {
  return row >= 0 && row < static_cast<int>(derived_.size()) ? derived_[static_cast<std::size_t>(row)].branches
                                                             : NO_BRANCHES;
}

const QStringList& GroupsModel::search_texts(int row) const {
  return row >= 0 && row < static_cast<int>(derived_.size()) ? derived_[static_cast<std::size_t>(row)].search
                                                             : NO_TEXTS;
}

// Gives an empty string for a missing subject as well as for a bad row, unlike sources_text(),
// which gives the dash.
QString GroupsModel::subject_name(int row) const {
  return row >= 0 && row < static_cast<int>(derived_.size()) ? derived_[static_cast<std::size_t>(row)].subject : QString();
}

QString GroupsModel::teacher_name(int row) const {
  return row >= 0 && row < static_cast<int>(derived_.size()) ? derived_[static_cast<std::size_t>(row)].teacher : QString();
}

Qt::ItemFlags GroupsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags plain = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return index.column() == CHECK_COLUMN ? plain | Qt::ItemIsUserCheckable : plain;
}

QVariant GroupsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(items.size())) return {};
  const int row = index.row();
  const Group& item = items[static_cast<std::size_t>(row)];
  const Derived& derived = derived_[static_cast<std::size_t>(row)];
  const int column = index.column();
  const bool checked = checked_ids.contains(item.id);
  if (role == IdRole) return item.id;
  if (role == Qt::UserRole && column == STATUS_COLUMN) return item.active;
  if (role == Qt::CheckStateRole) {
    // An empty value keeps views from drawing a check box in the other columns.
    if (column != CHECK_COLUMN) return {};
    return checked ? Qt::Checked : Qt::Unchecked;
  }
  // With 10 rows, a ticked row 7 gets key 7 in the check column and an unticked row 2 gets 12, so
  // ticked rows sort first in ascending order.
  if (role == SortRole) {
    switch (column) {
      // The items stand in the Hungarian natural order of their names, ties by id, so the row
      // is the name's sort key; the checked groups come first, each part by name.
      case CHECK_COLUMN: return (checked ? 0 : rowCount()) + row;
      case NAME_COLUMN:
      case ACTION_COLUMN: return row;
      case 2: return item.code.toCaseFolded();
      case 3: return item.group_type.toCaseFolded();
      case 4: return derived.sources.toCaseFolded();
      case 5: return or_dash(derived.subject).toCaseFolded();
      case 6: return or_dash(derived.teacher).toCaseFolded();
      // An unknown head count sorts below a stated 0.
      case 7: return item.student_count.value_or(-1);
      default: return item.active ? 0 : 1;
    }
  }
  // Shared by the display text and the tooltip. The check and action columns have no text here;
  // their tooltips are written separately below.
  const auto text = [&]() -> QString {
    switch (column) {
      case NAME_COLUMN: return item.name;
      case 2: return item.code;
      case 3: return item.group_type;
      case 4: return derived.sources;
      case 5: return or_dash(derived.subject);
      case 6: return or_dash(derived.teacher);
      case 7: return item.student_count ? QString::number(*item.student_count) : DASH;
      case STATUS_COLUMN: return item.active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív");
      default: return QString();
    }
  };
  if (role == Qt::DisplayRole) return text();
  if (role == Qt::ToolTipRole) {
    if (column == CHECK_COLUMN) return QStringLiteral("%1 kijelölése párhuzamos összekapcsoláshoz").arg(item.name);
    if (column == ACTION_COLUMN) return QStringLiteral("%1 műveleteinek megnyitása").arg(item.name);
    return text();
  }
  if (role == Qt::AccessibleTextRole) {
    if (column == CHECK_COLUMN) {
      return checked ? QStringLiteral("%1; párhuzamos összekapcsoláshoz kijelölve").arg(item.name)
                     : QStringLiteral("%1; párhuzamos összekapcsoláshoz nincs kijelölve").arg(item.name);
    }
    if (column == ACTION_COLUMN) return QStringLiteral("%1 sor műveletei").arg(item.name);
    // Passing all values to one arg() call fills the places in a single pass, so a group name that
    // itself contains "%2" is not replaced again.
    return QStringLiteral("%1; %2; forrásosztályok: %3; %4")
        .arg(item.name, item.group_type, derived.sources,
             item.active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív"));
  }
  return {};
}

bool GroupsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != CHECK_COLUMN || role != Qt::CheckStateRole) return false;
  const Group* item = row_at(index.row());
  if (item == nullptr) return false;
  // Any state other than fully checked, including partially checked, removes the tick.
  if (value.toInt() == Qt::Checked) {
    checked_ids.insert(item->id);
  } else {
    checked_ids.remove(item->id);
  }
  emit dataChanged(index, index, {Qt::CheckStateRole, Qt::AccessibleTextRole});
  emit checkedChanged();
  return true;
}

GroupsProxy::GroupsProxy(QObject* parent) : RecordListProxy(GroupsModel::SortRole, true, parent) {}

void GroupsProxy::set_filters(const QString& text, const QString& source_class, const QString& branch,
                              const QString& type, const QString& state) {
  // All criteria are stored before the single invalidateFilter() call, so no row is judged by a
  // mix of old and new ones.
  store_search(text, state);
  class_id = source_class;
  branch_id = branch;
  group_type = type;
  invalidateFilter();
}

// All criteria must hold together, and an empty one is skipped. The branch test passes if at least
// one source class belongs to the branch.
bool GroupsProxy::filterAcceptsRow(int source_row, const QModelIndex&) const {
  // The parameter hides the inherited function of the same name, hence the explicit this.
  const auto [model, item] = this->source_row<GroupsModel>(source_row);
  if (item == nullptr) return false;
  if (!class_id.isEmpty() && !item->class_ids().contains(class_id)) return false;
  if (!branch_id.isEmpty() && !model->branch_ids(source_row).contains(branch_id)) return false;
  if (!group_type.isEmpty() && item->group_type != group_type) return false;
  if (!admits_status(item->active)) return false;
  if (query.isEmpty()) return true;
  const QStringList& texts = model->search_texts(source_row);
  // This comparison is case-sensitive and works because the prepared texts are case-folded; the
  // query must be folded in the same way.
  return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(query); });
}

}  // namespace zorvek
