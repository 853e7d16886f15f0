/*
 * Presents the cells of a parsed teaching-assignment import as table rows and groups those that
 * wait for the same decision. refresh reads the session's outcome, builds lookups from cell id to
 * issues, decision and position, and then lets shown_rows pick the visible cells. The setters
 * store their value and go through refresh as well. Rows are kept as positions in the session's
 * assignment list, and texts are put together from that list when a view asks, so a change in the
 * session calls for a refresh before the table is read again.
 */
#include "editing_session/teaching_assignment_rows_model.h"

#include "domain/folded_text.h"

#include <QSet>

#include <algorithm>

#include <stdexcept>

namespace zorvek {
namespace {

// Compared with the codes of both issues and decisions; it is what separates suggestions from
// required decisions throughout the model.
const QString NAME_SUGGESTION = QStringLiteral("assignment_name_suggestion");
const QString SEPARATOR = QStringLiteral(" · ");

QString target_text(const TeachingAssignmentCell& cell) {
  return cell.group_name ? cell.class_name + SEPARATOR + *cell.group_name : cell.class_name;
}

// One name when the cells agree, else "{n} {noun}".
template <typename Field>
QString common_name(const std::vector<const TeachingAssignmentCell*>& items, Field field, const QString& noun) {
  // Teachers X, X and Y give two different names and so "2 tanár"; X and X give just "X". The
  // number counts names, not cells.
  QStringList names;
  for (const TeachingAssignmentCell* item : items) {
    if (!names.contains(item->*field)) names.append(item->*field);
  }
  return names.size() == 1 ? names.front() : QStringLiteral("%1 %2").arg(QString::number(names.size()), noun);
}

}  // namespace

const QStringList TeachingAssignmentRowsModel::HEADERS{QStringLiteral("Tanár"), QStringLiteral("Tantárgy"),
                                                       QStringLiteral("Osztály / csoport"), QStringLiteral("Állapot")};

TeachingAssignmentRowsModel::TeachingAssignmentRowsModel(const TeachingAssignmentReviewSession& session, QObject* parent)
    : TitledColumnsModel(HEADERS, parent), session_(session) {
  refresh();
}

void TeachingAssignmentRowsModel::refresh() {
  // The lookups change inside the reset too, since the texts of a row depend on them as much as on
  // rows_.
  beginResetModel();
  decisions_ = session_.outcome().manual_decision_groups();
  decision_by_cell_.clear();
  index_by_cell_.clear();
  issues_by_cell_.clear();
  for (const AssignmentResolutionIssue& issue : session_.outcome().resolution().issues) issues_by_cell_[issue.source_cell_id].push_back(issue);
  const auto& cells = session_.parse_result().assignments;
  for (int index = 0; index < static_cast<int>(cells.size()); ++index) index_by_cell_.insert(cells[index].source_cell_id, index);
  for (int group = 0; group < static_cast<int>(decisions_.size()); ++group) {
    for (const QString& cell : decisions_[group].source_cell_ids) {
      // A cell with several open decisions belongs to the first one in the session's order.
      if (!decision_by_cell_.contains(cell)) decision_by_cell_.insert(cell, group);
    }
  }
  // Must come last: the selection reads the issue and decision lookups filled above.
  rows_ = shown_rows();
  endResetModel();
}

void TeachingAssignmentRowsModel::set_filter(const QString& text) {
  filter_ = text;
  refresh();
}

void TeachingAssignmentRowsModel::set_exceptions_only(bool enabled) {
  exceptions_only_ = enabled;
  refresh();
}

void TeachingAssignmentRowsModel::set_phase(const QString& phase) {
  // Checked before anything is stored, so a refused phase leaves the model as it was.
  if (phase != REQUIRED_PHASE && phase != SUGGESTIONS_PHASE) {
    throw std::logic_error("Unknown teaching-assignment review phase: " + phase.toStdString());
  }
  phase_ = phase;
  refresh();
}

QString TeachingAssignmentRowsModel::search_text(const TeachingAssignmentCell& cell,
                                                 const std::vector<AssignmentResolutionIssue>& issues) const {
  QStringList parts{cell.teacher_name, cell.subject_name, cell.class_name, cell.group_name.value_or(QString())};
  if (cell.group_name) {
    // Adds the names of the classes behind a group, so that a search for any of them finds the
    // cell even where its own class name differs.
    for (const QString& class_id : session_.group_source_class_ids_for(cell.source_cell_id)) {
      if (const NamedEntity* school_class = session_.planning_project().classes.find(class_id)) parts.append(school_class->name);
    }
  }
  const bool suggestion = std::any_of(issues.begin(), issues.end(), [](const AssignmentResolutionIssue& issue) { return issue.code == NAME_SUGGESTION; });
  parts.append(suggestion ? QStringLiteral("javaslat ellenőrzése") : QStringLiteral("döntés szükséges"));
  // Folded in the same way as the query in shown_rows; the plain substring test there relies on
  // it.
  return folded_text(parts.join(u' '));
}

std::vector<int> TeachingAssignmentRowsModel::shown_rows() const {
  const QString query = folded_text(filter_);
  QSet<int> represented;
  std::vector<int> shown;
  const auto& cells = session_.parse_result().assignments;
  for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
    const TeachingAssignmentCell& cell = cells[index];
    // Gives cells without issues a lasting empty list to refer to, so that no list is copied for
    // each cell.
    static const std::vector<AssignmentResolutionIssue> NONE;
    const auto found = issues_by_cell_.constFind(cell.source_cell_id);
    const std::vector<AssignmentResolutionIssue>& issues = found != issues_by_cell_.constEnd() ? *found : NONE;
    // In the exceptions view, cells without issues and cells the person has skipped drop out.
    if (exceptions_only_ && (issues.empty() || session_.is_skipped(cell.source_cell_id))) continue;
    if (!query.isEmpty() && !search_text(cell, issues).contains(query)) continue;
    if (exceptions_only_) {
      const auto group = decision_by_cell_.constFind(cell.source_cell_id);
      // An issue that no open decision covers has nothing to decide and gets no row here.
      if (group == decision_by_cell_.constEnd()) continue;
      const TeachingAssignmentDecisionGroup& decision = decisions_[*group];
      // A suggestion can be confirmed as it stands only with exactly one proposed target. A name
      // suggestion with two targets therefore appears in the required phase instead.
      const bool suggestion = decision.code == NAME_SUGGESTION &&
                              std::any_of(issues.begin(), issues.end(), [](const AssignmentResolutionIssue& issue) {
                                return issue.code == NAME_SUGGESTION && issue.suggested_target_ids.size() == 1;
                              });
      if (suggestion != (phase_ == SUGGESTIONS_PHASE)) continue;
      // One row stands for the whole decision. The group is marked only after the search and phase
      // tests passed, so if its first cell does not match the search, a later matching cell can
      // still represent it.
      if (represented.contains(*group)) continue;
      represented.insert(*group);
    }
    shown.push_back(index);
  }
  return shown;
}

