/*
 * Turns the conflict group rules into ready-made table texts and serves them to Qt views.
 * refresh() takes a snapshot: it copies the rules, indexes the lesson cards by group and renders a
 * row of strings for each rule. data() then answers from that snapshot alone, so changes to the
 * project or to the check results show up only after another refresh(). items_ and rows_ run in
 * parallel, and one row number addresses both.
 */
#include "ui/data/conflict_groups_model.h"

#include "application/checks/check_service.h"
#include "application/editing/conflict_group_service.h"
#include "application/project/project_service.h"
#include "domain/sorted_texts.h"
#include "sorting/hungarian_natural_key.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

const QString NONE = QStringLiteral("—");

}  // namespace

// The header order must match the order of the values returned by row_texts(). data() also relies
// on column 4 being the state.
const std::array<QString, ConflictGroupsModel::COLUMN_COUNT>& ConflictGroupsModel::columns() {
  static const std::array<QString, COLUMN_COUNT> headers{
      QStringLiteral("Név"),          QStringLiteral("Tagok"),
      QStringLiteral("Érintett órakártyák"), QStringLiteral("Osztályok / évfolyamok"),
      QStringLiteral("Állapot"),      QStringLiteral("Aktuális ütközések"),
      QStringLiteral("Figyelmeztetés"), QString()};
  return headers;
}

ConflictGroupsModel::ConflictGroupsModel(ConflictGroupService& service, const ProjectService& projects,
                                         const CheckService* checks, QObject* parent)
    : QAbstractTableModel(parent), service_(service), projects_(projects), checks_(checks) {
  refresh();
}

const ProjectAggregate& ConflictGroupsModel::project() const { return projects_.project(); }

// The order matters: row_texts() reads cards_by_group_, so the index has to be complete before the
// first row is rendered. The reset calls enclose all changes, so views drop their old indexes
// instead of using them on new rows.
void ConflictGroupsModel::refresh() {
  beginResetModel();
  items_ = service_.rules();
  cards_by_group_.clear();
  for (const auto& [id, card] : project().lesson_cards) {
    // Cards without a group belong to no member and are left out of the index.
    if (card.group_id && !card.group_id->isEmpty()) cards_by_group_[*card.group_id].push_back(id);
  }
  for (QStringList& ids : cards_by_group_) std::sort(ids.begin(), ids.end());
  rows_.clear();
  rows_.reserve(items_.size());
  for (const TimetableRule& group : std::as_const(items_)) rows_.push_back(row_texts(group));
  endResetModel();
}

QStringList ConflictGroupsModel::lesson_card_ids(const TimetableRule& group) const {
  QStringList ids;
  // value() returns an empty list for a member without cards and, unlike operator[], adds no
  // entry.
  for (const QString& member : group.targets.groups) ids << cards_by_group_.value(member);
  return sorted_distinct(ids);
}

int ConflictGroupsModel::collisions(const QString& rule_id, bool related) const {
  if (checks_ == nullptr) return 0;
  int count = 0;
  for (const CheckIssue& issue : checks_->last_issues()) {
    if (issue.suppressed) continue;
    // An issue that names the rule both as its own and as a related one is counted once.
    if (issue.rule_id == rule_id || (related && issue.related_rule_ids.contains(rule_id))) ++count;
  }
  return count;
}

// Renders one table row. A member whose group is gone still counts in the member and card columns,
// but adds no classes and is reported as missing.
std::array<QString, ConflictGroupsModel::COLUMN_COUNT> ConflictGroupsModel::row_texts(
    const TimetableRule& group) const {
  const ProjectAggregate& school = project();
  int cards = 0;
  int missing = 0;
  int inactive = 0;
  // Two members from the same class list it once. A set has no useful order, so the names are
  // sorted afterwards.
  QSet<QString> class_names;
  for (const QString& member : group.targets.groups) {
    cards += static_cast<int>(cards_by_group_.value(member).size());
    const Group* record = school.groups.find(member);
    if (record == nullptr) {
      ++missing;
      continue;
    }
    inactive += record->active ? 0 : 1;
    for (const QString& class_id : record->class_ids()) {
      if (const NamedEntity* school_class = school.classes.find(class_id)) class_names.insert(school_class->name);
    }
  }
  QStringList classes(class_names.begin(), class_names.end());
  std::sort(classes.begin(), classes.end(),
            [](const QString& a, const QString& b) { return hungarian_natural_key(a) < hungarian_natural_key(b); });
  // One missing and two inactive members give "1 hiányzó tag; 2 inaktív tag".
  QStringList warnings;
  if (missing > 0) warnings << QStringLiteral("%1 hiányzó tag").arg(missing);
  if (inactive > 0) warnings << QStringLiteral("%1 inaktív tag").arg(inactive);
  return {group.name,
          QString::number(group.targets.groups.size()),
          QString::number(cards),
          classes.isEmpty() ? NONE : classes.join(QStringLiteral(", ")),
          group.active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív"),
          QString::number(collisions(group.id, true)),
          warnings.isEmpty() ? NONE : warnings.join(QStringLiteral("; ")),
          QString()};
}

// Returns -1 when no rule in the current snapshot has the id.
int ConflictGroupsModel::row_of(const QString& rule_id) const {
  for (int row = 0; row < items_.size(); ++row) {
    if (items_.at(row).id == rule_id) return row;
  }
  return -1;
}

int ConflictGroupsModel::rowCount(const QModelIndex& parent) const {
  // A flat table has no children, so a valid parent gets zero rows, as Qt expects; the column
  // count does the same.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ConflictGroupsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLUMN_COUNT; }

QVariant ConflictGroupsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size() || index.column() >= COLUMN_COUNT) return {};
  if (role == IdRole) return items_.at(index.row()).id;
  // Gives the state as a bool, so callers need not compare the displayed word.
  if (role == Qt::UserRole && index.column() == 4) return items_.at(index.row()).active;
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return rows_.at(index.row()).at(index.column());
  return {};
}

QVariant ConflictGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= COLUMN_COUNT) return {};
  return columns().at(static_cast<std::size_t>(section));
}

}  // namespace zorvek
