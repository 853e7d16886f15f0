/*
 * Works out which lesson cards stand in which cell of the viewed timetable grid, from scratch or
 * by patching an earlier result after placement changes. Both paths share the helpers that find a
 * card's start cell and slots, and pass the same two gates: first the viewed grid and period, then
 * week scope and filters. Cards in a cell are ordered by stack order, position and id. A patch
 * needs a projection built for the same view and a project that already holds the changes.
 */
#include "editing_session/grid_projection.h"

#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

// The lesson covered that a card's span covers from its start slot; the start slot alone when
// the span does not fit there (the card still shows where it starts).
QStringList occupied_slot_ids(const ProjectAggregate& project, const QString& profile_id,
                              const QString& start_period_id, int duration) {
  const std::vector<BellPeriod> covered = occupied_lesson_periods(project, profile_id, start_period_id, duration);
  if (covered.empty()) return {start_period_id};
  QStringList ids;
  for (const BellPeriod& slot : covered) ids.push_back(slot.id);
  return ids;
}

int stack_order_of(const ProjectAggregate& project, const QString& card_id) {
  const Placement* placement = project.placements.find(card_id);
  return placement ? placement->stack_order : 0;
}

// An entry of a cell while the cell's list is sorted: the card's stack order, a position
// within the entries of that order, and the card id last.
struct CellEntry {
  int stack_order;
  int position;
  QString card_id;
};

// The id settles what stack order and position leave equal, so the result doesn't depend on the
// order of insertion. For example (0, 1, "a") comes before (1, 0, "b"), as position counts only
// within one stack order.
bool entry_less(const CellEntry& a, const CellEntry& b) {
  if (a.stack_order != b.stack_order) return a.stack_order < b.stack_order;
  if (a.position != b.position) return a.position < b.position;
  return code_point_less(a.card_id, b.card_id);
}

using CellEntries = std::map<GridCell, std::vector<CellEntry>, GridCellLess>;

// A cell is in the map only because an entry was pushed to it, which keeps empty lists out of the
// result.
CellCards sorted_ids(CellEntries entries) {
  CellCards cells;
  for (auto& [cell, list] : entries) {
    std::sort(list.begin(), list.end(), entry_less);
    QStringList& ids = cells[cell];
    ids.reserve(static_cast<qsizetype>(list.size()));
    for (const CellEntry& entry : list) ids.push_back(entry.card_id);
  }
  return cells;
}

// Whether the placement of an existing card lies in the viewed period's grid at all.
bool placement_in_view(const Placement& placement, const SessionView& view, bool period_active) {
  return period_active && placement_matches_teaching_period(placement, view.teaching_period_id);
}

bool card_shows(const ProjectAggregate& project, const SessionView& view, const QSet<QString>& week_modes,
                const LessonCard& card, const Placement& placement) {
  return week_modes.contains(card.week_mode) &&
         card_matches_teaching_period(project, card, view.teaching_period_id, &placement) &&
         card_matches_filters(project, card, view.filters);
}

// Cells left without a card are erased, because a cell must not map to an empty list; erase hands
// back the next iterator, so the loop steps on by itself only in the other case.
void remove_card(CellCards& cells, const QSet<QString>& cards) {
  for (auto it = cells.begin(); it != cells.end();) {
    it->second.removeIf([&](const QString& id) { return cards.contains(id); });
    it = it->second.isEmpty() ? cells.erase(it) : std::next(it);
  }
}

// Adds the card to a cell's list and sorts the list by stack order, then by the given
// position of each entry, then id.
void insert_sorted(CellCards& cells, GridCell cell, const QString& card_id, const ProjectAggregate& project,
                   const std::function<int(const QString&)>& position) {
  // The subscript creates the list when the cell had none. The card must not be in the list yet,
  // or its id would stand there twice; patch_grid_projection takes changed cards out of all cells
  // first.
  QStringList& ids = cells[cell];
  ids.push_back(card_id);
  std::vector<CellEntry> entries;
  entries.reserve(static_cast<std::size_t>(ids.size()));
  // Stack orders and positions are worked out again for the cards already present too, as the id
  // list keeps neither.
  for (const QString& id : ids) entries.push_back({stack_order_of(project, id), position(id), id});
  std::sort(entries.begin(), entries.end(), entry_less);
  ids.clear();
  for (const CellEntry& entry : entries) ids.push_back(entry.card_id);
}

}  // namespace

GridTarget placement_start_cell(const ProfileGrid& grid, const Placement* placement) {
  if (placement == nullptr) return std::nullopt;
  return grid.start_cell(*placement);
}

std::vector<GridCell> placement_covered_cells(const ProfileGrid& grid, const ProjectAggregate& project,
                                              const QString& lesson_id, const Placement* placement) {
  const GridTarget start = placement_start_cell(grid, placement);
  if (!start) return {};
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr) return {*start};
  std::vector<GridCell> cells;
  for (const QString& slot_id :
       occupied_slot_ids(project, grid.profile_id(), placement->bell_period_id, card->duration_units)) {
    // A span runs down one column: the column stays that of the start cell and each slot gives the
    // row. With slots on rows 3 and 4 and a start in column 1 the result is (3, 1), (4, 1). A slot
    // without a row is left out.
    if (const std::optional<int> row = grid.row_of_period(slot_id)) cells.push_back({.row = *row, .column = start->column});
  }
  if (cells.empty()) cells.push_back(*start);
  return cells;
}

