#include "application/planning/workspace/planner_strategy.h"

#include "domain/folded_text.h"

#include <initializer_list>

namespace zorvek {

namespace {

QString budget_key(const PlannerBudgetHints& budget) {
  for (const std::optional<QString>* field : {&budget.strategy, &budget.identifier, &budget.name}) {
    if (*field && !(*field)->isEmpty()) return folded_text(**field);
  }
  return {};
}

bool contains_any(const QString& key, std::initializer_list<QStringView> needles) {
  for (QStringView needle : needles) {
    if (key.contains(needle)) return true;
  }
  return false;
}

}  // namespace

PlannerStrategy PlannerStrategy::quick() {
  return {.identifier = QStringLiteral("quick"), .valid_candidate_limit = 2, .target_evaluation_limit = 32,
          .single_repair_limit = 1, .two_step_repair_limit = 0, .quality_passes = 0, .solver_workers = 1,
          .global_repair_time_limit_s = 20.0};
}

PlannerStrategy PlannerStrategy::normal() {
  return {.identifier = QStringLiteral("normal"), .valid_candidate_limit = 5, .target_evaluation_limit = 64,
          .single_repair_limit = 8, .two_step_repair_limit = 4, .quality_passes = 1, .solver_workers = 4,
          .global_repair_time_limit_s = 20.0};
}

PlannerStrategy PlannerStrategy::deep() {
  return {.identifier = QStringLiteral("deep"), .valid_candidate_limit = 10, .target_evaluation_limit = 128,
          .single_repair_limit = 24, .two_step_repair_limit = 12, .quality_passes = 3, .solver_workers = 6,
          .global_repair_time_limit_s = 90.0};
}

PlannerStrategy PlannerStrategy::very_deep() {
  return {.identifier = QStringLiteral("deep"), .valid_candidate_limit = 16, .target_evaluation_limit = 192,
          .single_repair_limit = 40, .two_step_repair_limit = 24, .quality_passes = 5, .solver_workers = 8,
          .global_repair_time_limit_s = 240.0};
}

PlannerStrategy PlannerStrategy::from_budget(const PlannerBudgetHints& budget) {
  const QString key = budget_key(budget);
  const double hard_limit = budget.hard_time_limit_s.value_or(0.0);
  if (hard_limit >= 600.0 || contains_any(key, {u"very", u"nagyon"})) return very_deep();
  if (contains_any(key, {u"deep", u"thorough", u"alapos", u"mély"})) return deep();
  if (contains_any(key, {u"quick", u"gyors"})) return quick();
  return normal();
}

PlannerStrategy PlannerStrategy::construction_strategy() const {
  return identifier == u"deep" ? normal() : quick();
}

}  // namespace zorvek
