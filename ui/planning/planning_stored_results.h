#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/workspace/batch_records.h"

#include <QHash>

#include <optional>

namespace zorvek {

// The last result of each planning mode, kept until a new run, an edit or leaving the page
// replaces it, with the depth and the room choice of the run that made it. A placement run
// leaves its feasibility answer and the plan that witnesses it; the other modes leave their
// change-set result.
class PlanningStoredResults {
 public:
  // Keeps a result for its mode; the depth is kept only when known.
  void keep(PlanningMode mode, const PlanningRunResult& result, const std::optional<SearchBudget>& budget,
            bool assign_rooms);
  // Forgets the result of one mode, ahead of the run that replaces it.
  void drop(PlanningMode mode);
  // Forgets every result and the depth of the given mode; the room choices stay.
  void clear(PlanningMode mode);
  // Forgets every result, depth and room choice.
  void forget_all();

  // The depth of the run that made the mode's result, when known.
  std::optional<SearchBudget> budget(PlanningMode mode) const;
  // Whether the stored result of a mode is applied with room assignment.
  bool assigns_rooms(PlanningMode mode) const { return assign_rooms_.value(mode, false); }
  void set_assigns_rooms(PlanningMode mode, bool assign_rooms) { assign_rooms_.insert(mode, assign_rooms); }
  // The change set of an optimisation or regeneration result; null for placement or none.
  const PlanningChangeSet* change_set(PlanningMode mode) const;
  // The scope the mode's result was made for.
  std::optional<MaterializedPlanningScope> scope(PlanningMode mode) const;

  std::optional<BatchPlacementPlan> placement_plan{};
  std::optional<FeasibilityResult> feasibility_result{};
  std::optional<OptimizationResult> optimization_result{};
  std::optional<RegenerationResult> regeneration_result{};

 private:
  QHash<PlanningMode, SearchBudget> budgets_{};
  QHash<PlanningMode, bool> assign_rooms_{};
};

}  // namespace zorvek
