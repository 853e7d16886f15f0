#pragma once

#include <optional>

namespace zorvek {

// A cell of one schedule profile's weekly grid, counted from 0. The row is the position
// among the profile's timetable rows (breaks included); the column is the position of an
// active teaching day among the profile's active days in the order of `profile_active_days`.
struct GridCell {
  int row = 0;
  int column = 0;

  bool operator==(const GridCell&) const = default;
};

// Row first, then column: the order of cells in the maps keyed by them.
struct GridCellLess {
  bool operator()(GridCell a, GridCell b) const {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  }
};

// Where a card is put: a cell of the grid, or no cell for the card shelf (the unplaced state).
using GridTarget = std::optional<GridCell>;

}  // namespace zorvek
