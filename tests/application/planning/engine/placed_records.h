#pragma once

#include "application/planning/workspace/planning_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <vector>

namespace zorvek::testing {

// The workspace's placements in profile "p" as a run's records of them, in card id order.
inline std::vector<PlannedAssignment> placed_records(const PlanningWorkspace& workspace) {
  std::vector<PlannedAssignment> records;
  for (const Placement& placement : workspace.ordered_placements()) {
    records.push_back({.lesson_id = placement.lesson_card_id,
                       .profile_id = "p",
                       .target = *workspace.grid("p").start_cell(placement),
                       .status = "allowed"});
  }
  return records;
}

}  // namespace zorvek::testing
