/*
 * Translates a placed lesson into the grid positions it covers, going from its occupied periods to
 * rows and from rows to positions.
 */
#include "application/planning/quality_move_support.h"

#include "domain/timetable_spans.h"

namespace zorvek::quality_moves {

std::vector<int> covered_positions(const ProjectAggregate& project, const ProfileGrid& grid, const Placement& placement,
                                   int duration) {
  std::vector<int> covered;
  if (!grid.start_cell(placement)) return covered;
  for (const BellPeriod& period :
       occupied_lesson_periods(project, grid.profile_id(), placement.bell_period_id, duration)) {
    const std::optional<int> row = grid.row_of_period(period.id);
    // Periods without a row are skipped, so a lesson of duration 2 may yield one position.
    if (!row) continue;
    if (const std::optional<int> position = grid.position_of_row(*row)) covered.push_back(*position);
  }
  return covered;
}

}  // namespace zorvek::quality_moves
