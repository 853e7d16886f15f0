#pragma once

#include "application/planning/services/planning_mode_records.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace zorvek {

// The JSON forms of the optimisation and regeneration results that the planning child
// process sends back: the result with its movable scope and its change set with the
// placements before and after, the changes and the comparison figures. Every *_from_json
// reads member by member and returns nothing for anything but the written form; the records
// come back equal, field for field, to what was written.

QJsonObject to_json(const PlanningComparisonMetrics& metrics);
std::optional<PlanningComparisonMetrics> planning_comparison_metrics_from_json(const QJsonValue& value);

QJsonObject to_json(const PlacementChange& change);
std::optional<PlacementChange> placement_change_from_json(const QJsonValue& value);

QJsonObject to_json(const PlanningChangeSet& change_set);
std::optional<PlanningChangeSet> planning_change_set_from_json(const QJsonValue& value);

QJsonObject to_json(const MaterializedMovableScope& scope);
std::optional<MaterializedMovableScope> materialized_movable_scope_from_json(const QJsonValue& value);

QJsonObject to_json(const OptimizationResult& result);
std::optional<OptimizationResult> optimization_result_from_json(const QJsonValue& value);

QJsonObject to_json(const RegenerationResult& result);
std::optional<RegenerationResult> regeneration_result_from_json(const QJsonValue& value);

}  // namespace zorvek
