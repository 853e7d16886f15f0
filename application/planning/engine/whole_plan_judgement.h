#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/timetable_plan_quality.h"
#include "application/planning/workspace/planning_records.h"
#include "domain/ordered_map.h"
#include "domain/records/placement.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace zorvek {

class PlanningWorkspace;
class TimetablePrinciplesEvaluator;

// The plan an improvement pass keeps: its quality key and the errors it shows, which a trial
// may keep but never add to.
struct KeptPlan {
  PlanQualityKey key{};
  QSet<QString> allowed_errors{};
};

// How much better a trial's key must be than the kept one: better as a whole, or better apart
// from the stable tie-break (a swap changes which card holds which cell, and only what changed
// in the timetable may count).
enum class TrialComparison { WholeKey, WithoutTieBreak };

namespace quality_moves {

// The key of a plan without its stable tie-break: the moves that swap two cards compare
// plans by what changed in the timetable, not by which card holds which cell.
inline PlanQualityKey without_tie_break(PlanQualityKey key) {
  key.stable_tie_break.clear();
  return key;
}

}  // namespace quality_moves

// The whole plan as the checks see it, and the quality key the improvement passes rank plans
// by. The construction planner owns one for its run and keeps its last evaluation here.
class WholePlanJudgement {
 public:
  WholePlanJudgement(PlanningWorkspace& session, const TimetablePrinciplesEvaluator& principles)
      : session_(session), principles_(principles) {}

  // Every placement of the workspace in card id order. The phases judge each trial by it and
  // begin by judging the plan they were handed, which is often the one the phase before them
  // judged last, and a mending that fails puts back a plan judged a few trials before: the
  // last few evaluations are kept and reused while the placements are the same (cards and
  // rules never change during a run).
  PlacementPreview evaluate_whole_plan();
  PlanQualityKey authoritative_quality_key(const PlacementPreview& preview) const;
  int after_source_wait_for_assignments(const std::vector<PlannedAssignment>& assignments) const;
  // The accept step of the improvement passes, once a trial's change is on the workspace: the
  // whole plan is judged, and a plan without a new error whose key is better becomes the kept
  // plan; any other plan is undone by giving the workspace `rollback` back.
  bool keep_if_better(KeptPlan& kept, const OrderedMap<QString, Placement>& rollback, TrialComparison comparison);

 private:
  PlanningWorkspace& session_;
  const TimetablePrinciplesEvaluator& principles_;
  // The placements of the last whole-plan evaluations, the latest first (copies sharing the
  // workspace's storage until the next move), and what each evaluation found.
  using JudgedPlan = std::pair<OrderedMap<QString, Placement>, PlacementPreview>;
  static constexpr std::size_t RECENT_PLANS = 4;
  std::deque<JudgedPlan> recent_plans_{};
};

}  // namespace zorvek
