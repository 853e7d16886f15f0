#pragma once

#include "application/planning/services/planning_protection.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/workspace/planning_scope.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace zorvek {

// The JSON forms of the records that a planning request carries into the planning child
// process. Every *_from_json reads member by member and returns nothing for a value that is
// not exactly the written form or that the record's own validation refuses, so a request
// that reads is a request the services accept.

QJsonObject to_json(const SearchBudget& budget);
std::optional<SearchBudget> search_budget_from_json(const QJsonValue& value);

QJsonObject to_json(const PlanningProtection& protection);
std::optional<PlanningProtection> planning_protection_from_json(const QJsonValue& value);

QJsonObject to_json(const OptimisationSettings& settings);
std::optional<OptimisationSettings> optimisation_settings_from_json(const QJsonValue& value);

QJsonObject to_json(const PlanningViewContext& context);
std::optional<PlanningViewContext> planning_view_context_from_json(const QJsonValue& value);

QJsonObject to_json(const MaterializedPlanningScope& scope);
std::optional<MaterializedPlanningScope> materialized_planning_scope_from_json(const QJsonValue& value);

}  // namespace zorvek
