#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/batch_records.h"

#include <vector>

namespace zorvek {

// The snapshot scope's unplaced cards divided into counts that never overlap: locked ones
// apart, the planned ones, and the others by the category of their last skip (a card
// without a skip counts as unresolved by the search). Reads only the snapshot and the plan.
FeasibilityBreakdown feasibility_breakdown(const PlanningSnapshot& snapshot,
                                           const std::vector<BatchPlacementItem>& items = {},
                                           const std::vector<BatchPlacementSkip>& skips = {});

}  // namespace zorvek
