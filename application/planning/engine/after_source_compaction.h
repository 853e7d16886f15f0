#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <vector>

namespace zorvek {

// The groups that start after their source classes placed again so that they wait less: the
// compaction phase's second search. It works on the run's shared state.
class AfterSourceCompaction {
 public:
  explicit AfterSourceCompaction(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // The run's cards rebuilt as a whole, then in pairs around the longest waits, then one unit
  // or card at a time, longest waits first; a move stays only when the whole plan shows no new
  // error.
  void compact_after_source_activities(std::vector<PlannedAssignment>& assignments, int total);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
