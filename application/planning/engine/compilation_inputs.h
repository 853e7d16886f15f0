#pragma once

#include "application/timetable/grid_cell.h"

#include <QString>

#include <vector>

namespace zorvek {

class PlanningWorkspace;
class TimetablePrinciplesEvaluator;

// What the compilation of a frontier and of its compactness model reads of the run that plans
// it: the workspace and its principles, and the cells the run lets a card take. The run
// itself (incremental_planner.h) is far more than that, and it holds the compiled problems.
class CompilationInputs {
 public:
  virtual ~CompilationInputs() = default;

  virtual PlanningWorkspace& session() noexcept = 0;
  virtual const TimetablePrinciplesEvaluator& principles() const noexcept = 0;
  // Views the profile with its default teaching period (the week stays).
  virtual void activate_profile(const QString& profile_id) = 0;
  virtual std::vector<GridCell> profile_cells(const QString& profile_id) const = 0;
  // The cells among `cells` that the run's placement policy lets the card take.
  virtual std::vector<GridCell> policy_cells(const QString& lesson_id, const std::vector<GridCell>& cells) = 0;
};

}  // namespace zorvek
