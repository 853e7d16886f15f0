#pragma once

#include "application/project/project_change_listeners.h"
#include "application/timetable/grid_cell.h"
#include "application/timetable/profile_grid.h"
#include "editing_session/lesson_display.h"
#include "editing_session/session_view.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// Cell to the ordered ids of the cards in it; a cell is never mapped to an empty list.
using CellCards = std::map<GridCell, QStringList, GridCellLess>;

// The cell where a placement starts in the grid, or no cell ("panel") for no placement or a
// start outside the grid. The teaching period, week scope and filters play no part.
GridTarget placement_start_cell(const ProfileGrid& grid, const Placement* placement);
// The cells that the card's placement covers in the grid, in slot order: the start cell alone
// when the card is gone or its span does not fit from the start slot.
std::vector<GridCell> placement_covered_cells(const ProfileGrid& grid, const ProjectAggregate& project,
                                              const QString& lesson_id, const Placement* placement);

// The session's picture of the viewed grid: a display record per card, the visible cards
// that occupy, start in or continue into each cell, every card that starts in a cell of
// the viewed profile and period whatever the filters and week scope say, and the cards
// without a placement in the project's card order.
struct GridProjection {
  OrderedMap<QString, LessonDisplay> lessons{};
  CellCards grid{};
  CellCards grid_starts{};
  CellCards grid_continuations{};
  CellCards all_grid_starts{};
  QStringList unplaced{};
};

// The projection of the project as the view shows it.
GridProjection build_grid_projection(const ProjectAggregate& project, const SessionView& view);

// Brings the projection up to date after a placement batch, card by card: display records
// take the new week mode, weight and lock flag; the changed cards leave every cell and come
// back where their placements now are; the shelf follows. Work is in proportion to the
// changed cards and the cells, not to the project.
void patch_grid_projection(GridProjection& projection, const ProjectAggregate& project, const SessionView& view,
                           const std::vector<PlacementDiff>& changes);

}  // namespace zorvek
