#pragma once

#include "application/planning/services/planning_mode_records.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_control.h"

namespace zorvek {

// The regeneration mode of automatic planning: takes the placements of the scope's movable
// cards (widened by swap partners for an explicit selection with unplaced cards, narrowed to
// the cards around the starting errors unless the run is a full regeneration) off a working
// copy of the snapshot's project and lets the construction planner place them again, each
// card's former cell tried first. A proposal counts only when it has no error, keeps every
// previously placed scope card placed, leaves protected and outside placements exactly as
// they were, stays within the change budget and ranks no worse than the start. The scope
// closure is always accepted. Every expected outcome is a result with a Hungarian message;
// only unexpected failures leave it. Holds no state.
class PartialRegenerationService {
 public:
  RegenerationResult run(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options = {}) const;

  static RegenerationResult cancelled(const PlanningSnapshot& snapshot, const MaterializedMovableScope& scope,
                                      const SearchControl& control);
  // Cancelled when the event is set, else not proven: the hard limit ended the run.
  static RegenerationResult stopped(const PlanningSnapshot& snapshot, const MaterializedMovableScope& scope,
                                    const SearchControl& control, int explored = 0);
};

}  // namespace zorvek
