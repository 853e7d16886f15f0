/*
 * Turns a snapshot of teachers and their weekly loads into table cells, and decides which rows
 * pass the search and the status criterion. Each cell is answered from the teacher at its row,
 * joined with a load looked up by teacher id. The proxy filters on the record itself, not on the
 * displayed text, so the wording of a cell can change without affecting the search.
 */
#include "ui/data/teacher_table_model.h"

#include "ui/data/empty_dash.h"
#include "ui/data/weekly_load_texts.h"

namespace zorvek {

const QStringList TeacherTableModel::COLUMNS = {QStringLiteral("Név"), QStringLiteral("Szak / tantárgy"),
                                                QStringLiteral("Elhelyezve / heti"), QStringLiteral("Állapot"),
                                                QStringLiteral("Művelet")};

// Both collections are swapped inside one reset, so a view cannot pair new teachers with old
// loads. A reset drops the views' current index, so a selection has to be restored by id.
void TeacherTableModel::set_teachers(const std::vector<Teacher>& values, const std::map<QString, TeacherLoad>& values_loads) {
  beginResetModel();
  items = values;
  loads = values_loads;
  endResetModel();
}

// A teacher without an entry yields nullopt, not a zero load, so the load texts can tell the two
// apart; sorting counts both as 0.
std::optional<TeacherLoad> TeacherTableModel::load_of(const QString& teacher_id) const {
  const auto found = loads.find(teacher_id);
  if (found == loads.end()) return std::nullopt;
  return found->second;
}

QVariant TeacherTableModel::data(const QModelIndex& index, int role) const {
  const Teacher* teacher = index.isValid() ? row_at(index.row()) : nullptr;
  if (teacher == nullptr) return {};
  const int column = index.column();
  const std::optional<TeacherLoad> load = load_of(teacher->id);
  const QString status = teacher->active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív");
  const QString specialty = or_dash(teacher->specialty);
  if (role == TeacherIdRole) return teacher->id;
  if (role == Qt::UserRole && column == STATUS_COLUMN) return teacher->active;
  // Sort keys are raw values: 9 half units come before 10, which compared as text would be
  // reversed. Active (0) precedes inactive (1), and the action column falls back to the name.
  if (role == SortRole) {
    switch (column) {
      case 1: return teacher->specialty.toCaseFolded();
      case LOAD_COLUMN: return load ? load->total_half_units : 0;
      case STATUS_COLUMN: return teacher->active ? 0 : 1;
      default: return teacher->name.toCaseFolded();
    }
  }
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    switch (column) {
      case 0: return teacher->name;
      case 1: return specialty;
      case LOAD_COLUMN: return role == Qt::DisplayRole ? weekly_load_text(load) : weekly_load_tooltip(load);
      case STATUS_COLUMN: return status;
      default:
        if (role == Qt::ToolTipRole) return QStringLiteral("%1 műveleteinek megnyitása").arg(teacher->name);
        return QString();
    }
  }
  if (role == Qt::AccessibleTextRole) {
    if (column == ACTION_COLUMN) return QStringLiteral("%1 sor műveletei").arg(teacher->name);
    return QStringLiteral("%1; %2; %3 %4")
        .arg(teacher->name, teacher->specialty.isEmpty() ? QStringLiteral("nincs szak megadva") : teacher->specialty,
             weekly_load_tooltip(load), teacher->active ? QStringLiteral("aktív") : QStringLiteral("inaktív"));
  }
  return {};
}

TeacherFilterProxyModel::TeacherFilterProxyModel(QObject* parent)
    : RecordListProxy(TeacherTableModel::SortRole, true, parent) {}

void TeacherFilterProxyModel::set_query(const QString& text) {
  store_search(text, status);
  invalidateFilter();
}

void TeacherFilterProxyModel::set_status(const QString& value) {
  status = value;
  invalidateFilter();
}

// Both criteria must hold, and a row without a teacher is hidden.
bool TeacherFilterProxyModel::filterAcceptsRow(int source_row, const QModelIndex&) const {
  const Teacher* teacher = this->source_row<TeacherTableModel>(source_row).second;
  if (teacher == nullptr) return false;
  return admits_status(teacher->active) && search_finds({teacher->name, teacher->specialty});
}

}  // namespace zorvek
