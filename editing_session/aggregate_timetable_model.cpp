/*
 * Serves the full timetable to Qt views as a flat table and turns drops on its cells into
 * placement moves. Setters for mode, layout, grades, filter and colours end in a rebuild, which
 * arranges rows and columns and projects the cells inside one model reset. A single placement
 * takes a shorter path: refresh_placement only marks columns, and refresh_batch_columns projects
 * those again when the batch ends and announces the cells that differ. Active card, attention
 * cards and hover live in highlights_, apart from the cell contents, and are announced by role.
 * Placement verdicts come from the session's previews and are cached by card, row and column, so
 * the cache is emptied whenever the preview, a placement or the layout changes.
 */
#include "editing_session/aggregate_timetable_model.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/card_class_ids.h"
#include "domain/colour_policy.h"
#include "domain/timetable_spans.h"
#include "editing_session/full_view_colors.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/lesson_drops.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <QColor>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace zorvek {
namespace {

// The first entry doubles as the fallback for an unknown mode, both in the constructor and in
// set_mode, so the order matters.
const QStringList MODES{QStringLiteral("all_classes"), QStringLiteral("all_teachers"), QStringLiteral("all_subjects"),
                        QStringLiteral("all_rooms")};

// Announced together for a cell whose content changed in refresh_batch_columns. A view may repaint
// by role, so a role missing here can leave it showing the old value.
const QList<int> REFRESH_ROLES{Qt::DisplayRole,
                               Qt::BackgroundRole,
                               Qt::ToolTipRole,
                               Qt::AccessibleTextRole,
                               AggregateTimetableModel::LessonIdsRole,
                               AggregateTimetableModel::ActiveLessonIdRole,
                               AggregateTimetableModel::AccentRole};

// Stands in for an empty tooltip text in the accessible role, so assistive tools have something to
// read; the tooltip role itself stays empty.
const QString EMPTY_CELL = QStringLiteral("Üres órarendi cella");

// An unknown status comes back as it is and so still shows in the tooltip; an empty one gives an
// empty prefix.
QString status_prefix(const QString& status) {
  if (status == u"allowed") return QStringLiteral("✓ Szabad célhely");
  if (status == u"swap") return QStringLiteral("⇄ Csere vagy visszahelyezés");
  if (status == u"warning") return QStringLiteral("⚠ Feltételes célhely");
  if (status == u"neutral") return QStringLiteral("◐ A/B hét választandó");
  if (status == u"linked") return QStringLiteral("Kapcsolt célhely");
  if (status == u"blocked") return QStringLiteral("⛔ Tiltott célhely");
  return status;
}

// "neutral" and "linked" share a colour, so only the tooltip's wording tells them apart. An
// unknown status gets the hover colour rather than an invalid QColor.
QColor status_colour(const QString& status) {
  const FullViewColors& colours = FULL_VIEW_COLORS;
  if (status == u"allowed") return QColor(colours.success_surface);
  if (status == u"swap") return QColor(QStringLiteral("#fff0c2"));
  if (status == u"warning") return QColor(colours.warning_surface);
  if (status == u"neutral" || status == u"linked") return QColor(colours.info_surface);
  if (status == u"blocked") return QColor(colours.danger_surface);
  return QColor(colours.hover);
}

// The two leading spaces separate the mark from the text before it: code "MAT" in week A becomes
// "MAT  [A]". Any other week mode adds nothing.
QString week_mark(const LessonCard& card) {
  return card.week_mode == u"A" || card.week_mode == u"B" ? QStringLiteral("  [%1]").arg(card.week_mode) : QString();
}

}  // namespace

// An unknown mode falls back to the first of MODES. The final rebuild fills the table at once, so
// a view can attach without waiting for a session event.
AggregateTimetableModel::AggregateTimetableModel(GridModelSession session, const QString& mode, QObject* parent)
    : QAbstractTableModel(parent),
      AggregateTimetableLayout(MODES.contains(mode) ? mode : MODES.front()),
      session_(session) {
  // Each mode has its own filter, so one set for teachers is still there after a visit to the
  // rooms. No value means no filter, which differs from an empty set, where no entity was chosen.
  for (const QString& each : MODES) row_filters_.emplace(each, std::nullopt);
  follow_grid_events(session_.events, this, &AggregateTimetableModel::rebuild,
                     &AggregateTimetableModel::refresh_placement, &AggregateTimetableModel::preview_changed);
  // The second half of a placement update: refresh_placement only collects columns, and the cells
  // stay as they were until this signal arrives.
  connect(&session_.events, &SessionEvents::placementBatchFinished, this,
          &AggregateTimetableModel::refresh_batch_columns);
  rebuild();
}

