/*
 * Holds the latest result of each planning mode, together with the search budget and room choice
 * it was run with. A run is stored by the type of its result, and readers ask by mode for its
 * change set, scope or budget. Results and run settings are kept apart, so dropping a result
 * doesn't remove its budget.
 */
#include "ui/planning/planning_stored_results.h"

#include <variant>

namespace zorvek {

// The type held by the variant picks the slot, while mode only keys the budget and room choice, so
// the caller must pass the mode that belongs to the result.
void PlanningStoredResults::keep(PlanningMode mode, const PlanningRunResult& result,
                                 const std::optional<SearchBudget>& budget, bool assign_rooms) {
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    feasibility_result = *placement;
    // Overwritten on each placement run, so the plan of an earlier run can't outlive it.
    placement_plan = placement->witness_plan;
  } else if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    optimization_result = *optimisation;
  } else {
    regeneration_result = std::get<RegenerationResult>(result);
  }
  // A run without a budget leaves the one stored earlier for this mode.
  if (budget) budgets_.insert(mode, *budget);
  assign_rooms_.insert(mode, assign_rooms);
}

void PlanningStoredResults::drop(PlanningMode mode) {
  switch (mode) {
    case PlanningMode::Placement:
      placement_plan.reset();
      feasibility_result.reset();
      return;
    case PlanningMode::Optimisation:
      optimization_result.reset();
      return;
    case PlanningMode::Regeneration:
      regeneration_result.reset();
      return;
  }
}

// Resets the results of all modes, whichever is given; the mode only selects the budget to remove.
void PlanningStoredResults::clear(PlanningMode mode) {
  placement_plan.reset();
  feasibility_result.reset();
  optimization_result.reset();
  regeneration_result.reset();
  budgets_.remove(mode);
}

void PlanningStoredResults::forget_all() {
  placement_plan.reset();
  feasibility_result.reset();
  optimization_result.reset();
  regeneration_result.reset();
  budgets_.clear();
  assign_rooms_.clear();
}

std::optional<SearchBudget> PlanningStoredResults::budget(PlanningMode mode) const {
  // value() would return a default budget for a missing key, so presence is checked first.
  return budgets_.contains(mode) ? std::optional<SearchBudget>(budgets_.value(mode)) : std::nullopt;
}

// The pointer leads into the stored result, so don't hold it across a keep, drop or clear.
// Placement has no change set and gives null.
const PlanningChangeSet* PlanningStoredResults::change_set(PlanningMode mode) const {
  if (mode == PlanningMode::Optimisation) {
    return optimization_result && optimization_result->change_set ? &*optimization_result->change_set : nullptr;
  }
  if (mode == PlanningMode::Regeneration) {
    return regeneration_result && regeneration_result->change_set ? &*regeneration_result->change_set : nullptr;
  }
  return nullptr;
}

std::optional<MaterializedPlanningScope> PlanningStoredResults::scope(PlanningMode mode) const {
  if (mode == PlanningMode::Placement) {
    // The plan's own scope goes first; the scope of the run serves when there is no plan or it
    // carries none.
    if (placement_plan && placement_plan->resolved_scope) return placement_plan->resolved_scope;
    if (feasibility_result) return feasibility_result->scope;
    return std::nullopt;
  }
  // Shared by the two result types, which have the same member names. Without a change set, the
  // source of the movable scope is used.
  const auto scope_of = [](const auto& result) -> std::optional<MaterializedPlanningScope> {
    if (result.change_set) return result.change_set->resolved_scope;
    return result.movable_scope.source_scope;
  };
  if (mode == PlanningMode::Optimisation) return optimization_result ? scope_of(*optimization_result) : std::nullopt;
  return regeneration_result ? scope_of(*regeneration_result) : std::nullopt;
}

}  // namespace zorvek
