#pragma once

#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/incremental_planner.h"

#include <QStringList>

#include <vector>

namespace zorvek {

// The compaction of a placed plan: the frontier's cards moved and traded on the compiled
// problem towards fewer gaps and late starts, and the groups that start after their source
// classes placed again so that they wait less (after_source_compaction.h). It works on the
// run's shared state.
class CompactionPhase {
 public:
  explicit CompactionPhase(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // The placed cards of the frontier moved and traded on the compiled problem towards fewer
  // class gaps, late starts, uneven weeks, crowded subject days and teacher gaps (bit
  // operations, no preview per try), within a slice of the run's time. The whole plan is then
  // checked: it is taken when it shows no new error and its quality key is better, and the
  // lists follow it. Cards named in a new error keep their place in another try. Otherwise
  // the workspace is as it was. A run with preferred placements (a regeneration) skips it.
  void improve_compactness(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments, int total,
                           const SearchSlice& slice);
  // The groups that start after their source classes moved to wait less: the run's cards
  // rebuilt as a whole, then in pairs around the longest waits, then one unit or card at a
  // time, longest waits first; a move stays only when the whole plan shows no new error.
  void compact_after_source_activities(std::vector<PlannedAssignment>& assignments, int total);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