// --- Settings -----------------------------------------------------------------------------

void AggregateTimetableModel::set_mode(const QString& mode) {
  // Normalised before the comparison, so an unknown mode while all_classes is showing changes
  // nothing and causes no reset.
  const QString next = MODES.contains(mode) ? mode : MODES.front();
  if (next == mode_) return;
  mode_ = next;
  // The session's preview card stays, so its colours stay until it changes.
  highlights_.active_lesson_id.reset();
  // Highlights can be cleared here without a dataChanged, because the reset in rebuild makes views
  // read everything again.
  highlights_.attention_lesson_ids.clear();
  highlights_.attention_visible = false;
  rebuild();
}

void AggregateTimetableModel::set_layout_mode(const QString& layout) {
  // Any text other than "day_class" counts as weekly.
  const QString next = layout == u"day_class" ? QStringLiteral("day_class") : QStringLiteral("weekly");
  if (next == layout_mode_) return;
  layout_mode_ = next;
  // Goes through the setter, unlike set_mode, so that dropping an active card also clears the
  // session's preview card.
  set_active_lesson(std::nullopt);
  highlights_.attention_lesson_ids.clear();
  highlights_.attention_visible = false;
  rebuild();
}

void AggregateTimetableModel::set_day_class_grades(const QStringList& grades) {
  // As a set, the choice ignores order, duplicates and empty texts: "5", "5", "" equals a plain
  // "5" and causes no rebuild if that was chosen already.
  QSet<QString> next;
  for (const QString& grade : grades) {
    if (!grade.isEmpty()) next.insert(grade);
  }
  if (next == day_class_grades_) return;
  day_class_grades_ = next;
  // In the weekly layout the choice is only remembered; the rebuild in set_layout_mode picks it up
  // when the day-class layout is switched on.
  if (layout_mode_ != u"day_class") return;
  set_active_lesson(std::nullopt);
  rebuild();
}

void AggregateTimetableModel::set_day_class_grade(const QString& grade) {
  // An empty grade means no choice, not a grade with an empty key; in the day-class layout arrange
  // then settles on the profile's first grade.
  set_day_class_grades(grade.isEmpty() ? QStringList() : QStringList{grade});
}

void AggregateTimetableModel::set_color_basis(const QString& basis) {
  const QString next = normalize_timetable_color_basis(basis);
  if (next == color_basis_) return;
  color_basis_ = next;
  // Colours are stored in the cell contents, so a repaint alone would show the old ones; the cells
  // have to be projected again.
  rebuild();
}

void AggregateTimetableModel::set_visible_entity_ids(const QStringList& entity_ids) {
  // The filter belongs to the entities the mode lists, while the day-class layout has classes as
  // columns, so the call is ignored there.
  if (layout_mode_ == u"day_class") return;
  QSet<QString> all;
  for (const Entity& entity : all_entities_) all.insert(entity.id);
  QSet<QString> chosen;
  for (const QString& id : entity_ids) {
    if (all.contains(id)) chosen.insert(id);
  }
  // Choosing everything is stored as no filter, so an entity added later is not left out. With t1,
  // t2 and t3 available, asking for t1, t3 and x9 stores {t1, t3}; asking for all three stores no
  // value.
  const std::optional<QSet<QString>> next = chosen == all ? std::nullopt : std::optional(chosen);
  if (next == row_filters_[mode_]) return;
  row_filters_[mode_] = next;
  rebuild();
}

void AggregateTimetableModel::show_all_entities() {
  // Reading the entry with [] is fine because the constructor made one for every mode. Without a
  // filter there is nothing to undo, and the reset is spared.
  if (layout_mode_ == u"day_class" || !row_filters_[mode_]) return;
  row_filters_[mode_].reset();
  rebuild();
}

