/*
 * Turns the project's rules into a flat table whose texts, counts and setup advice are worked out
 * in refresh() and then served from memory. The model is empty until the first refresh(), and
 * later changes to the project or the check results show only after another one. The proxy at the
 * end reads the cached rules directly for its choice filters and leaves the text search to its
 * base class.
 */
#include "ui/rules/rules_model.h"

#include "application/checks/check_service.h"
#include "application/checks/room_minimums.h"
#include "application/editing/rule_descriptions.h"
#include "application/editing/rule_service.h"
#include "domain/rule_catalog.h"

namespace zorvek {

namespace {

// The names of a rule's targets that still exist, kinds in field order.
QStringList target_names(const ProjectAggregate& project, const RuleTargets& targets) {
  QStringList names;
  const auto add = [&](const QStringList& ids, const auto& records) {
    for (const QString& id : ids) {
      // A target id without a record is skipped, so the count taken from this list covers only
      // targets that still exist.
      if (const auto* record = records.find(id)) names << record->name;
    }
  };
  add(targets.teachers, project.teachers);
  add(targets.classes, project.classes);
  add(targets.groups, project.groups);
  add(targets.subjects, project.subjects);
  add(targets.rooms, project.rooms);
  add(targets.schedule_profiles, project.schedule_profiles);
  return names;
}

}  // namespace

// data() and the texts built in refresh() address these columns by position: 2 and 3 have
// tooltips, 3 and 6 sort by number and 5 carries the active flag. Moving a column means changing
// all of these together.
const QStringList RulesModel::COLUMNS = {
    QStringLiteral("Név"),    QStringLiteral("Típus"),  QStringLiteral("Leírás"),
    QStringLiteral("Érintettek"), QStringLiteral("Szint"), QStringLiteral("Állapot"),
    QStringLiteral("Aktuális sértések"), QStringLiteral("Módosítva"), QString()};

RulesModel::RulesModel(RuleService& service, const CheckService* checks, QObject* parent)
    : QAbstractTableModel(parent), service_(service), checks_(checks) {}

QString RulesModel::type_text(const TimetableRule& rule) {
  if (is_weekly_room_minimum_rule(rule)) return QStringLiteral("Heti teremminimum");
  return rule_type_label(rule.rule_type);
}

// Rows may shift or vanish in the reset, so a row number or a reference from rules() or advice()
// must not be kept across it; row_of() finds a rule again by its id.
void RulesModel::refresh() {
  beginResetModel();
  rules_.clear();
  texts_.clear();
  target_counts_.clear();
  advice_.clear();
  violations_.clear();
  const ProjectAggregate& project = service_.projects().project();
  // One compiled graph serves the advice of every rule of this refresh.
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project);
  for (const TimetableRule& rule : service_.rules()) {
    if (rule.rule_type == u"student_conflict_groups_not_same_time") continue;
    const QList<SetupAdvice> advice = relationship_setup_advice(project, rule, graph);
    // Each piece of advice counts as one violation, even when there is no check service.
    int violations = static_cast<int>(advice.size());
    if (checks_ != nullptr) {
      for (const CheckIssue& issue : checks_->last_issues()) {
        if (issue.rule_id != rule.id || issue.suppressed) continue;
        // The advice already stands for this kind of issue, so counting both would double it. With
        // 2 pieces of advice, one such issue and one unsuppressed issue of another type for the
        // same rule, the total is 2 + 1 = 3.
        if (!advice.isEmpty() && issue.check_type == u"parallel_groups_same_time") continue;
        ++violations;
      }
    }
    const QStringList names = target_names(project, rule.targets);
    // The five lists grow together, so one row number fits them all; a rule skipped above adds to
    // none of them.
    rules_.push_back(rule);
    advice_.push_back(advice);
    violations_.push_back(violations);
    target_counts_.push_back(static_cast<int>(names.size()));
    texts_.push_back({rule.name, type_text(rule), human_description(project, rule), names.join(QStringLiteral(", ")),
                      rule.requirement_level == u"mandatory" ? QStringLiteral("Kötelező") : QStringLiteral("Ajánlott"),
                      rule.active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív"), QString::number(violations),
                      rule.updated_at.left(10), QString()});
  }
  endResetModel();
}

int RulesModel::row_of(const QString& rule_id) const {
  for (int row = 0; row < rules_.size(); ++row) {
    if (rules_.at(row).id == rule_id) return row;
  }
  return -1;
}

// A valid parent gives 0 rows, because cells of a flat table have no children.
int RulesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rules_.size()); }
int RulesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(COLUMNS.size()); }

QVariant RulesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rules_.size() || index.column() >= COLUMNS.size()) return {};
  const int row = index.row();
  const int column = index.column();
  if (role == IdRole) return rules_.at(row).id;
  if (role == Qt::UserRole && column == 5) return rules_.at(row).active;
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return texts_.at(row).at(column);
  // The description and the targets may name many groups: a shortened cell keeps them whole here.
  if (role == Qt::ToolTipRole && (column == 2 || column == 3)) return texts_.at(row).at(column);
  if (role == SortRole) {
    // The count columns sort by number, so that 10 follows 9.
    if (column == 3) return target_counts_.at(row);
    if (column == 6) return violations_.at(row);
    // Case folding keeps upper and lower case from splitting the order of the text columns.
    return texts_.at(row).at(column).toCaseFolded();
  }
  return {};
}

QVariant RulesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= COLUMNS.size()) return {};
  return COLUMNS.at(section);
}

RulesProxy::RulesProxy(QObject* parent)
    : ChoiceFilterProxy(QStringLiteral("active"), QStringLiteral("inactive"), parent) {}

// Tests the type, level and status first, then the text query. Both must pass, and without a
// RulesModel as the source no row is shown.
bool RulesProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  const auto* model = qobject_cast<const RulesModel*>(sourceModel());
  if (model == nullptr || source_row >= model->rules().size()) return false;
  const TimetableRule& rule = model->rules().at(source_row);
  if (!admits(rule.rule_type, rule.requirement_level, rule.active)) return false;
  return TextFilterProxy::filterAcceptsRow(source_row, source_parent);
}

}  // namespace zorvek
