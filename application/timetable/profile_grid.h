#pragma once

#include "application/timetable/grid_cell.h"
#include "application/timetable/timetable_layout.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The shape of one profile's weekly grid, read once for the many targets a planner tries:
// the active days as columns (by weekday key, sort order and id), the timetable rows with
// their breaks, and the lesson position of every row that accepts lessons (0 for the first
// such row; breaks are not counted, so a break between two lessons is never a gap).
class ProfileGrid {
 public:
  ProfileGrid(const ProjectAggregate& project, const QString& profile_id);

  const QString& profile_id() const noexcept { return profile_id_; }
  const std::vector<const TeachingDay*>& days() const noexcept { return days_; }
  int column_count() const noexcept { return static_cast<int>(days_.size()); }
  const std::vector<TimetableRow>& rows() const noexcept { return rows_; }
  int row_count() const noexcept { return static_cast<int>(rows_.size()); }
  // The rows that accept lessons, in row order.
  const std::vector<int>& lesson_rows() const noexcept { return lesson_rows_; }
  // The lesson position of a row; none for a row that takes no lessons or lies outside.
  std::optional<int> position_of_row(int row) const;
  std::optional<int> column_of_day(const QString& day_id) const;
  // The first row whose bell period is the given one.
  std::optional<int> row_of_period(const QString& bell_period_id) const;
  // The cell where a placement starts in this grid, or none.
  std::optional<GridCell> start_cell(const Placement& placement) const;

 private:
  QString profile_id_;
  std::vector<const TeachingDay*> days_;
  std::vector<TimetableRow> rows_;
  std::vector<int> lesson_rows_;
  std::vector<int> positions_;  // per row, -1 for rows that take no lessons
  QHash<QString, int> columns_;
  QHash<QString, int> period_rows_;
};

}  // namespace zorvek