// --- Projection ---------------------------------------------------------------------------

void AggregateTimetableModel::rebuild() {
  // Arranging may also settle the chosen day-class grades, so day_class_grades_ can differ after a
  // rebuild from what the setter stored.
  const ProjectAggregate& project = session_.commands.project();
  Arrangement arrangement = arrange(project, session_.grid.view().schedule_profile_id);
  beginResetModel();
  // Cells are keyed by row and column number, so the new rows and columns must be in place before
  // the cards are projected onto them.
  take(std::move(arrangement));
  cells_ = project_cells(project, session_.grid.view(), std::nullopt);
  // Cached verdicts and the hovered cell are also addressed by number. After a new arrangement the
  // same numbers can mean another entity or slot, or lie off the table.
  availability_cache_.clear();
  highlights_.hovered = {-1, -1};
  endResetModel();
}

void AggregateTimetableModel::refresh_placement(const QString& lesson_id,
                                                const std::optional<Placement>& old_placement,
                                                const std::optional<Placement>& new_placement) {
  // No columns are worked out for the day-class layout; the batch is marked so that its end runs a
  // full rebuild.
  if (layout_mode_ == u"day_class") {
    batch_columns_.require_rebuild();
    return;
  }
  const ProjectAggregate& project = session_.commands.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  const std::vector<BellPeriod> lessons =
      ordered_profile_periods(project, session_.grid.view().schedule_profile_id, true).value_or(std::vector<BellPeriod>{});
  // Both ends of a move count: the card leaves the columns of the old placement and enters those
  // of the new. One of the two is absent when a card is placed for the first time or taken off.
  for (const std::optional<Placement>& placement : {old_placement, new_placement}) {
    if (!placement) continue;
    QStringList span_slots;
    // A long card appears in every slot it covers, so a card spanning two slots marks two columns,
    // not just the one it starts in.
    if (card) {
      for (const BellPeriod& slot :
           occupied_from_ordered_lessons(lessons, placement->bell_period_id, card->duration_units)) {
        span_slots << slot.id;
      }
    }
    // When the card is no longer in the project or no span can be worked out, at least the
    // starting slot is refreshed, so a removed card's cell there is projected again.
    if (span_slots.isEmpty()) span_slots << placement->bell_period_id;
    for (const QString& slot : span_slots) {
      const auto column = column_index_.find({placement->teaching_day_id, slot});
      // A slot or day that has no column in this layout is passed over.
      if (column != column_index_.end()) batch_columns_.add(column->second);
    }
  }
  // Cleared at once rather than at the end of the batch, because a verdict can depend on where the
  // other cards lie.
  availability_cache_.clear();
}

void AggregateTimetableModel::refresh_batch_columns() {
  // No value means that a full rebuild was asked for during the batch; an empty list means that no
  // column was touched.
  const std::optional<std::vector<int>> pending = batch_columns_.take();
  if (!pending) {
    rebuild();
    return;
  }
  if (pending->empty()) return;
  const std::vector<int>& affected = *pending;
  // Holds cells of the affected columns only, so it must be merged into cells_ and never replace
  // it.
  Cells fresh = project_cells(session_.commands.project(), session_.grid.view(), affected);
  std::vector<CellKey> changed;
  for (int column : affected) {
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
      const CellKey key{row, column};
      const auto now = fresh.find(key);
      const auto before = cells_.find(key);
      const bool had = before != cells_.end();
      const bool has = now != fresh.end();
      // An empty cell has no entry in the map, so four cases arise. A card moved alone from column
      // 4 to column 9 of a row erases one key and adds another, giving two changed cells; cells
      // empty or equal on both sides send no signal.
      if (!had && !has) continue;
      if (had && has && before->second == now->second) continue;
      if (has) {
        cells_[key] = now->second;
      } else {
        cells_.erase(before);
      }
      changed.push_back(key);
    }
  }
  // Signals go out only after every affected cell is stored, since a view may read other cells
  // while it handles the first one.
  for (const CellKey& key : changed) {
    const QModelIndex at = index(key.first, key.second);
    emit dataChanged(at, at, REFRESH_ROLES);
  }
}

// --- Reading the table --------------------------------------------------------------------

