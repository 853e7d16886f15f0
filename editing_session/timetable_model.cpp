/*
 * Answers the grid view's questions about each cell by joining three sources at call time: the
 * rows cached in rows_, the session's projection of cards, and the marks kept in this model
 * (active card, suggested target, issue highlights, swap candidates, batch overlay). The session's
 * events drive the updates: a reset rebuilds rows_, a placement change signals the cells touched,
 * and a preview change signals the whole grid. Setters store a mark first and then emit
 * dataChanged with the roles that depend on it, since views read back through data(). Drops are
 * checked here and then handed to move_dropped_lesson.
 */
#include "editing_session/timetable_model.h"

#include "application/timetable/profile_grid.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/lesson_drops.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <QMimeData>

#include <algorithm>

namespace zorvek {
namespace {

// The roles to read again when a card changes cells. Row facts such as BreakRole and SlotTypeRole
// are absent because they come from rows_, which only a reset replaces.
const QList<int> PLACEMENT_ROLES{TimetableModel::LessonsRole, TimetableModel::ContinuationLessonIdsRole,
                                 TimetableModel::ActiveLessonIdRole, Qt::ToolTipRole, Qt::AccessibleTextRole};
// Both availability roles are listed because data() answers them from the same cached status. The
// tooltip and the accessible text quote that status too.
const QList<int> PREVIEW_ROLES{TimetableModel::AvailabilityRole, TimetableModel::CachedAvailabilityRole,
                               Qt::ToolTipRole, Qt::AccessibleTextRole};
// Both texts mention the overlay, so they have to be announced along with the two overlay roles.
const QList<int> BATCH_ROLES{TimetableModel::BatchPreviewLessonsRole,
                             TimetableModel::BatchPreviewSelectedLessonIdRole, Qt::ToolTipRole,
                             Qt::AccessibleTextRole};

// The caller picks the separator: tooltips use a middle dot, while the accessible text uses a
// comma.
QString subject_and_group(const LessonDisplay& display, const QString& separator) {
  return display.subject + separator + display.group;
}

// The prefix of a cell's tooltip for each drag-preview status that carries its message.
QString status_tooltip_prefix(const QString& status) {
  if (status == u"blocked") return QStringLiteral("Nem helyezhető ide. ");
  if (status == u"warning") return QStringLiteral("Elhelyezhető, de ajánlás érinti. ");
  if (status == u"neutral") return QStringLiteral("Elhelyezés előtt A vagy B hetet kell választani. ");
  if (status == u"linked") return QStringLiteral("Kapcsolt elhelyezés. ");
  // A swap target is occupied: telling the person that the card simply fits there would be
  // wrong, so the tooltip says that another lesson is in the way.
  if (status == u"swap") return QStringLiteral("Másik óra van ebben a cellában. ");
  // An empty prefix tells tooltip() to use its general "fits here" sentence, which is how
  // "allowed" is worded.
  return {};
}

QString status_phrase(const QString& status) {
  if (status == u"blocked") return QStringLiteral("nem helyezhető ide");
  if (status == u"warning") return QStringLiteral("ajánlás érinti");
  if (status == u"allowed") return QStringLiteral("elhelyezhető ide");
  if (status == u"neutral") return QStringLiteral("A vagy B hét kiválasztásával elhelyezhető");
  if (status == u"linked") return QStringLiteral("kapcsolt egységként helyezhető el");
  return status;
}

// An empty id list gives false, so an empty cell never counts as a swap partner.
bool any_in(const QStringList& ids, const QSet<QString>& set) {
  for (const QString& id : ids) {
    if (set.contains(id)) return true;
  }
  return false;
}

}  // namespace

TimetableModel::TimetableModel(GridModelSession session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
  // When the viewed profile yields no rows, the model starts with zero rows instead of failing.
  // rows_ is filled before the events are followed, so the first handler already finds a complete
  // model.
  rows_ = profile_timetable_rows(session_.commands.project(), session_.grid.view().schedule_profile_id)
              .value_or(std::vector<TimetableRow>{});
  follow_grid_events(session_.events, this, &TimetableModel::reset_from_session, &TimetableModel::refresh_placement,
                     &TimetableModel::refresh_preview);
}

// --- Shape --------------------------------------------------------------------------------

int TimetableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a table have no children, hence zero.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Counted from the project on each call rather than cached: with six teaching days on the viewed
// profile, one of them inactive, the result is 5. headerData indexes the days of ProfileGrid by
// the same section number, so the two must agree on which days are shown.
int TimetableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const ProjectAggregate& project = session_.commands.project();
  const QString& profile_id = session_.grid.view().schedule_profile_id;
  // Days that still name a profile absent from the project must not produce columns.
  if (!project.schedule_profiles.contains(profile_id)) return 0;
  int count = 0;
  for (const auto& [id, day] : project.teaching_days) {
    if (day.active && day.schedule_profile_id == profile_id) ++count;
  }
  return count;
}

