#pragma once

#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace zorvek {

// The day quality of the viewed grid, from its start cells: gaps of classes and teachers
// (in lesson positions, so breaks do not count), the teachers' working days, the heaviest
// teacher day, the widest spread between a class's fullest and emptiest day, and repeated
// starts of one subject for one class on one day.
struct BatchQualityMetrics {
  int class_gaps = 0;
  int teacher_gaps = 0;
  int teacher_workdays = 0;
  int maximum_teacher_day_load = 0;
  int maximum_class_day_spread = 0;
  int same_subject_repeats = 0;

  bool operator==(const BatchQualityMetrics&) const = default;
};

BatchQualityMetrics batch_quality_metrics(const PlanningWorkspace& detached);

// A compaction move: a card of the plan and the cell it would move to.
using BatchQualityMove = std::pair<QString, GridCell>;

// The moves worth trying, best first: a single-slot class card of the plan at the edge of a
// class's or a teacher's day moved into a gap of that day, class gaps before teacher gaps,
// the largest gain first. Existing placements of the project and linked units never move.
std::vector<BatchQualityMove> batch_quality_move_candidates(const PlanningWorkspace& detached,
                                                            const std::vector<BatchPlacementItem>& items,
                                                            const QString& profile_id);

// Tries the moves, at most 64, and keeps at most 8 of them: each must remove a class gap, a
// teacher gap or a working day, make none of the six measures worse and bring no new finding.
// Accepted moves replace the card's item in place; the number accepted is returned. The
// cancellation test runs before every try.
int optimize_batch_local_quality(PlanningWorkspace& detached, std::vector<BatchPlacementItem>& items,
                                 const QString& profile_id, const std::function<void()>& ensure_not_cancelled);

}  // namespace zorvek