QStringList AggregateTimetableModel::available_day_class_grades() const {
  // Read from the project on each call and independent of the layout, so the grades can be offered
  // while the weekly layout is showing.
  return profile_grade_keys(session_.commands.project(), session_.grid.view().schedule_profile_id);
}

std::pair<QString, QString> AggregateTimetableModel::column_header_parts(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  const Column& record = columns_[static_cast<std::size_t>(column)];
  // The label's first line serves as the day and its last as the slot or class. Splitting always
  // gives at least one part, so front and back exist even for an empty label; a one-line label
  // gives the same text for both.
  const QStringList lines = record.label.split(QLatin1Char('\n'));
  const TeachingDay* day = session_.commands.project().teaching_days.find(record.day_id);
  // The day's own name wins over the label's first line, which is the fallback for a missing day
  // or an empty name.
  const QString day_name = day && !day->name.isEmpty() ? day->name : lines.front();
  return {day_name, lines.back()};
}

// Also turns away indexes of another model, such as a proxy. The methods below index rows_ and
// columns_ without a range check of their own and rely on this one.
bool AggregateTimetableModel::is_valid_cell(const QModelIndex& index) const {
  return index.isValid() && index.model() == this && index.row() >= 0 && index.row() < rowCount() &&
         index.column() >= 0 && index.column() < columnCount();
}

QStringList AggregateTimetableModel::lesson_ids(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  const CellContent* content = cell_at(index.row(), index.column());
  return content ? content->lesson_ids : QStringList();
}

// Runs parallel to lesson_ids: the label at a position belongs to the id at the same position,
// which cell_short_labels depends on.
QStringList AggregateTimetableModel::cell_labels(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  const CellContent* content = cell_at(index.row(), index.column());
  return content ? content->labels : QStringList();
}

// Translates a cell of this table into the session's grid, where rows are slots and columns are
// days. In the weekly layout the table column alone decides: one with grid_row 4 and day_index 2
// gives row 4, column 2 for every entity row.
GridTarget AggregateTimetableModel::target_cell(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return std::nullopt;
  const Column& column = columns_[static_cast<std::size_t>(index.column())];
  if (layout_mode_ != u"day_class") return GridCell{.row = column.grid_row, .column = column.day_index};
  // Here the table row is the slot, so its id gives the grid row and the column only the day. A
  // row without an entry has no target and so takes no drop.
  const auto row = day_class_row_targets_.constFind(rows_[static_cast<std::size_t>(index.row())].id);
  if (row == day_class_row_targets_.constEnd()) return std::nullopt;
  return GridCell{.row = *row, .column = column.day_index};
}

// The entity sits on a different axis in each layout: the column's class in day-class, the row's
// entity in weekly.
QString AggregateTimetableModel::cell_entity_id(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  if (layout_mode_ == u"day_class") return columns_[static_cast<std::size_t>(index.column())].second_key;
  return rows_[static_cast<std::size_t>(index.row())].id;
}

QString AggregateTimetableModel::cell_entity_label(const QModelIndex& index) const {
  const QString id = cell_entity_id(index);
  if (id.isEmpty()) return {};
  const ProjectAggregate& project = session_.commands.project();
  // Follows entity_kind rather than the mode, so the day-class layout looks the id up among the
  // classes whatever the mode. The name is read from the project, and an id no longer there gives
  // an empty text.
  const QString kind = entity_kind();
  if (kind == u"teacher") {
    const Teacher* record = project.teachers.find(id);
    return record ? record->name : QString();
  }
  if (kind == u"room") {
    const Room* record = project.rooms.find(id);
    return record ? record->name : QString();
  }
  const NamedEntity* record = kind == u"subject" ? project.subjects.find(id) : project.classes.find(id);
  return record ? record->name : QString();
}

QString AggregateTimetableModel::cell_summary(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  const CellContent* content = cell_at(index.row(), index.column());
  return content ? content->detail_lines.join(QStringLiteral(" | ")) : QString();
}

int AggregateTimetableModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent must give 0, as Qt expects; columnCount does the
  // same.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AggregateTimetableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant AggregateTimetableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    return section < columnCount() ? QVariant(columns_[static_cast<std::size_t>(section)].label) : QVariant();
  }
  return section < rowCount() ? QVariant(rows_[static_cast<std::size_t>(section)].name) : QVariant();
}