QVariant TimetableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Negative sections are turned away here because the horizontal branch casts the section to an
  // unsigned index.
  if (role != Qt::DisplayRole || section < 0) return {};
  const ProjectAggregate& project = session_.commands.project();
  if (orientation == Qt::Horizontal) {
    const ProfileGrid grid(project, session_.grid.view().schedule_profile_id);
    if (section >= grid.column_count()) return {};
    return grid.days()[static_cast<std::size_t>(section)]->name;
  }
  const TimetableRow* row = row_at(section);
  if (!row) return {};
  // The line break is added before it is known whether times follow, and the loop below trims it
  // again. A label "1" with 08:00 and 08:45 gives "1", a line break and "08:00–08:45"; if either
  // time is empty, only "1" remains.
  QString text = row->label + QLatin1Char('\n');
  if (!row->start_time.isEmpty() && !row->end_time.isEmpty()) {
    text += row->start_time + QStringLiteral("–") + row->end_time;
  }
  while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\n')) text.chop(1);
  return text;
}

// Gives null outside the cached rows, so callers test the pointer instead of the range. The
// pointer refers into rows_ and must not be kept across a reset, which replaces that vector.
const TimetableRow* TimetableModel::row_at(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

// Returns a list of its own, empty for a cell without an entry. That lets data() remove ids from
// the result without touching the projection.
QStringList TimetableModel::cell_ids(const CellCards& cells, GridCell cell) const {
  const auto found = cells.find(cell);
  return found == cells.end() ? QStringList() : found->second;
}

// --- Data ---------------------------------------------------------------------------------

QVariant TimetableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TimetableRow* row = row_at(index.row());
  if (!row) return {};
  const GridCell cell{.row = index.row(), .column = index.column()};
  const GridProjection& projection = session_.grid.projection();
  switch (role) {
    case Qt::DisplayRole:
      // Only rows that take no lessons have display text. For lesson rows the cards travel through
      // LessonsRole.
      return row->accepts_lessons() ? QVariant() : QVariant(row->label.toUpper());
    case Qt::ToolTipRole: {
      const QString text = tooltip(*row, cell);
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::AccessibleTextRole:
      return accessible_text(*row, cell);
    case LessonsRole: {
      LessonDisplayList displays;
      for (const QString& id : cell_ids(projection.grid, cell)) {
        // An id without display data is skipped, so the list can be shorter than the cell's id
        // list.
        if (const LessonDisplay* display = projection.lessons.find(id)) displays.push_back(*display);
      }
      return QVariant::fromValue(displays);
    }
    case BreakRole:
      return !row->accepts_lessons();
    case HighlightedLessonIdsRole: {
      QStringList ids = cell_ids(projection.grid, cell);
      // Filtering the cell's own ids keeps them in grid order, and a highlighted id that is not in
      // this cell has no effect.
      ids.removeIf([this](const QString& id) { return !highlighted_lesson_ids_.contains(id); });
      return ids;
    }
    case ContinuationLessonIdsRole:
      return cell_ids(projection.grid_continuations, cell);
    case SlotTypeRole:
      return row->slot_type;
    case AvailabilityRole:
    case CachedAvailabilityRole: {
      // No status means an invalid QVariant, which a delegate can tell apart from a status that
      // forbids the placement.
      const std::optional<PreviewCellStatus> status = session_.previews.cached_cell_placement_preview(cell.row, cell.column);
      return status ? QVariant::fromValue(*status) : QVariant();
    }
    case ActiveLessonIdRole:
      // The id is returned just for cells that hold the active card, so a card covering several
      // grid cells is marked in each of them.
      if (active_lesson_id_ && cell_ids(projection.grid, cell).contains(*active_lesson_id_)) return *active_lesson_id_;
      return {};
    case SuggestedTargetRole:
      // Comparing an empty optional with a cell gives false, so no separate check for a missing
      // target is needed.
      return suggested_target_ == cell;
    case BatchPreviewLessonsRole: {
      LessonDisplayList displays;
      const auto found = batch_preview_grid_.find(cell);
      // A cell outside the overlay yields an empty list of the usual type, not an invalid value,
      // so readers of this role can convert it the same way in both cases.
      if (found == batch_preview_grid_.end()) return QVariant::fromValue(displays);
      for (const QString& id : found->second) {
        if (const LessonDisplay* display = projection.lessons.find(id)) displays.push_back(*display);
      }
      return QVariant::fromValue(displays);
    }
    case BatchPreviewSelectedLessonIdRole: {
      const auto found = batch_preview_grid_.find(cell);
      if (batch_preview_selected_lesson_id_ && found != batch_preview_grid_.end() &&
          found->second.contains(*batch_preview_selected_lesson_id_)) {
        return *batch_preview_selected_lesson_id_;
      }
      return {};
    }
    case SwapCandidateLessonIdsRole: {
      QStringList ids = cell_ids(projection.grid, cell);
      ids.removeIf([this](const QString& id) { return !swap_candidate_lesson_ids_.contains(id); });
      return ids;
    }
    default:
      return {};
  }
}

// Picks one subject for the text, in order of precedence: the drag-preview status, then the batch
// overlay, then the cards in the cell. During a drag an occupied cell therefore describes the drop
// and not its cards. An empty result means no tooltip.
QString TimetableModel::tooltip(const TimetableRow& /*row*/, GridCell cell) const {
  const GridProjection& projection = session_.grid.projection();
  if (const std::optional<PreviewCellStatus> status = session_.previews.cached_cell_placement_preview(cell.row, cell.column)) {
    QString text = suggested_target_ == cell ? QStringLiteral("Javasolt célcella. ") : QString();
    const QString prefix = status_tooltip_prefix(status->status);
    // The status message is left out on this path; it is shown only behind a known prefix.
    if (prefix.isEmpty()) return text + QStringLiteral("Az órakártya ide elhelyezhető.");
    return text + prefix + status->message;
  }
  const auto overlay = batch_preview_grid_.find(cell);
  if (overlay != batch_preview_grid_.end()) {
    QStringList names;
    for (const QString& id : overlay->second) {
      if (const LessonDisplay* display = projection.lessons.find(id)) names << subject_and_group(*display, QStringLiteral(" · "));
    }
    const bool selected =
        batch_preview_selected_lesson_id_ && overlay->second.contains(*batch_preview_selected_lesson_id_);
    return (selected ? QStringLiteral("A tervben kijelölt célcella. ") : QStringLiteral("Automatikus terv. ")) +
           names.join(QStringLiteral("; "));
  }
  const QStringList ids = cell_ids(projection.grid, cell);
  if (ids.isEmpty()) return {};
  QStringList details;
  for (const QString& id : ids) {
    if (const LessonDisplay* display = projection.lessons.find(id)) details << subject_and_group(*display, QStringLiteral(" · "));
  }
  const QString joined = details.join(QStringLiteral("; "));
  if (any_in(ids, swap_candidate_lesson_ids_)) {
    return QStringLiteral("Ütközésmentes cserepartner. Kattints a kártyára a csere előnézetéhez. ") + joined;
  }
  // Both values go in through one arg call, which replaces the markers in a single pass. A subject
  // containing "%2" is thus kept as plain text, which chained calls would not guarantee.
  return QStringLiteral("%1 órakártya ebben a cellában. %2").arg(QString::number(ids.size()), joined);
}

// Unlike tooltip(), this adds up everything known about the cell: first the cards or the break
// with its times, then the overlay, the suggested target, the swap partner and last the preview
// status. A setter whose mark appears here must therefore also announce Qt::AccessibleTextRole.
QString TimetableModel::accessible_text(const TimetableRow& row, GridCell cell) const {
  const GridProjection& projection = session_.grid.projection();
  const QStringList ids = cell_ids(projection.grid, cell);
  QString text;
  if (!row.accepts_lessons()) {
    text = row.label;
    if (!row.start_time.isEmpty() && !row.end_time.isEmpty()) {
      text += QStringLiteral(", %1 és %2 között").arg(row.start_time, row.end_time);
    }
  } else {
    const QStringList continuing = cell_ids(projection.grid_continuations, cell);
    QStringList cards;
    for (const QString& id : ids) {
      const LessonDisplay* display = projection.lessons.find(id);
      if (!display) continue;
      QString card = QStringLiteral("%1, %2, %3, %4, %5, heti súly %6 óra")
                         .arg(display->subject, display->group, display->room, display->teacher,
                              display->week_label(), display->weekly_weight_text());
      if (active_lesson_id_ == id) card += QStringLiteral(", aktív órakártya");
      // A continuation is tested before the length so that a long card states its length only
      // where it is not a continuation. With duration_units of 2, a cell listing the id among its
      // continuations says that the lesson continues, and its other cell says that it is 2 slots
      // long.
      if (continuing.contains(id)) {
        card += QStringLiteral(", több idősávos óra folytatása");
      } else if (display->duration_units > 1) {
        card += QStringLiteral(", %1 idősáv hosszú").arg(display->duration_units);
      }
      cards << card;
    }
    // This checks the built card texts, not the ids, so a cell whose ids all lack display data
    // reads as empty.
    text = cards.isEmpty() ? QStringLiteral("Üres órarendi cella") : cards.join(QStringLiteral("; "));
  }
  const auto overlay = batch_preview_grid_.find(cell);
  if (overlay != batch_preview_grid_.end()) {
    QStringList names;
    for (const QString& id : overlay->second) {
      if (const LessonDisplay* display = projection.lessons.find(id)) names << subject_and_group(*display, QStringLiteral(", "));
    }
    text += QStringLiteral("; automatikus terv: ") + names.join(QStringLiteral(", "));
    if (batch_preview_selected_lesson_id_ && overlay->second.contains(*batch_preview_selected_lesson_id_)) {
      text += QStringLiteral("; a tervben kijelölt célcella");
    }
  }
  if (suggested_target_ == cell) text += QStringLiteral("; javasolt célcella");
  if (any_in(ids, swap_candidate_lesson_ids_)) text += QStringLiteral("; ütközésmentes cserepartner");
  if (const std::optional<PreviewCellStatus> status = session_.previews.cached_cell_placement_preview(cell.row, cell.column)) {
    text += QStringLiteral("; ") + status_phrase(status->status);
    if (!status->message.isEmpty()) text += QStringLiteral(": ") + status->message;
  }
  return text;
}

// --- Drag and drop ------------------------------------------------------------------------

Qt::ItemFlags TimetableModel::flags(const QModelIndex& index) const {
  // The space outside the rows takes drops; Qt allows the root no other flag.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TimetableRow* row = row_at(index.row());
  // Break rows stay selectable but neither take drops nor start drags.
  if (!row || !row->accepts_lessons()) return result;
  result |= Qt::ItemIsDropEnabled;
  const GridProjection& projection = session_.grid.projection();
  // One unlocked card is enough to make the cell draggable, even if locked cards share it. Which
  // card travels is decided later, in mimeData().
  for (const QString& id : cell_ids(projection.grid, GridCell{.row = index.row(), .column = index.column()})) {
    const LessonDisplay* display = projection.lessons.find(id);
    if (display && !display->is_locked) return result | Qt::ItemIsDragEnabled;
  }
  return result;
}

QStringList TimetableModel::mimeTypes() const { return {MIME_TYPE}; }

// The caller takes ownership of the returned object, as Qt requires. The first index that gives a
// movable card fills it and ends the loop, so a drag carries at most one lesson even with several
// cells selected; with no movable card the object holds no lesson payload.
QMimeData* TimetableModel::mimeData(const QModelIndexList& indexes) const {
  auto* data = new QMimeData;
  for (const QModelIndex& index : indexes) {
    const std::optional<QString> id = lesson_id_for_index(index);
    if (!id || !is_movable_card(session_.commands.project(), *id)) continue;
    data->setData(MIME_TYPE, lesson_drag_payload(*id));
    break;
  }
  return data;
}

// The target is the parent index: when something is dropped on an item, Qt passes that item as
// parent and -1 for row and column. The root is refused here although flags() lets it accept
// drops.
bool TimetableModel::canDropMimeData(const QMimeData* data, Qt::DropAction /*action*/, int /*row*/,
                                     int /*column*/, const QModelIndex& parent) const {
  if (!parent.isValid()) return false;
  const TimetableRow* row = row_at(parent.row());
  if (!row || !row->accepts_lessons()) return false;
  const std::optional<QString> id = lesson_id_from_drag_data(data);
  // Movability is asked of the current project, not read from the payload, so a card that became
  // fixed after the drag began is refused.
  return id && is_movable_card(session_.commands.project(), *id);
}

bool TimetableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent) {
  // This check must come first: it proves that the parent is a lesson cell and that the payload
  // holds an id, which the dereference below relies on.
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  return move_dropped_lesson(session_.placement, session_.events, *lesson_id_from_drag_data(data),
                             GridCell{.row = parent.row(), .column = parent.column()});
}

