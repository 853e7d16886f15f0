#pragma once

#include "application/planning/engine/compiled_planning_problem.h"
#include "application/timetable/grid_cell.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zorvek {

// Each unit's start by the cell it begins in, so that a trade of places finds the start at
// another unit's cell in one look.
class StartCellIndex {
 public:
  void build(const CompiledPlanningProblem& problem) {
    for (const CompiledUnit& unit : problem.units) {
      for (const CompiledStart& start : unit.starts) {
        rows_ = std::max(rows_, start.cell.row + 1);
        columns_ = std::max(columns_, start.cell.column + 1);
      }
    }
    start_at_cell_.resize(problem.units.size());
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      std::vector<int>& cells = start_at_cell_[u];
      cells.assign(static_cast<std::size_t>(rows_ * columns_), -1);
      const std::vector<CompiledStart>& starts = problem.units[u].starts;
      for (std::size_t s = 0; s < starts.size(); ++s) {
        cells[static_cast<std::size_t>(starts[s].cell.row * columns_ + starts[s].cell.column)] = static_cast<int>(s);
      }
    }
  }

  // The unit's start at the cell; -1 when it has none there.
  int start_at(int unit, const GridCell& cell) const {
    return start_at_cell_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(cell.row * columns_ + cell.column)];
  }

 private:
  std::vector<std::vector<int>> start_at_cell_{};  // per unit: the start index by cell, -1 none
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace zorvek