// --- Interaction --------------------------------------------------------------------------

void AggregateTimetableModel::set_active_lesson(const std::optional<QString>& lesson_id) {
  // An id the grid does not know counts as no active card, so the stored one was known when it was
  // set.
  const std::optional<QString> next =
      lesson_id && session_.grid.lessons().contains(*lesson_id) ? lesson_id : std::optional<QString>();
  if (next == highlights_.active_lesson_id) return;
  const std::optional<QString> previous = highlights_.active_lesson_id;
  // Stored before the preview is changed, because views answering the preview's signal read the
  // active card straight away.
  highlights_.active_lesson_id = next;
  availability_cache_.clear();
  // Must be read before the preview is set, as afterwards the two are always equal. If the preview
  // already was this card, setting it brings no change to follow, and the method has to send the
  // update itself.
  const bool preview_was_this = session_.previews.preview_lesson_id() == next;
  session_.previews.set_preview_lesson(next);
  // Without a preview matrix there are no verdicts to show yet, so only the cells of the new and
  // the previous card are announced.
  if (next && !session_.previews.preview_matrix()) {
    QSet<QString> cards{*next};
    if (previous) cards.insert(*previous);
    emit_for_cards(cards, {ActiveLessonIdRole});
    return;
  }
  // Otherwise the session's previewChanged has already repainted everything.
  if (preview_was_this) emit_interaction_update();
}

void AggregateTimetableModel::set_attention_lessons(const QStringList& lesson_ids, bool visible) {
  QSet<QString> next;
  for (const QString& id : lesson_ids) {
    if (session_.commands.project().lesson_cards.contains(id)) next.insert(id);
  }
  // Visibility without cards is stored as false, so that asking to show an empty set does not
  // count as a change.
  const bool next_visible = !next.isEmpty() && visible;
  if (next == highlights_.attention_lesson_ids && next_visible == highlights_.attention_visible) return;
  // The union of old and new, taken before the old set is overwritten: going from {a, b} to {b, c}
  // announces a, b and c. Without the old ids the cells of a would keep their mark.
  const QSet<QString> touched = highlights_.attention_lesson_ids + next;
  highlights_.attention_lesson_ids = std::move(next);
  highlights_.attention_visible = next_visible;
  emit_for_cards(touched, {AttentionLessonIdsRole});
}

void AggregateTimetableModel::set_attention_visible(bool visible) {
  // Switches the mark on or off while keeping the cards, so it can be shown again without naming
  // them anew.
  const bool next = !highlights_.attention_lesson_ids.isEmpty() && visible;
  if (next == highlights_.attention_visible) return;
  highlights_.attention_visible = next;
  emit_for_cards(highlights_.attention_lesson_ids, {AttentionLessonIdsRole});
}

bool AggregateTimetableModel::set_hover_index(int row, int column) {
  // A coordinate off the table becomes -1, so all positions outside compare alike. The result
  // tells the caller whether the hover moved.
  const int next_row = row >= 0 && row < rowCount() ? row : -1;
  const int next_column = column >= 0 && column < columnCount() ? column : -1;
  const std::pair<int, int> next{next_row, next_column};
  if (next == highlights_.hovered) return false;
  const std::pair<int, int> previous = highlights_.hovered;
  highlights_.hovered = next;
  // The cell left behind needs repainting as well as the one entered; a position with a -1 in it
  // has no cell to repaint.
  for (const auto& [r, c] : {previous, next}) {
    if (r < 0 || c < 0) continue;
    const QModelIndex at = index(r, c);
    emit dataChanged(at, at, {Qt::BackgroundRole});
  }
  return true;
}

void AggregateTimetableModel::preview_changed() {
  // Emptied before the signal, since views may ask for availability while handling it and would
  // get the old card's verdicts.
  availability_cache_.clear();
  emit_interaction_update();
}

