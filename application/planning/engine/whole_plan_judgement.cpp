/*
 * Judges the placements now on the workspace as one plan and derives the key that ranks it. A
 * trial's change must already be on the session when keep_if_better runs: it evaluates the plan,
 * builds the key from that preview, then replaces the kept plan or restores the rollback.
 */
#include "application/planning/engine/whole_plan_judgement.h"

#include "application/checks/check_service.h"
#include "application/checks/timetable_plan_quality.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/workspace/planning_workspace.h"

#include <algorithm>

namespace zorvek {

PlacementPreview WholePlanJudgement::evaluate_whole_plan() {
  const OrderedMap<QString, Placement>& current = session_.project().placements;
  const auto judged = std::find_if(recent_plans_.begin(), recent_plans_.end(),
                                   [&current](const JudgedPlan& plan) { return plan.first == current; });
  if (judged != recent_plans_.end()) {
    // A hit moves to the front, so the entry dropped later is the least recently used: a hit on C
    // turns A, B, C, D into C, A, B, D.
    std::rotate(recent_plans_.begin(), judged, judged + 1);
    return recent_plans_.front().second;
  }
  PlacementPreview preview = session_.checks().evaluate_placement_snapshot(session_.ordered_placements());
  if (recent_plans_.size() == RECENT_PLANS) recent_plans_.pop_back();
  recent_plans_.emplace_front(current, preview);
  return preview;
}

bool WholePlanJudgement::keep_if_better(KeptPlan& kept, const OrderedMap<QString, Placement>& rollback,
                                        TrialComparison comparison) {
  const PlacementPreview plan = evaluate_whole_plan();
  const PlanQualityKey key = authoritative_quality_key(plan);
  const bool better = comparison == TrialComparison::WholeKey
                          ? key < kept.key
                          : quality_moves::without_tie_break(key) < quality_moves::without_tie_break(kept.key);
  // Both comparisons are strict, so a trial that merely equals the kept key is rolled back.
  if (!errors_within(plan, kept.allowed_errors) || !better) {
    session_.restore_placements(rollback);
    return false;
  }
  // The allowed errors are replaced, not merged: an error this plan no longer shows counts as new
  // if a later trial brings it back.
  kept = {.key = key, .allowed_errors = preview_error_fingerprints(plan)};
  return true;
}

// The preview must belong to the current placements, since only its warnings and error count are
// used and the rest is read from the session.
PlanQualityKey WholePlanJudgement::authoritative_quality_key(const PlacementPreview& preview) const {
  const OrderedMap<QString, Placement>& placements = session_.project().placements;
  const TimetablePlanQuality quality = principles_.plan_quality(placements, preview.warnings);
  QStringList tie_break;
  for (const Placement& placement : session_.ordered_placements()) {
    // Without a teaching period the text keeps its last colon, as in "c1:d2:p3:".
    tie_break.push_back(QStringList{placement.lesson_card_id, placement.teaching_day_id, placement.bell_period_id,
                                    placement.teaching_period_id.value_or(QString())}
                            .join(u':'));
  }
  return quality.lexicographic_key({.preview_mandatory_violations = static_cast<int>(preview.errors.size()),
                                    .stable_tie_break = tie_break});
}

// Sums over the assignments' own targets, not the session's placements; an empty list gives 0.
int WholePlanJudgement::after_source_wait_for_assignments(
    const std::vector<PlannedAssignment>& assignments) const {
  int total = 0;
  for (const PlannedAssignment& assignment : assignments) {
    total += principles_.after_source_waiting_slots(assignment.lesson_id, assignment.target, assignment.profile_id);
  }
  return total;
}

}  // namespace zorvek
