/*
 * Reads a profile's days and rows once and indexes them, so later lookups cost a hash or vector
 * access. It keeps pointers to the project's days, so the project must outlive the grid unchanged.
 */
#include "application/timetable/profile_grid.h"

#include "application/timetable/profile_days.h"

namespace zorvek {

// Rows that cannot be read become an empty list, which leaves a grid without rows or lesson
// positions.
ProfileGrid::ProfileGrid(const ProjectAggregate& project, const QString& profile_id)
    : profile_id_(profile_id),
      days_(profile_active_days(project, profile_id)),
      rows_(profile_timetable_rows(project, profile_id).value_or(std::vector<TimetableRow>{})) {
  for (std::size_t column = 0; column < days_.size(); ++column) {
    columns_.insert(days_[column]->id, static_cast<int>(column));
  }
  // Rows lesson, break, lesson give positions_ 0, -1, 1 and lesson_rows_ 0, 2.
  positions_.assign(rows_.size(), -1);
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (!rows_[row].accepts_lessons()) continue;
    positions_[row] = static_cast<int>(lesson_rows_.size());
    lesson_rows_.push_back(static_cast<int>(row));
    // QHash::insert would overwrite, so the check keeps the first row of a repeated period.
    if (!period_rows_.contains(*rows_[row].period_id)) period_rows_.insert(*rows_[row].period_id, static_cast<int>(row));
  }
}

std::optional<int> ProfileGrid::position_of_row(int row) const {
  // The range test must come first, as it guards the index.
  if (row < 0 || row >= row_count() || positions_[static_cast<std::size_t>(row)] < 0) return std::nullopt;
  return positions_[static_cast<std::size_t>(row)];
}

std::optional<int> ProfileGrid::column_of_day(const QString& day_id) const {
  const auto it = columns_.constFind(day_id);
  if (it == columns_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<int> ProfileGrid::row_of_period(const QString& bell_period_id) const {
  const auto it = period_rows_.constFind(bell_period_id);
  if (it == period_rows_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<GridCell> ProfileGrid::start_cell(const Placement& placement) const {
  const std::optional<int> column = column_of_day(placement.teaching_day_id);
  const std::optional<int> row = row_of_period(placement.bell_period_id);
  if (!column || !row) return std::nullopt;
  return GridCell{.row = *row, .column = *column};
}

}  // namespace zorvek
