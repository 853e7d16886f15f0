#pragma once

#include "application/editing/entity_constraint_planner.h"
#include "ui/rules/availability_matrix.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvek::testing {

// An availability grid over the session school's week: its six lessons (the break "br" is no
// row) by the days d1 to d5.
inline void expect_session_week_grid(const AvailabilityMatrix& matrix) {
  EXPECT_EQ(matrix.rowCount(), 6);
  EXPECT_EQ(matrix.columnCount(), 5);
}

// Marks the lessons l1, l2 and l4 of d1 in an availability grid over the session school and
// returns the runs a dialog hands back for them: the break between l1 and l2 cuts no run.
inline std::vector<UnavailableInterval> mark_monday_lessons(AvailabilityMatrix& matrix) {
  for (int row : {0, 1, 3}) matrix.toggle_cell(row, 0);
  return {{.weekday = 1, .start_time = "08:00", .end_time = "09:40", .label = "d1, l1–l2"},
          {.weekday = 1, .start_time = "10:45", .end_time = "11:30", .label = "d1, l4"}};
}

}  // namespace zorvek::testing
