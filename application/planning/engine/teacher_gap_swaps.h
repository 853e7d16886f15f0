#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <vector>

namespace zorvek {

// The teachers' gaps of one profile closed by trades and moves of its placed lessons. It
// works on the run's shared state.
class TeacherGapSwaps {
 public:
  explicit TeacherGapSwaps(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // Two lessons of the same classes, weeks and length trade places when that leaves their
  // teachers fewer gaps: the class days stay as they were, so the trade costs nothing the
  // ranking puts before the teachers' gaps that a whole-plan check would not refuse. A
  // one-period lesson also moves next to its teacher's other lessons of a day where that
  // leaves the teachers fewer gaps and every class measure as good. The compiled problem
  // screens each move before the whole-plan check that judges it. It spends at most
  // time_share of the time the run has left.
  PlanQualityKey close_teacher_gaps(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                    const PlanQualityKey& incumbent, int total, double time_share = 1.0);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
