#pragma once

#include "application/planning/engine/finishing_steps.h"
#include "application/planning/engine/global_coverage.h"
#include "application/planning/engine/global_student_gap_positions.h"
#include "application/planning/engine/incremental_planner.h"

#include <QString>

namespace zorvek {

// Each profile's share of the strategy's partial rescue budget, which the profiles that hold
// assignments share: never less than 8.
int partial_rescue_limit(const PlannerStrategy& strategy, int affected_profiles);

// The finishing phases of a run. They act at three places in it: before the linked-unit
// phases (the global attempt), after the end-of-day phase (the deep-only repair), and after
// the authoritative check (placing what is left, the partial plan's rescue, the quality
// phases and the room-safety check). They work on the run's shared state.
class FinishingPhases {
 public:
  explicit FinishingPhases(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), strategy_(planner.strategy()), options_(planner.options()) {}

  void run_global_attempt(FinishingRun& run);
  void run_deep_repair(FinishingRun& run);
  void run_finishing_phases(FinishingRun& run);

 private:
  // The first of the finishing phases: rounds of the repairs that place cards (the ejection
  // chains, each round walking from another seed, and the coverage repair) while the plan is
  // incomplete and time is left, before any time goes to the partial plan's quality; a round
  // that places nothing widens the coverage repair's reach, and one at its widest reach that
  // places nothing ends them. A quick run makes one round.
  void place_what_is_left(FinishingRun& run);

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerStrategy& strategy_;
  PlannerOptions& options_;
};

}  // namespace zorvek