// In a cell holding A and B in that order the answer is A, unless B is active, in which case it is
// B. mimeData() uses this choice, so the active card is the one dragged from a shared cell.
std::optional<QString> TimetableModel::lesson_id_for_index(const QModelIndex& index) const {
  if (!index.isValid()) return std::nullopt;
  const QStringList ids = cell_ids(session_.grid.projection().grid, GridCell{.row = index.row(), .column = index.column()});
  if (active_lesson_id_ && ids.contains(*active_lesson_id_)) return active_lesson_id_;
  if (ids.isEmpty()) return std::nullopt;
  return ids.front();
}

// --- Marks --------------------------------------------------------------------------------

std::vector<GridCell> TimetableModel::cells_of(const QString& lesson_id) const {
  // Uses the placement stored in the project at this moment, so the cells are those the lesson
  // occupies now.
  return session_.grid.placement_cells(lesson_id, session_.commands.project().placements.find(lesson_id));
}

bool TimetableModel::set_active_lesson(const std::optional<QString>& lesson_id) {
  // An id that the session's grid does not know is treated like no id: it clears the active card.
  const std::optional<QString> next =
      lesson_id && session_.grid.lessons().contains(*lesson_id) ? lesson_id : std::optional<QString>();
  if (next == active_lesson_id_) return true;
  // The old card's cells are collected before the id is overwritten, because afterwards nothing
  // here remembers which cells must lose the mark.
  std::vector<GridCell> cells = active_lesson_id_ ? cells_of(*active_lesson_id_) : std::vector<GridCell>{};
  active_lesson_id_ = next;
  if (next) {
    const std::vector<GridCell> more = cells_of(*next);
    cells.insert(cells.end(), more.begin(), more.end());
  }
  emit_for_cells(cells, {ActiveLessonIdRole, Qt::AccessibleTextRole});
  return true;
}