GridProjection build_grid_projection(const ProjectAggregate& project, const SessionView& view) {
  GridProjection projection{.lessons = lesson_displays(project)};
  const ProfileGrid profile_grid(project, view.schedule_profile_id);
  const QSet<QString> week_modes = view_week_modes(project, view);
  const bool period_active = view_period_is_active(project, view);
  CellEntries grid, starts, continuations, all_starts;
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    const GridTarget start = placement_start_cell(profile_grid, &placement);
    if (card == nullptr || !start || !placement_in_view(placement, view, period_active)) continue;
    // Recorded before the visibility check, so that this list also holds the cards hidden by the
    // week scope or a filter.
    all_starts[*start].push_back({placement.stack_order, 0, card_id});
    if (!card_shows(project, view, week_modes, *card, placement)) continue;
    const QStringList covered =
        occupied_slot_ids(project, view.schedule_profile_id, placement.bell_period_id, card->duration_units);
    // k is the slot's place within the span and the position in the occupied list. With equal
    // stack orders a card that starts in a cell (k = 0) comes before one that reaches it with its
    // second slot (k = 1).
    for (int k = 0; k < covered.size(); ++k) {
      const std::optional<int> row = profile_grid.row_of_period(covered[k]);
      if (!row) continue;
      const GridCell cell{.row = *row, .column = start->column};
      grid[cell].push_back({placement.stack_order, k, card_id});
      if (k == 0) {
        starts[cell].push_back({placement.stack_order, 0, card_id});
      } else {
        continuations[cell].push_back({placement.stack_order, k, card_id});
      }
    }
  }
  projection.grid = sorted_ids(std::move(grid));
  projection.grid_starts = sorted_ids(std::move(starts));
  projection.grid_continuations = sorted_ids(std::move(continuations));
  projection.all_grid_starts = sorted_ids(std::move(all_starts));
  for (const auto& [card_id, card] : project.lesson_cards) {
    if (!project.placements.contains(card_id)) projection.unplaced.push_back(card_id);
  }
  return projection;
}

void patch_grid_projection(GridProjection& projection, const ProjectAggregate& project, const SessionView& view,
                           const std::vector<PlacementDiff>& changes) {
  // A set, so that a card named more than once in the batch is inserted only once below.
  QSet<QString> changed;
  for (const PlacementDiff& change : changes) {
    changed.insert(change.lesson_card_id);
    // Without a new card state the display record stays as it is; the card still goes through the
    // cell steps.
    if (!change.new_card) continue;
    if (LessonDisplay* display = projection.lessons.mutable_find(change.lesson_card_id)) {
      display->week_mode = change.new_card->week_mode;
      display->weekly_weight_half_units = change.new_card->weekly_weight_half_units.value_or(0);
      display->is_locked = change.new_card->is_locked;
    }
  }
  // All old entries go before any new one is inserted, since insert_sorted adds without looking
  // for an existing entry.
  for (CellCards* cells : {&projection.grid, &projection.grid_starts, &projection.grid_continuations,
                           &projection.all_grid_starts}) {
    remove_card(*cells, changed);
  }

  const ProfileGrid profile_grid(project, view.schedule_profile_id);
  const QSet<QString> week_modes = view_week_modes(project, view);
  const bool period_active = view_period_is_active(project, view);
  const auto by_id_only = [](const QString&) { return 0; };
  for (const QString& card_id : changed) {
    // The project, not the diff, says where the card is now; a deleted card or one without a
    // placement simply stays out of the cells.
    const LessonCard* card = project.lesson_cards.find(card_id);
    const Placement* placement = project.placements.find(card_id);
    if (card == nullptr || placement == nullptr) continue;
    const GridTarget start = placement_start_cell(profile_grid, placement);
    if (!start || !placement_in_view(*placement, view, period_active)) continue;
    insert_sorted(projection.all_grid_starts, *start, card_id, project, by_id_only);
    if (!card_shows(project, view, week_modes, *card, *placement)) continue;
    const QStringList covered =
        occupied_slot_ids(project, view.schedule_profile_id, placement->bell_period_id, card->duration_units);
    for (int k = 0; k < covered.size(); ++k) {
      const std::optional<int> row = profile_grid.row_of_period(covered[k]);
      if (!row) continue;
      const GridCell cell{.row = *row, .column = start->column};
      // In the occupied list the patched card's own start entry leads the entries of its
      // stack order; a rebuild orders them by slot position again.
      insert_sorted(projection.grid, cell, card_id, project,
                    [&](const QString& id) { return id == card_id && k == 0 ? 0 : 1; });
      insert_sorted(k == 0 ? projection.grid_starts : projection.grid_continuations, cell, card_id, project,
                    by_id_only);
    }
  }

  const QSet<QString> shelved(projection.unplaced.cbegin(), projection.unplaced.cend());
  QStringList unplaced;
  for (const auto& [card_id, card] : project.lesson_cards) {
    // A changed card is judged by its present placement, any other by the old shelf. Walking the
    // project's cards puts a card that comes back in its proper place and drops ids that no longer
    // exist.
    const bool stays = changed.contains(card_id) ? !project.placements.contains(card_id) : shelved.contains(card_id);
    if (stays) unplaced.push_back(card_id);
  }
  projection.unplaced = std::move(unplaced);
}

}  // namespace zorvek
