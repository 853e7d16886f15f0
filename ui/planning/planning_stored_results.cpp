#include "ui/planning/planning_stored_results.h"

#include <variant>

namespace zorvek {

void PlanningStoredResults::keep(const QString& mode, const PlanningRunResult& result,
                                 const std::optional<SearchBudget>& budget, bool assign_rooms) {
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    feasibility_result = *placement;
    placement_plan = placement->witness_plan;
  } else if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    optimization_result = *optimisation;
  } else {
    regeneration_result = std::get<RegenerationResult>(result);
  }
  if (budget) budgets_.insert(mode, *budget);
  assign_rooms_.insert(mode, assign_rooms);
}

void PlanningStoredResults::drop(const QString& mode) {
  if (mode == QLatin1String("placement")) {
    placement_plan.reset();
    feasibility_result.reset();
  } else if (mode == QLatin1String("optimisation")) {
    optimization_result.reset();
  } else {
    regeneration_result.reset();
  }
}

void PlanningStoredResults::clear(const QString& mode) {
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

std::optional<SearchBudget> PlanningStoredResults::budget(const QString& mode) const {
  return budgets_.contains(mode) ? std::optional<SearchBudget>(budgets_.value(mode)) : std::nullopt;
}

const PlanningChangeSet* PlanningStoredResults::change_set(const QString& mode) const {
  if (mode == u"optimisation") {
    return optimization_result && optimization_result->change_set ? &*optimization_result->change_set : nullptr;
  }
  if (mode == u"regeneration") {
    return regeneration_result && regeneration_result->change_set ? &*regeneration_result->change_set : nullptr;
  }
  return nullptr;
}

std::optional<MaterializedPlanningScope> PlanningStoredResults::scope(const QString& mode) const {
  if (mode == u"placement") {
    if (placement_plan && placement_plan->resolved_scope) return placement_plan->resolved_scope;
    if (feasibility_result) return feasibility_result->scope;
    return std::nullopt;
  }
  const auto scope_of = [](const auto& result) -> std::optional<MaterializedPlanningScope> {
    if (result.change_set) return result.change_set->resolved_scope;
    return result.movable_scope.source_scope;
  };
  if (mode == u"optimisation") return optimization_result ? scope_of(*optimization_result) : std::nullopt;
  return regeneration_result ? scope_of(*regeneration_result) : std::nullopt;
}

}  // namespace zorvek
