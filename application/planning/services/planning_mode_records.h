#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/movable_scope.h"
#include "application/planning/services/optimization_objective.h"
#include "application/planning/services/planning_change_set.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/search_control.h"
#include "application/planning/workspace/planner_progress.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

// The outcome of one optimisation run. A change set comes only with Improved.
struct OptimizationResult {
  OptimisationStatus status = OptimisationStatus::NotProven;
  QString snapshot_fingerprint{};
  MaterializedMovableScope movable_scope{};
  std::optional<PlanningChangeSet> change_set{};
  std::vector<AdvisorSuggestion> advisor{};  // empty in this mode
  int explored_states = 0;
  double elapsed_ms = 0.0;
  QString message_hu{};
  std::optional<PlanningComparisonMetrics> baseline_metrics{};  // none when the run ended before measuring
  int baseline_scored_warning_count = 0;
  int result_scored_warning_count = 0;

  bool operator==(const OptimizationResult&) const = default;
};

// The outcome of one regeneration run. A change set comes only with Complete and ImprovedScope.
struct RegenerationResult {
  RegenerationStatus status = RegenerationStatus::NotProven;
  QString snapshot_fingerprint{};
  MaterializedMovableScope movable_scope{};
  std::optional<PlanningChangeSet> change_set{};
  std::vector<AdvisorSuggestion> advisor{};  // why the cards that a partial result leaves out stay out
  int explored_states = 0;
  double elapsed_ms = 0.0;
  QString message_hu{};

  bool operator==(const RegenerationResult&) const = default;
};

// What an optimisation or regeneration run is given besides its snapshot. The progress
// callback is called on the run's thread, also by the engine.
struct PlanningModeRunOptions {
  PlanningProtection protection{};
  OptimisationSettings settings{};
  CancellationEvent cancel_event{};
  PlannerProgress progress{};
  PlanningClock clock = steady_planning_clock();
  // The ending of each depth of a staged regeneration as the run reaches it, shallowest first,
  // with the depth's whole budget: a normal run reports its quick stage and then itself.
  std::function<void(const SearchBudget&, const RegenerationResult&)> regeneration_depth_ended{};
};

}  // namespace zorvek
