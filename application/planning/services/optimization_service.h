#pragma once

#include "application/planning/services/planning_mode_records.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_control.h"

namespace zorvek {

// The optimisation mode of automatic planning: moves placed cards of the snapshot's scope,
// one at a time or two by exchange, to a timetable that ranks strictly better in the
// lexicographic objective and changes at most the change budget's atomic units, on a working
// copy of the snapshot's project. It never places unplaced cards and never moves the cards
// of a linked unit (that is regeneration's work). Every expected outcome, refusals included,
// is a result with a Hungarian message; only unexpected failures leave it. Holds no state.
class OptimizationService {
 public:
  OptimizationResult run(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options = {}) const;

  // The result of a cancelled run, with the explored states counted so far.
  static OptimizationResult cancelled(const PlanningSnapshot& snapshot, const MaterializedMovableScope& scope,
                                      const SearchControl& control, int explored = 0);
};

}  // namespace zorvek
