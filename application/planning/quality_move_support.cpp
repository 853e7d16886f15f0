#include "application/planning/quality_move_support.h"

#include "domain/timetable_spans.h"

namespace zorvek::quality_moves {

std::optional<PlacedPositions> placed_positions(const ProjectAggregate& project, const ProfileGrid& grid,
                                                const Placement& placement, int duration) {
  const std::optional<GridCell> start = grid.start_cell(placement);
  if (!start) return std::nullopt;
  const std::optional<int> start_position = grid.position_of_row(start->row);
  if (!start_position) return std::nullopt;
  PlacedPositions placed{.start = *start, .start_position = *start_position};
  for (const BellPeriod& period :
       occupied_lesson_periods(project, grid.profile_id(), placement.bell_period_id, duration)) {
    const std::optional<int> row = grid.row_of_period(period.id);
    if (!row) continue;
    if (const std::optional<int> position = grid.position_of_row(*row)) placed.covered.push_back(*position);
  }
  return placed;
}

const PlannedAssignment* find_assignment(const std::vector<PlannedAssignment>& assignments, const QString& lesson_id) {
  const auto found = std::find_if(assignments.begin(), assignments.end(),
                                  [&](const PlannedAssignment& assignment) { return assignment.lesson_id == lesson_id; });
  return found == assignments.end() ? nullptr : &*found;
}

}  // namespace zorvek::quality_moves
