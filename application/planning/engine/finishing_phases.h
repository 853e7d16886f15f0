#pragma once

#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/finishing_steps.h"
#include "application/planning/engine/global_coverage.h"
#include "application/planning/engine/global_student_gap_positions.h"
#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// Each profile's share of the strategy's partial rescue budget, which the profiles that hold
// assignments share: never less than 8.
int partial_rescue_limit(const PlannerStrategy& strategy, int affected_profiles);

// The finishing phases of a run. They act at three places in it: before the linked-unit
// phases (the global attempt), after the end-of-day phase (the deep-only repair), and after
// the mending rounds, as the steps of the run's pipeline (placing what is left, the partial
// plan's rescue, the quality phases) and the room-safety check that ends the run. One object
// serves the steps of one run: whether the plan is complete, and what the room-safety check
// falls back to, are taken once, before the first quality phase. They work on the run's
// shared state.
class FinishingPhases {
 public:
  explicit FinishingPhases(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), strategy_(planner.strategy()), options_(planner.options()) {}

  void run_global_attempt(FinishingRun& run);
  void run_deep_repair(FinishingRun& run);

  // Rounds of the repairs that place cards (the ejection chains, each round walking from
  // another seed, and the coverage repair) while the plan is incomplete and time is left,
  // before any time goes to the partial plan's quality; a round that places nothing widens the
  // coverage repair's reach, and one at its widest reach that places nothing ends them.
  // Without repeated rounds it makes one.
  void place_what_is_left(FinishingRun& run, const PlacingSettings& settings, const EjectionSettings& ejection);
  // The quality of an incomplete plan that no deeper stage goes on from, profile by profile.
  void rescue_partial_plan(FinishingRun& run, const QualitySettings& settings);
  // The compactness search of a plan that is not handed over.
  void compact(FinishingRun& run, const SearchSlice& slice);
  // The phases of a complete plan.
  void balance_days(FinishingRun& run, const DailyBalanceSettings& settings);
  void compact_after_source(FinishingRun& run);
  void improve_profiles(FinishingRun& run, const QualitySettings& settings);
  // The run's last step: a plan whose rooms cannot all be assigned falls back to the plan as
  // it stood before the quality phases.
  void keep_rooms_safe(FinishingRun& run);

 private:
  struct QualityStart {
    bool complete = false;
    bool hands_over = false;
    OrderedMap<QString, Placement> room_safe_placements;
    std::vector<PlannedAssignment> room_safe_assignments;
  };

  // Taken once, before the first quality phase: whether the plan is complete (the quality
  // phase then begins), whether it is handed over, and the room-safety fallback.
  void begin_quality(FinishingRun& run);
  // Whether the phases of a complete plan run now.
  bool improves_complete_plan(FinishingRun& run);

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerStrategy& strategy_;
  PlannerOptions& options_;
  std::optional<QualityStart> quality_start_{};
};

}  // namespace zorvek
