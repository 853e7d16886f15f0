/*
 * Converts the planning request's records to JSON and back, using one field table per record for
 * both directions so that the keys written and the keys read cannot drift apart. The tables come
 * from the included field headers, not from here. Reading gives a record only when the members fit
 * the table, and every record except the view context must also pass its own make function.
 */
#include "application/planning/process/planning_record_json.h"

#include "application/planning/process/json_record_description.h"
#include "application/planning/services/planning_run_record_fields.h"
#include "application/planning/workspace/planning_scope_fields.h"

namespace zorvek {

QJsonObject to_json(const SearchBudget& budget) { return write_json_fields(budget, SEARCH_BUDGET_FIELDS); }

std::optional<SearchBudget> search_budget_from_json(const QJsonValue& value) {
  return read_validated_json_fields<SearchBudget>(value, SEARCH_BUDGET_FIELDS, make_search_budget);
}

QJsonObject to_json(const PlanningProtection& protection) {
  return write_json_fields(protection, PLANNING_PROTECTION_FIELDS);
}

// Reads in two steps because the ids as received are still needed after validation:
// make_planning_protection builds a new record from them, and the two lists are then compared. A
// list that validation accepts but changes in any way, even in order alone, is therefore refused
// and not quietly corrected.
std::optional<PlanningProtection> planning_protection_from_json(const QJsonValue& value) {
  const std::optional<PlanningProtection> read =
      read_json_fields<PlanningProtection>(value, PLANNING_PROTECTION_FIELDS);
  if (!read) return std::nullopt;
  auto protection = validated(make_planning_protection, read->protected_card_ids);
  // The written form is the normalised one; anything else did not come from to_json.
  if (protection && protection->protected_card_ids != read->protected_card_ids) return std::nullopt;
  return protection;
}

QJsonObject to_json(const OptimisationSettings& settings) {
  return write_json_fields(settings, OPTIMISATION_SETTINGS_FIELDS);
}

std::optional<OptimisationSettings> optimisation_settings_from_json(const QJsonValue& value) {
  return read_validated_json_fields<OptimisationSettings>(value, OPTIMISATION_SETTINGS_FIELDS,
                                                         make_optimisation_settings);
}

QJsonObject to_json(const PlanningViewContext& context) {
  return write_json_fields(context, PLANNING_VIEW_CONTEXT_FIELDS);
}

// The view context has no make function in this read, so a value with well-formed members is
// accepted whatever they hold.
std::optional<PlanningViewContext> planning_view_context_from_json(const QJsonValue& value) {
  return read_json_fields<PlanningViewContext>(value, PLANNING_VIEW_CONTEXT_FIELDS);
}

QJsonObject to_json(const MaterializedPlanningScope& scope) {
  return write_json_fields(scope, MATERIALIZED_PLANNING_SCOPE_FIELDS);
}

std::optional<MaterializedPlanningScope> materialized_planning_scope_from_json(const QJsonValue& value) {
  return read_validated_json_fields<MaterializedPlanningScope>(value, MATERIALIZED_PLANNING_SCOPE_FIELDS,
                                                              make_materialized_planning_scope);
}

}  // namespace zorvek