bool TimetableModel::set_suggested_target(const std::optional<GridCell>& target) {
  // A target outside the grid counts as none. With 8 rows, row 7 is the last one accepted, and row
  // 8 clears an existing target.
  const bool inside = target && target->row >= 0 && target->row < rowCount() && target->column >= 0 &&
                      target->column < columnCount();
  const std::optional<GridCell> next = inside ? target : std::nullopt;
  if (next == suggested_target_) return true;
  // At most two cells change: the one losing the mark and the one gaining it.
  std::vector<GridCell> cells;
  if (suggested_target_) cells.push_back(*suggested_target_);
  if (next) cells.push_back(*next);
  suggested_target_ = next;
  emit_for_cells(cells, {SuggestedTargetRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
  return true;
}

// Unknown ids may be stored, since data() only looks for ids present in a cell. The whole grid is
// signalled on each call, even if the set is the same.
void TimetableModel::set_issue_highlights(const QSet<QString>& lesson_ids) {
  highlighted_lesson_ids_ = lesson_ids;
  emit_for_grid({HighlightedLessonIdsRole});
}

void TimetableModel::set_swap_candidates(const QSet<QString>& lesson_ids) {
  QSet<QString> known;
  for (const QString& id : lesson_ids) {
    if (session_.grid.lessons().contains(id)) known.insert(id);
  }
  // The comparison comes after unknown ids are dropped, so a set made up only of unknown ids
  // equals an empty one and causes no repaint when no candidates were set.
  if (known == swap_candidate_lesson_ids_) return;
  swap_candidate_lesson_ids_ = std::move(known);
  emit_for_grid({SwapCandidateLessonIdsRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
}

void TimetableModel::set_batch_preview(const std::vector<BatchPlacementItem>& items,
                                       const std::optional<QString>& selected_lesson_id) {
  // Clearing first keeps cards of an earlier plan from mixing with the new one. Items that share a
  // target are appended in their given order: A and B both aimed at one cell give the list A, B
  // there.
  batch_preview_grid_.clear();
  for (const BatchPlacementItem& item : items) batch_preview_grid_[item.target].push_back(item.lesson_id);
  batch_preview_selected_lesson_id_ = selected_lesson_id;
  // The whole grid is signalled because cells used only by the previous plan have to be redrawn as
  // well.
  emit_for_grid(BATCH_ROLES);
}

void TimetableModel::clear_batch_preview() {
  // Without an overlay there is nothing to repaint, so repeated calls cost nothing.
  if (batch_preview_grid_.empty() && !batch_preview_selected_lesson_id_) return;
  batch_preview_grid_.clear();
  batch_preview_selected_lesson_id_.reset();
  emit_for_grid(BATCH_ROLES);
}

// --- Following the session ----------------------------------------------------------------

void TimetableModel::emit_for_cells(const std::vector<GridCell>& cells, const QList<int>& roles) {
  const int rows = rowCount();
  const int columns = columnCount();
  for (const GridCell& cell : cells) {
    // Cells outside the current shape are skipped, because index() would give an invalid index for
    // them and dataChanged needs valid ones.
    if (cell.row < 0 || cell.row >= rows || cell.column < 0 || cell.column >= columns) continue;
    const QModelIndex at = index(cell.row, cell.column);
    emit dataChanged(at, at, roles);
  }
}

void TimetableModel::emit_for_grid(const QList<int>& roles) {
  const int rows = rowCount();
  const int columns = columnCount();
  // An empty grid has no last cell; without this return the lower corner would be asked for at row
  // or column -1.
  if (rows == 0 || columns == 0) return;
  emit dataChanged(index(0, 0), index(rows - 1, columns - 1), roles);
}

void TimetableModel::reset_from_session() {
  // The active card survives a reset as long as its lesson is still in the session's grid.
  if (active_lesson_id_ && !session_.grid.lessons().contains(*active_lesson_id_)) active_lesson_id_.reset();
  suggested_target_.reset();
  beginResetModel();
  // The rows must be replaced between the begin and end calls, so that views drop their old
  // indexes before the row count changes. The columns follow the project directly, and the same
  // reset makes views count them again.
  rows_ = profile_timetable_rows(session_.commands.project(), session_.grid.view().schedule_profile_id)
              .value_or(std::vector<TimetableRow>{});
  endResetModel();
}

// Signals the union of the cells before and after the change; an absent placement is passed as
// null, which covers a card being placed or removed. If the old cells are rows 2 and 3 of a column
// and the new ones rows 3 and 4, rows 2, 3 and 4 are signalled once each.
void TimetableModel::refresh_placement(const QString& lesson_id, const std::optional<Placement>& old_placement,
                                       const std::optional<Placement>& new_placement) {
  std::vector<GridCell> cells = session_.grid.placement_cells(lesson_id, old_placement ? &*old_placement : nullptr);
  const std::vector<GridCell> now = session_.grid.placement_cells(lesson_id, new_placement ? &*new_placement : nullptr);
  for (const GridCell& cell : now) {
    if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
  }
  emit_for_cells(cells, PLACEMENT_ROLES);
}

void TimetableModel::refresh_preview() {
  // The suggested target and the swap candidates last only until the preview changes; whoever set
  // them has to set them again for the new one.
  suggested_target_.reset();
  swap_candidate_lesson_ids_.clear();
  emit_for_grid(PREVIEW_ROLES);
}

}  // namespace zorvek
