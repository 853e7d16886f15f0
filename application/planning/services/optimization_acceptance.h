#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/optimization_objective.h"
#include "domain/project_aggregate.h"

#include <QString>

namespace zorvek {

// The acceptance test of one optimisation run, handed to the move and swap optimiser: a
// trial state is kept only when it stays within the change budget (distinct atomic units
// changed against the starting timetable, unweighted) and its objective ranks strictly
// better than the best state kept so far, which it then becomes. An equal key is refused,
// so every kept step is a strict improvement. A state whose session quality key (the one
// the editing session applies a change set by) is worse than the start's is refused too:
// the objective ranks class gaps above the student penalty, so without this the run could
// report an improvement that the session would then never apply. The evaluator must read
// the project on which the optimiser moves the cards, and the frame must outlive the test.
class OptimizationAcceptance {
 public:
  OptimizationAcceptance(const ObjectiveFrame& frame, const TimetablePrinciplesEvaluator& principles,
                         JudgedTimetable start, int change_budget);

  bool accept_candidate(const OrderedMap<QString, Placement>& candidate, const PlacementPreview& preview);

  const OrderedMap<QString, Placement>& before() const noexcept { return before_; }
  const JudgedTimetable& best() const noexcept { return best_; }
  const OptimizationObjectiveVector& best_objective() const noexcept { return best_objective_; }

 private:
  const ObjectiveFrame& frame_;
  const TimetablePrinciplesEvaluator& principles_;
  OrderedMap<QString, Placement> before_;
  int change_budget_;
  ChangeSetQualityKey start_quality_key_;
  JudgedTimetable best_;
  OptimizationObjectiveVector best_objective_;
  OptimizationObjectiveKey best_key_;
};

}  // namespace zorvek