void AggregateTimetableModel::emit_interaction_update() {
  // An empty table has no last cell to form the range with, so nothing is announced.
  if (rowCount() == 0 || columnCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                   {ActiveLessonIdRole, AvailabilityRole, Qt::BackgroundRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
}

void AggregateTimetableModel::emit_for_cards(const QSet<QString>& lesson_ids, const QList<int>& roles) {
  if (lesson_ids.isEmpty()) return;
  // Goes through all cells without stopping at the first hit, because a card can stand in several:
  // one per slot it covers and per entity it belongs to. A card that is in no cell sends nothing.
  for (const auto& [key, content] : cells_) {
    const bool holds = std::any_of(content.lesson_ids.begin(), content.lesson_ids.end(),
                                   [&lesson_ids](const QString& id) { return lesson_ids.contains(id); });
    if (!holds) continue;
    const QModelIndex at = index(key.first, key.second);
    emit dataChanged(at, at, roles);
  }
}

// --- Labels and belonging -----------------------------------------------------------------

QStringList AggregateTimetableModel::cell_short_labels(const QModelIndex& index) const {
  QStringList labels = cell_labels(index);
  // Only cells that name the subject are shortened; in the weekly teacher, subject and room views
  // the full labels stay.
  if (mode_ != u"all_classes" && layout_mode_ != u"day_class") return labels;
  const ProjectAggregate& project = session_.commands.project();
  const QStringList ids = lesson_ids(index);
  for (qsizetype position = 0; position < labels.size() && position < ids.size(); ++position) {
    const LessonCard* card = project.lesson_cards.find(ids[position]);
    // A title set on the card itself wins over the subject code, and its label is left alone, as
    // it is when the subject has no code.
    if (!card || !card->title_override.isEmpty()) continue;
    const NamedEntity* subject = project.subjects.find(card->subject_id);
    if (!subject || subject->code.trimmed().isEmpty()) continue;
    labels[position] = subject->code.trimmed() + week_mark(*card);
  }
  return labels;
}

QString AggregateTimetableModel::compact_lesson_label(const QString& lesson_id) const {
  const QString fallback = QStringLiteral("Ó");
  const ProjectAggregate& project = session_.commands.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (!card) return fallback;
  const NamedEntity* subject = project.subjects.find(card->subject_id);
  const QString subject_code = subject ? subject->code : QString();
  QStringList candidates;
  // The first candidate that is not blank wins. The class view prefers the subject, since its rows
  // already name the class; other modes prefer the card's classes.
  if (mode_ == u"all_classes") {
    candidates = {subject_code, subject ? subject->name : QString(), card->title_override};
  } else {
    QStringList codes;
    QStringList names;
    for (const QString& id : card_and_group_class_ids(project, *card)) {
      const NamedEntity* school_class = project.classes.find(id);
      if (!school_class) continue;
      if (!school_class->code.trimmed().isEmpty()) codes << school_class->code;
      names << school_class->name;
    }
    candidates = {codes.join(QLatin1Char('+')), names.join(QLatin1Char('+')), subject_code};
  }
  QString chosen;
  for (const QString& candidate : candidates) {
    if (!candidate.trimmed().isEmpty()) {
      chosen = candidate.trimmed();
      break;
    }
  }
  // Only letters, digits, "+" and "-" survive, then at most six characters: classes "9.a" and
  // "9.b" join to "9.a+9.b" and come out as "9a+9b". A text made of nothing but other signs ends
  // in the fallback.
  QString kept;
  for (const QChar character : chosen) {
    if (character.isLetterOrNumber() || character == u'+' || character == u'-') kept.append(character);
  }
  if (kept.isEmpty()) return fallback;
  return kept.left(6);
}

bool AggregateTimetableModel::card_matches_row(const QString& lesson_id, int row) const {
  const LessonCard* card = session_.commands.project().lesson_cards.find(lesson_id);
  if (!card || row < 0 || row >= rowCount()) return false;
  // Rows are slots here and say nothing about belonging, so the card matches any row on the table
  // as soon as one of the shown classes is its own.
  if (layout_mode_ == u"day_class") {
    const QStringList classes = card_and_group_class_ids(session_.commands.project(), *card);
    return std::any_of(visible_entities_.begin(), visible_entities_.end(),
                       [&classes](const Entity& entity) { return classes.contains(entity.id); });
  }
  return card_entities(session_.commands.project(), *card).contains(rows_[static_cast<std::size_t>(row)].id);
}

bool AggregateTimetableModel::card_matches_index(const QString& lesson_id, const QModelIndex& index) const {
  if (!is_valid_cell(index)) return false;
  // In the day-class layout the column's class decides, a stricter test than card_matches_row,
  // which accepts any shown class.
  if (layout_mode_ != u"day_class") return card_matches_row(lesson_id, index.row());
  const LessonCard* card = session_.commands.project().lesson_cards.find(lesson_id);
  return card && card_and_group_class_ids(session_.commands.project(), *card)
                     .contains(columns_[static_cast<std::size_t>(index.column())].second_key);
}

QString AggregateTimetableModel::card_mismatch_message(bool include_relation_warning) const {
  QString text = QStringLiteral("A kártya nem %1 tartozik")
                     .arg(layout_mode_ == u"day_class" ? QStringLiteral("ehhez az osztályhoz")
                                                       : QStringLiteral("ehhez a sorhoz"));
  // Added before the closing full stop, so that both variants read as one sentence.
  if (include_relation_warning) text += QStringLiteral("; a kapcsolat nem módosul automatikusan");
  return text + QLatin1Char('.');
}

// --- Roles --------------------------------------------------------------------------------

std::optional<PreviewCellStatus> AggregateTimetableModel::availability(int row, int column) const {
  const std::optional<QString>& card = session_.previews.preview_lesson_id();
  if (!card) return std::nullopt;
  const auto key = std::tuple{*card, row, column};
  const auto cached = availability_cache_.find(key);
  if (cached != availability_cache_.end()) return cached->second;
  const QModelIndex at = index(row, column);
  // Belonging is settled first: a card that is not this entity's is blocked here whatever the grid
  // would say about the slot.
  if (!card_matches_index(*card, at)) {
    const PreviewCellStatus blocked{.status = QStringLiteral("blocked"), .message = card_mismatch_message(true)};
    availability_cache_.emplace(key, blocked);
    return blocked;
  }
  const GridTarget target = target_cell(at);
  if (!target) return std::nullopt;
  const std::optional<PreviewCellStatus> status = session_.previews.cached_cell_placement_preview(target->row, target->column);
  // A verdict the previews do not have yet is not cached, so the next question asks for it again
  // instead of keeping the gap.
  if (status) availability_cache_.emplace(key, *status);
  return status;
}

// Colours by precedence: the preview's verdict, then the first card's colour, then the hover tint,
// else no brush. A cell with a verdict therefore shows no hover.
QVariant AggregateTimetableModel::background(int row, int column) const {
  const bool hovered = highlights_.hovered == std::pair{row, column};
  if (const std::optional<QString>& card = session_.previews.preview_lesson_id()) {
    const QModelIndex at = index(row, column);
    std::optional<QString> status;
    // Applies the same rule as availability, but asks the previews directly and neither reads nor
    // fills the cache.
    if (!card_matches_index(*card, at)) {
      status = QStringLiteral("blocked");
    } else if (const GridTarget target = target_cell(at)) {
      if (const auto preview = session_.previews.cached_cell_placement_preview(target->row, target->column)) {
        status = preview->status;
      }
    }
    if (status) return status_colour(*status);
  }
  if (const CellContent* content = cell_at(row, column)) {
    QColor colour(content->background.isEmpty() ? QString(FULL_VIEW_COLORS.selected) : content->background);
    // A factor of 112 makes the colour 12 percent brighter, so a hovered card keeps its hue.
    return hovered ? colour.lighter(112) : colour;
  }
  if (hovered) return QColor(QStringLiteral("#fff8d6"));
  return {};
}

QString AggregateTimetableModel::tooltip(int row, int column) const {
  QStringList parts;
  // The verdict comes first and the cards' details follow, one per line; with neither, the text is
  // empty, which the accessible role tests for.
  if (const std::optional<PreviewCellStatus> status = availability(row, column)) {
    QString prefix = status_prefix(status->status);
    if (!status->message.isEmpty()) prefix += QStringLiteral(": ") + status->message;
    if (!prefix.isEmpty()) parts << prefix;
  }
  if (const CellContent* content = cell_at(row, column)) {
    const QString details = content->detail_lines.join(QLatin1Char('\n'));
    if (!details.isEmpty()) parts << details;
  }
  return parts.join(QLatin1Char('\n'));
}

QVariant AggregateTimetableModel::data(const QModelIndex& index, int role) const {
  if (!is_valid_cell(index)) return {};
  const int row = index.row();
  const int column = index.column();
  const CellContent* content = cell_at(row, column);
  switch (role) {
    case Qt::DisplayRole:
      return content ? content->labels.join(QLatin1Char('\n')) : QString();
    case Qt::ToolTipRole:
      return tooltip(row, column);
    case Qt::AccessibleTextRole: {
      const QString text = tooltip(row, column);
      return text.isEmpty() ? EMPTY_CELL : text;
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
      return background(row, column);
    case EntityIdRole:
      return cell_entity_id(index);
    case LessonIdsRole:
      return content ? content->lesson_ids : QStringList();
    case EntityKindRole:
      return entity_kind();
    case TargetCellRole: {
      const GridTarget target = target_cell(index);
      return target ? QVariant::fromValue(*target) : QVariant();
    }
    case ActiveLessonIdRole:
      // Answered only by cells that hold the active card, so a view can mark it without comparing
      // ids itself.
      if (highlights_.active_lesson_id && content && content->lesson_ids.contains(*highlights_.active_lesson_id)) return *highlights_.active_lesson_id;
      return {};
    case AvailabilityRole: {
      const std::optional<PreviewCellStatus> status = availability(row, column);
      return status ? QVariant::fromValue(*status) : QVariant();
    }
    case AccentRole:
      return content ? QVariant(content->accent) : QVariant();
    case AttentionLessonIdsRole: {
      QStringList ids;
      // While the attention is hidden the list is empty although the cards stay remembered, which
      // is how set_attention_visible takes effect.
      if (highlights_.attention_visible && content) {
        for (const QString& id : content->lesson_ids) {
          if (highlights_.attention_lesson_ids.contains(id)) ids << id;
        }
      }
      return ids;
    }
    default:
      return {};
  }
}

// --- Drag and drop ------------------------------------------------------------------------

Qt::ItemFlags AggregateTimetableModel::flags(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return Qt::NoItemFlags;
  // Every cell accepts drops, empty ones too; whether a given card may land there is decided in
  // canDropMimeData. Dragging needs at least one movable card in the cell.
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
  for (const QString& id : lesson_ids(index)) {
    if (is_movable_card(session_.commands.project(), id)) return result | Qt::ItemIsDragEnabled;
  }
  return result;
}

QStringList AggregateTimetableModel::mimeTypes() const { return {MIME_TYPE}; }

QMimeData* AggregateTimetableModel::mimeData(const QModelIndexList& indexes) const {
  auto* data = new QMimeData;
  // The active card wins over the indexes, so in a cell with two cards the second can be dragged
  // once it is active. Otherwise the first card of the first filled cell is taken.
  std::optional<QString> dragged = highlights_.active_lesson_id;
  for (const QModelIndex& index : indexes) {
    if (dragged) break;
    const QStringList ids = lesson_ids(index);
    if (!ids.isEmpty()) dragged = ids.front();
  }
  // For a card that cannot be moved the object is returned without a payload. The caller takes
  // ownership of it in either case.
  if (dragged && is_movable_card(session_.commands.project(), *dragged)) {
    data->setData(MIME_TYPE, lesson_drag_payload(*dragged));
  }
  return data;
}

bool AggregateTimetableModel::canDropMimeData(const QMimeData* data, Qt::DropAction /*action*/, int /*row*/,
                                              int /*column*/, const QModelIndex& parent) const {
  // Qt passes the cell under the pointer as the parent when dropping onto an item, so row and
  // column are not used.
  if (!is_valid_cell(parent)) return false;
  const std::optional<QString> id = lesson_id_from_drag_data(data);
  return id && is_movable_card(session_.commands.project(), *id) && card_matches_index(*id, parent);
}

bool AggregateTimetableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                           const QModelIndex& parent) {
  // Repeats the full check, which also guarantees that the id read again below has a value to
  // dereference.
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  const GridTarget target = target_cell(parent);
  if (!target) return false;
  // No cell is changed here; the table follows through the session's placement events, like any
  // other move.
  return move_dropped_lesson(session_.placement, session_.events, *lesson_id_from_drag_data(data), target);
}

}  // namespace zorvek
