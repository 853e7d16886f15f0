/*
 * Tests a trial state in order of cost, the change budget before the quality measurement, and
 * replaces the kept state only after both key comparisons pass, so a refused trial leaves it
 * untouched.
 */
#include "application/planning/services/optimization_acceptance.h"

#include <utility>

namespace zorvek {

// Members initialise in declaration order: before_ and start_quality_key_ read start before best_
// takes it by move, and the objective and its key then read best_.
OptimizationAcceptance::OptimizationAcceptance(const ObjectiveFrame& frame,
                                               const TimetablePrinciplesEvaluator& principles, JudgedTimetable start,
                                               int change_budget)
    : frame_(frame),
      principles_(principles),
      before_(start.placements),
      change_budget_(change_budget),
      start_quality_key_(change_set_quality_key(start.check, start.quality)),
      best_(std::move(start)),
      best_objective_(optimisation_objective(frame_, before_, best_)),
      best_key_(best_objective_.key()) {}

bool OptimizationAcceptance::accept_candidate(const OrderedMap<QString, Placement>& candidate,
                                              const PlacementPreview& preview) {
  // Changes count against the start, not against the previous step.
  if (frame_.distinct_unit_count(changed_placement_ids(before_, candidate)) > change_budget_) return false;
  JudgedTimetable judged{.placements = candidate, .check = preview};
  judged.quality = principles_.plan_quality(candidate, preview.warnings);
  OptimizationObjectiveVector objective = optimisation_objective(frame_, before_, judged);
  OptimizationObjectiveKey key = objective.key();
  // The session key is held against the start, not the best state; an equal key passes.
  if (!(key < best_key_) || start_quality_key_ < change_set_quality_key(preview, judged.quality)) return false;
  best_ = std::move(judged);
  best_objective_ = std::move(objective);
  best_key_ = std::move(key);
  return true;
}

}  // namespace zorvek
