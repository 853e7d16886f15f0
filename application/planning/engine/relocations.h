#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The relocations of one profile's unlinked records: each record, the gappiest class days
// first, moves to the best cell a stage's candidate search finds when that ranks before its
// own cell and the whole plan keeps a better key. It works on the run's shared state.
class Relocations {
 public:
  explicit Relocations(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // The relocation stages over the profile's single records, within a share of the time left
  // (none for the partial rescue). False: the run was asked to stop, and the passes after the
  // relocations do not run.
  bool relocate_records(const QString& profile_id, std::vector<PlannedAssignment>& assignments, int total,
                        bool partial_rescue, std::optional<int> candidate_cap, KeptPlan& kept, double time_share);

 private:
  bool relocate_record(const PlannedAssignment& record, const PlannerStrategy& stage, int stage_number,
                       const QString& profile_id, const std::vector<GridCell>& cells, KeptPlan& kept,
                       std::vector<PlannedAssignment>& assignments);
  // A record's own cell judged like a candidate of the search, so that only a cell that
  // ranks before it moves the card.
  PlannerCandidate own_candidate(const PlannedAssignment& record, const LessonCard& card,
                                 const std::optional<QString>& own_period, const QString& profile_id,
                                 const std::vector<GridCell>& cells, const ProfileLoadIndex& loads);

  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
