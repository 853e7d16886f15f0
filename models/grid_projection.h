#pragma once

#include "application/project/project_service.h"
#include "application/timetable/grid_cell.h"
#include "models/lesson_display.h"
#include "models/session_view.h"

#include <QHash>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// Cell to the ordered ids of the cards in it; a cell is never mapped to an empty list.
using CellCards = std::map<GridCell, QStringList, GridCellLess>;

// The rows and columns of one profile's grid: a column per active teaching day (by weekday,
// sort order and id) and a row per timetable row, breaks included.
class GridGeometry {
 public:
  GridGeometry(const ProjectAggregate& project, const QString& profile_id);

  const QString& profile_id() const noexcept { return profile_id_; }
  int column_count() const noexcept { return static_cast<int>(columns_.size()); }
  std::optional<int> column_of_day(const QString& day_id) const;
  // The ids of the active teaching days, one per column, in column order.
  const QStringList& day_ids() const noexcept { return day_ids_; }
  std::optional<int> row_of_period(const QString& period_id) const;

  // The cell where a placement starts, or no cell ("panel") for no placement or a start
  // outside the grid. The teaching period, week scope and filters play no part.
  GridTarget start_cell(const Placement* placement) const;
  // The cells that the card's placement covers, in slot order: the start cell alone when
  // the card is gone or its span does not fit from the start slot.
  std::vector<GridCell> covered_cells(const ProjectAggregate& project, const QString& lesson_id,
                                      const Placement* placement) const;

 private:
  QString profile_id_;
  QStringList day_ids_;
  QHash<QString, int> columns_;
  QHash<QString, int> rows_;
};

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