// Translates a visible row into a position in the session's full list; the two differ as soon as a
// filter is on. A row outside the table throws.
const TeachingAssignmentCell& TeachingAssignmentRowsModel::assignment_at(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) throw std::out_of_range("teaching-assignment row out of range");
  return session_.parse_result().assignments.at(static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)]));
}

// No value means that the cell has no open decision, which the state column shows as "Kész".
std::optional<TeachingAssignmentDecisionGroup> TeachingAssignmentRowsModel::decision_at(int row) const {
  const auto group = decision_by_cell_.constFind(assignment_at(row).source_cell_id);
  if (group == decision_by_cell_.constEnd()) return std::nullopt;
  return decisions_[*group];
}

// The cells that a row speaks for: those of its decision, or just its own cell when there is none
// or none of the ids is found. The result is never empty. The pointers lead into the session's
// parse result and are meant for immediate use.
std::vector<const TeachingAssignmentCell*> TeachingAssignmentRowsModel::grouped_items(int row) const {
  const TeachingAssignmentCell& own = assignment_at(row);
  const std::optional<TeachingAssignmentDecisionGroup> decision = decision_at(row);
  if (!decision) return {&own};
  const auto& cells = session_.parse_result().assignments;
  std::vector<int> indices;
  for (const QString& id : decision->source_cell_ids) {
    const auto found = index_by_cell_.constFind(id);
    if (found != index_by_cell_.constEnd()) indices.push_back(*found);
  }
  // Puts the cells in the order of the source, whatever order the decision lists them in.
  std::sort(indices.begin(), indices.end());
  std::vector<const TeachingAssignmentCell*> items;
  for (int index : indices) items.push_back(&cells[static_cast<std::size_t>(index)]);
  return items.empty() ? std::vector<const TeachingAssignmentCell*>{&own} : items;
}

int TeachingAssignmentRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QString TeachingAssignmentRowsModel::display_text(int row, int column) const {
  // Teacher and subject summarise all cells of the decision, whereas the target column shows the
  // row's own cell only.
  const std::vector<const TeachingAssignmentCell*> items = grouped_items(row);
  switch (column) {
    case 0:
      return common_name(items, &TeachingAssignmentCell::teacher_name, QStringLiteral("tanár"));
    case 1:
      return common_name(items, &TeachingAssignmentCell::subject_name, QStringLiteral("tantárgy"));
    case 2:
      return target_text(assignment_at(row));
    default:
      break;
  }
  const std::optional<TeachingAssignmentDecisionGroup> decision = decision_at(row);
  if (!decision) return QStringLiteral("Kész");
  // The suggestion code is tested before the entity type, so a suggested group name counts as a
  // suggestion, not as a link to clarify.
  QString status = decision->code == NAME_SUGGESTION                       ? QStringLiteral("Javaslat jóváhagyásra vár")
                   : decision->entity_type == AssignmentEntityType::Group ? QStringLiteral("Egy kapcsolat pontosítandó")
                                                                          : QStringLiteral("Kézi döntés szükséges");
  // A decision over three cells ends in " · 3 tétel"; a single cell gets no count.
  if (decision->source_cell_ids.size() > 1) status += SEPARATOR + QStringLiteral("%1 tétel").arg(decision->source_cell_ids.size());
  return status;
}

QString TeachingAssignmentRowsModel::detail_text(int row, int column) const {
  const std::vector<const TeachingAssignmentCell*> items = grouped_items(row);
  // The cell's own text comes first, then the number of cells concerned, then a line for each,
  // which spells out what a summary such as "2 tanár" hides.
  QStringList lines{display_text(row, column), QStringLiteral("%1 órakártyát érint").arg(items.size())};
  for (const TeachingAssignmentCell* item : items) lines.append(item->teacher_name + SEPARATOR + item->subject_name + SEPARATOR + target_text(*item));
  return lines.join(u'\n');
}

QVariant TeachingAssignmentRowsModel::data(const QModelIndex& index, int role) const {
  // Answers an index beyond the table with an empty value, where assignment_at would throw.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) || index.column() >= HEADERS.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return display_text(index.row(), index.column());
    case Qt::UserRole:
      // The cell id identifies the entry independently of the row number, which shifts with each
      // filter.
      return assignment_at(index.row()).source_cell_id;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
      return detail_text(index.row(), index.column());
    default:
      return {};
  }
}

}  // namespace zorvek
