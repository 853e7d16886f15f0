#pragma once

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

struct BatchSingleRepair {
  BatchPlacementItem moved{};
  BatchPlacementItem incoming{};
};

struct BatchTwoStepRepair {
  BatchPlacementItem first_moved{};
  BatchPlacementItem second_moved{};
  BatchPlacementItem incoming{};
};

// Makes room for a card without a legal target by moving one of the 8 single cards of the
// profile that this plan placed most recently to one of its 3 best other options and
// placing the card at one of its 3 best options, refusing every state with an error the
// start state did not have. On success the workspace holds the repaired state; otherwise
// exactly the placements it held before. The items are only read.
std::optional<BatchSingleRepair> try_batch_single_repair(PlanningWorkspace& detached, const QString& lesson_id,
                                                         const QString& profile_id,
                                                         const std::vector<BatchPlacementItem>& items,
                                                         const TimetablePrinciplesEvaluator& principles);

// The same with two of the 6 most recently placed single cards moved, 2 options each.
std::optional<BatchTwoStepRepair> try_batch_two_step_repair(PlanningWorkspace& detached, const QString& lesson_id,
                                                            const QString& profile_id,
                                                            const std::vector<BatchPlacementItem>& items,
                                                            const TimetablePrinciplesEvaluator& principles);

}  // namespace zorvek
