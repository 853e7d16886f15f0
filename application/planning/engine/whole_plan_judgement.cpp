#include "application/planning/engine/incremental_planner.h"

#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"

#include <algorithm>

namespace zorvek {

PlacementPreview IncrementalPlacementPlanner::evaluate_whole_plan() {
  const OrderedMap<QString, Placement>& current = session_.project().placements;
  if (last_whole_plan_ && last_whole_plan_->first == current) return last_whole_plan_->second;
  PlacementPreview preview = session_.checks().evaluate_placement_snapshot(session_.ordered_placements());
  last_whole_plan_.emplace(current, preview);
  return preview;
}

bool IncrementalPlacementPlanner::keep_if_better(KeptPlan& kept, const OrderedMap<QString, Placement>& rollback,
                                                 TrialComparison comparison) {
  const PlacementPreview plan = evaluate_whole_plan();
  const PlanQualityKey key = authoritative_quality_key(plan);
  const bool better = comparison == TrialComparison::WholeKey
                          ? key < kept.key
                          : quality_moves::without_tie_break(key) < quality_moves::without_tie_break(kept.key);
  if (!errors_within(plan, kept.allowed_errors) || !better) {
    session_.restore_placements(rollback);
    return false;
  }
  kept = {.key = key, .allowed_errors = preview_error_fingerprints(plan)};
  return true;
}

}  // namespace zorvek
