/*
 * Gathers what each subject is linked to and serves it as table rows, with a proxy that filters
 * them. refresh() walks the groups, lesson cards and placements once, then caches a usage summary,
 * two display texts and a search text per subject id. data() and the lookup methods read only
 * those caches and the row items, so painting and sorting never walk the project again. A change
 * in the project therefore shows up only after the next refresh(). SubjectsProxy matches its query
 * against the cached search text.
 */
#include "ui/data/subjects_model.h"

#include "application/editing/master_data_service.h"
#include "sorting/hungarian_natural_key.h"

#include <algorithm>

namespace zorvek {

// The order is a contract with the switch in data(), with STATUS_COLUMN and ACTION_COLUMN, and
// with the column numbers the page uses for widths and hiding.
const QStringList SubjectsModel::COLUMNS = {QStringLiteral("Név"),
                                            QStringLiteral("Rövid név"),
                                            QStringLiteral("Kapcsolt tanárok"),
                                            QStringLiteral("Kapcsolt osztályok / csoportok"),
                                            QStringLiteral("Állapot"),
                                            QStringLiteral("Művelet")};

SubjectsModel::SubjectsModel(MasterDataService& service, QObject* parent)
    : ListedRowsModel(COLUMNS, parent), service_(service) {}

QString SubjectsModel::name_list(const std::set<QString>& names) {
  if (names.empty()) return QStringLiteral("—");
  QStringList sorted(names.begin(), names.end());
  // The set arrives in plain string order. A stable sort keeps that order for names whose natural
  // keys are equal, so the text does not vary between refreshes.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QString& a, const QString& b) {
                     return hungarian_natural_key(a) < hungarian_natural_key(b);
                   });
  return sorted.join(QStringLiteral(", "));
}

// Two classes 9.A and 9.B with three groups give "9.A, 9.B · 3 csoport"; groups without any class
// give "— · 3 csoport".
QString SubjectsModel::relationship_text(const SubjectUsage& usage) {
  QString text = name_list(usage.classes);
  if (!usage.groups.empty()) text += QStringLiteral(" · %1 csoport").arg(usage.groups.size());
  return text;
}

void SubjectsModel::refresh() {
  const ProjectAggregate& project = service_.projects().project();
  std::map<QString, SubjectUsage> usage;
  // Every subject gets an entry first, even one nothing refers to. The find() calls below can then
  // treat a missing key as a reference to an unknown subject and skip it.
  for (const auto& [id, subject] : project.subjects) usage[id] = {};
  const auto add_teacher = [&](SubjectUsage& entry, const QString& teacher_id) {
    // A teacher id that no longer resolves is left out, and two teachers with the same name become
    // one entry, since the set holds names and not ids.
    if (const Teacher* teacher = project.teachers.find(teacher_id)) entry.teachers.insert(teacher->name);
  };
  const auto add_class = [&](SubjectUsage& entry, const QString& class_id) {
    if (const NamedEntity* school_class = project.classes.find(class_id)) entry.classes.insert(school_class->name);
  };
  for (const auto& [id, group] : project.groups) {
    if (!group.subject_id) continue;
    const auto found = usage.find(*group.subject_id);
    if (found == usage.end()) continue;
    found->second.groups[id] = group.name;
    if (group.teacher_id) add_teacher(found->second, *group.teacher_id);
    for (const QString& class_id : group.class_ids()) add_class(found->second, class_id);
  }
  // Remembers the subject of each counted card, because a placement knows only its card. The card
  // loop must finish before placements are counted.
  std::map<QString, QString> card_subjects;
  for (const auto& [id, card] : project.lesson_cards) {
    const auto found = usage.find(card.subject_id);
    if (found == usage.end()) continue;
    ++found->second.cards;
    card_subjects[id] = card.subject_id;
    for (const QString& teacher_id : card.all_teacher_ids()) add_teacher(found->second, teacher_id);
    for (const QString& class_id : card.class_ids) add_class(found->second, class_id);
    // class_id may repeat an id from class_ids; the set absorbs the duplicate.
    add_class(found->second, card.class_id);
    if (card.group_id) {
      // Keyed by id, so a group already found through its own subject link is not counted twice.
      if (const Group* group = project.groups.find(*card.group_id)) found->second.groups[group->id] = group->name;
    }
  }
  for (const auto& [card_id, placement] : project.placements) {
    const auto found = card_subjects.find(placement.lesson_card_id);
    // The indexing cannot create a stray entry here, as card_subjects holds only subjects already
    // found in usage.
    if (found != card_subjects.end()) ++usage[found->second].placements;
  }
  std::vector<NamedEntity> subjects = service_.subjects();
  std::map<QString, QString> texts;
  std::map<QString, std::pair<QString, QString>> displays;
  for (const NamedEntity& subject : subjects) {
    const SubjectUsage& entry = usage[subject.id];
    QStringList fields{subject.name, subject.code};
    fields << QStringList(entry.teachers.begin(), entry.teachers.end());
    fields << QStringList(entry.classes.begin(), entry.classes.end());
    for (const auto& [group_id, name] : entry.groups) fields << name;
    // The NUL separator keeps a query from matching across two fields.
    texts[subject.id] = fields.join(QChar(u'\0')).toCaseFolded();
    displays[subject.id] = {name_list(entry.teachers), relationship_text(entry)};
  }
  // Everything is computed into locals first. If that work throws, the model keeps its previous
  // rows and caches, and views see rows and caches change together inside one reset.
  beginResetModel();
  items = std::move(subjects);
  summaries = std::move(usage);
  search_texts = std::move(texts);
  display_values = std::move(displays);
  endResetModel();
}

