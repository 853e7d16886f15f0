#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <vector>

namespace zorvek {

// The quality passes over one profile's classes that move their cards as a whole or in
// trades: whole class days pulled forward, and targeted swaps against class gaps and late
// starts. Each keeps a trial only when the whole plan shows no new error and a better key; it
// works on the run's shared state.
class ClassSwaps {
 public:
  explicit ClassSwaps(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // A class day that starts late without gaps moves earlier as one block.
  PlanQualityKey compact_whole_class_day_blocks(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                                const PlanQualityKey& incumbent, int total);
  // A movable card of a class trades places with a card of another class where that closes a
  // gap of the class's day or starts the day earlier.
  PlanQualityKey improve_targeted_class_swaps(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                              const PlanQualityKey& incumbent, int total);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