// Returns a copy, so the result stays valid across a later refresh(). An unknown id yields an
// empty usage with zero counts.
SubjectUsage SubjectsModel::summary(const QString& subject_id) const {
  const auto found = summaries.find(subject_id);
  return found == summaries.end() ? SubjectUsage{} : found->second;
}

QString SubjectsModel::search_text(const QString& subject_id) const {
  const auto found = search_texts.find(subject_id);
  return found == search_texts.end() ? QString() : found->second;
}

QVariant SubjectsModel::data(const QModelIndex& index, int role) const {
  const NamedEntity* item = index.isValid() ? row_at(index.row()) : nullptr;
  if (item == nullptr) return {};
  const int column = index.column();
  if (role == IdRole) return item->id;
  // The status column also offers the raw flag under Qt::UserRole; other columns fall through to
  // an empty value for that role.
  if (role == Qt::UserRole && column == STATUS_COLUMN) return item->active;
  const auto found = display_values.find(item->id);
  const QString teachers = found == display_values.end() ? QStringLiteral("—") : found->second.first;
  const QString relations = found == display_values.end() ? QStringLiteral("—") : found->second.second;
  const QString status = item->active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív");
  const auto text = [&]() -> QString {
    switch (column) {
      case 0: return item->name;
      case 1: return item->code;
      case 2: return teachers;
      case 3: return relations;
      case STATUS_COLUMN: return status;
      default: return QString();
    }
  };
  switch (role) {
    // Active subjects sort as 0 and inactive ones as 1, so ascending order puts active first. The
    // action column has no text of its own and sorts by name.
    case SortRole:
      if (column == STATUS_COLUMN) return item->active ? 0 : 1;
      return (column == ACTION_COLUMN ? item->name : text()).toCaseFolded();
    case Qt::DisplayRole: return text();
    case Qt::ToolTipRole:
      return column == ACTION_COLUMN ? QStringLiteral("%1 műveleteinek megnyitása").arg(item->name) : text();
    case Qt::AccessibleTextRole:
      if (column == ACTION_COLUMN) return QStringLiteral("%1 sor műveletei").arg(item->name);
      // Passing all strings in one arg() call matters: they are substituted in a single pass, so a
      // name that happens to contain "%2" is not replaced in turn.
      return QStringLiteral("%1; rövid név: %2; kapcsolt tanárok: %3; kapcsolt osztályok és csoportok: %4; %5")
          .arg(item->name, item->code, teachers, relations, item->active ? QStringLiteral("aktív") : QStringLiteral("inaktív"));
    default: return {};
  }
}

SubjectsProxy::SubjectsProxy(QObject* parent) : RecordListProxy(SubjectsModel::SortRole, false, parent) {}

bool SubjectsProxy::filterAcceptsRow(int source_row, const QModelIndex&) const {
  const auto [model, item] = this->source_row<SubjectsModel>(source_row);
  if (item == nullptr) return false;
  if (!admits_status(item->active)) return false;
  // contains() is case-sensitive and the cached text is case-folded, so the query must be folded
  // as well. An empty query accepts any row that passed the status test.
  return query.isEmpty() || model->search_text(item->id).contains(query);
}

}  // namespace zorvek
