/*
 * Converts the results of an optimisation and a regeneration, with the records nested in them, to
 * JSON and back. Each record has one constant table that pairs a JSON name with a member and,
 * where needed, with a reader for that member. to_json and the matching from_json function both go
 * through the same table, so a field added there is covered in both directions. The tables call on
 * each other's records through the from_json functions: a result leads to its movable scope and
 * change set, and a change set to its changes and metrics.
 */
#include "application/planning/process/planning_mode_result_json.h"

#include "application/planning/process/json_record_description.h"
#include "application/planning/process/planning_record_json.h"
#include "application/planning/process/planning_result_json.h"

#include <array>
#include <tuple>

namespace zorvek {

namespace {

// The statuses handed to the reader of an optimisation's status field, together with
// optimisation_status_value. A status added to the enum has to be added here as well to be among
// them.
constexpr std::array OPTIMISATION_STATUSES{OptimisationStatus::Improved,  OptimisationStatus::NoBetterPlan,
                                           OptimisationStatus::NotProven, OptimisationStatus::Cancelled,
                                           OptimisationStatus::Stale,     OptimisationStatus::InvalidConfiguration,
                                           OptimisationStatus::NoMovable};
// A separate list, because the two modes have separate enums even where the names agree, as with
// Stale and Cancelled. Complete, ImprovedScope and NoPlan have no counterpart among the
// optimisation statuses.
constexpr std::array REGENERATION_STATUSES{RegenerationStatus::Complete,  RegenerationStatus::ImprovedScope,
                                           RegenerationStatus::NoPlan,    RegenerationStatus::NotProven,
                                           RegenerationStatus::Cancelled, RegenerationStatus::Stale,
                                           RegenerationStatus::InvalidConfiguration};

// A change set is what an optimisation or a regeneration proposes; a placement makes none.
constexpr std::array CHANGE_SET_MODES{PlanningMode::Optimisation, PlanningMode::Regeneration};

// None of these entries names a reader, as the record nests no other record of this code. The JSON
// names are string literals: renaming a member in C++ leaves the JSON as it was, while changing a
// literal changes what the other process has to understand. The table serves the metrics before
// and after a change as well as the baseline of an optimisation.
constexpr auto PLANNING_COMPARISON_METRICS_FIELDS = std::tuple{
    record_field("placed_count", &PlanningComparisonMetrics::placed_count),
    record_field("unplaced_count", &PlanningComparisonMetrics::unplaced_count),
    record_field("mandatory_violations", &PlanningComparisonMetrics::mandatory_violations),
    record_field("soft_quality_penalty", &PlanningComparisonMetrics::soft_quality_penalty),
    record_field("changed_placements", &PlanningComparisonMetrics::changed_placements),
    record_field("protected_placements", &PlanningComparisonMetrics::protected_placements),
    record_field("outside_scope_changes", &PlanningComparisonMetrics::outside_scope_changes),
    record_field("broken_compound_units", &PlanningComparisonMetrics::broken_compound_units),
    record_field("class_gaps", &PlanningComparisonMetrics::class_gaps),
    record_field("leading_empty_class_periods", &PlanningComparisonMetrics::leading_empty_class_periods),
    record_field("overlong_class_days", &PlanningComparisonMetrics::overlong_class_days),
    record_field("same_subject_clustering", &PlanningComparisonMetrics::same_subject_clustering),
    record_field("weekly_imbalance", &PlanningComparisonMetrics::weekly_imbalance),
    record_field("teacher_gaps", &PlanningComparisonMetrics::teacher_gaps),
    record_field("severe_deviations", &PlanningComparisonMetrics::severe_deviations),
    record_field("student_quality_penalty", &PlanningComparisonMetrics::student_quality_penalty),
    record_field("teacher_quality_penalty", &PlanningComparisonMetrics::teacher_quality_penalty),
    record_field("room_travel_penalty", &PlanningComparisonMetrics::room_travel_penalty),
    record_field("recommended_penalty", &PlanningComparisonMetrics::recommended_penalty),
    record_field("emergency_placements", &PlanningComparisonMetrics::emergency_placements),
    record_field("rule_contradictions", &PlanningComparisonMetrics::rule_contradictions),
    record_field("maximum_student_penalty", &PlanningComparisonMetrics::maximum_student_penalty),
    record_field("student_minimax_penalty", &PlanningComparisonMetrics::student_minimax_penalty)};

// A tuple rather than an array, since the entries differ in type: some describe a plain member,
// others carry a reader. Either of before and after may be missing, so both wrap
// placement_from_json in json_optional_record.
constexpr auto PLACEMENT_CHANGE_FIELDS = std::tuple{
    record_field("card_id", &PlacementChange::card_id),
    record_field("atomic_unit_id", &PlacementChange::atomic_unit_id),
    record_field("change_type", &PlacementChange::change_type),
    record_field("before", &PlacementChange::before, json_optional_record(placement_from_json)),
    record_field("after", &PlacementChange::after, json_optional_record(placement_from_json)),
    record_field("reason_hu", &PlacementChange::reason_hu)};

// The reader fits the shape of the member: json_list_of for lists of records, json_record for a
// single record that has to be there, json_enum for the mode. Plain lists such as changed_card_ids
// need none. The functions named here are defined further down and only declared by now, which is
// enough, as the table merely stores them and does not call them.
constexpr auto PLANNING_CHANGE_SET_FIELDS = std::tuple{
    record_field("run_id", &PlanningChangeSet::run_id),
    record_field("mode", &PlanningChangeSet::mode, json_enum(CHANGE_SET_MODES, planning_mode_key)),
    record_field("source_snapshot_fingerprint", &PlanningChangeSet::source_snapshot_fingerprint),
    record_field("scope_fingerprint", &PlanningChangeSet::scope_fingerprint),
    record_field("protection_fingerprint", &PlanningChangeSet::protection_fingerprint),
    record_field("settings_fingerprint", &PlanningChangeSet::settings_fingerprint),
    record_field("before_placements", &PlanningChangeSet::before_placements, json_list_of(placement_from_json)),
    record_field("after_placements", &PlanningChangeSet::after_placements, json_list_of(placement_from_json)),
    record_field("changes", &PlanningChangeSet::changes, json_list_of(placement_change_from_json)),
    record_field("changed_card_ids", &PlanningChangeSet::changed_card_ids),
    record_field("changed_atomic_unit_ids", &PlanningChangeSet::changed_atomic_unit_ids),
    record_field("protected_card_ids", &PlanningChangeSet::protected_card_ids),
    record_field("outside_fixed_card_ids", &PlanningChangeSet::outside_fixed_card_ids),
    record_field("before_metrics", &PlanningChangeSet::before_metrics, json_record(planning_comparison_metrics_from_json)),
    record_field("after_metrics", &PlanningChangeSet::after_metrics, json_record(planning_comparison_metrics_from_json)),
    record_field("explored_states", &PlanningChangeSet::explored_states),
    record_field("elapsed_ms", &PlanningChangeSet::elapsed_ms),
    record_field("resolved_scope", &PlanningChangeSet::resolved_scope, json_record(materialized_planning_scope_from_json))};

// Not to be confused with the materialized planning scope, which is a record of its own and
// appears here as source_scope. That one is optional here, whereas resolved_scope of a change set
// must be present. Several names, such as protected_card_ids and scope_fingerprint, occur in the
// change set too; each record carries its own value, and this code does not compare them.
constexpr auto MATERIALIZED_MOVABLE_SCOPE_FIELDS = std::tuple{
    record_field("scope_card_ids", &MaterializedMovableScope::scope_card_ids),
    record_field("placed_card_ids", &MaterializedMovableScope::placed_card_ids),
    record_field("unplaced_card_ids", &MaterializedMovableScope::unplaced_card_ids),
    record_field("movable_card_ids", &MaterializedMovableScope::movable_card_ids),
    record_field("protected_card_ids", &MaterializedMovableScope::protected_card_ids),
    record_field("outside_fixed_card_ids", &MaterializedMovableScope::outside_fixed_card_ids),
    record_field("atomic_units", &MaterializedMovableScope::atomic_units),
    record_field("closure_added_card_ids", &MaterializedMovableScope::closure_added_card_ids),
    record_field("closure_required", &MaterializedMovableScope::closure_required),
    record_field("scope_fingerprint", &MaterializedMovableScope::scope_fingerprint),
    record_field("protection_fingerprint", &MaterializedMovableScope::protection_fingerprint),
    record_field("source_scope", &MaterializedMovableScope::source_scope, json_optional_record(materialized_planning_scope_from_json)),
    record_field("requested_card_ids", &MaterializedMovableScope::requested_card_ids),
    record_field("swap_partner_card_ids", &MaterializedMovableScope::swap_partner_card_ids)};

// The movable scope is required, while the change set and the baseline metrics may be missing. A
// change set that is present is read all the way down: from here to planning_change_set_from_json,
// from there for each of its changes to placement_change_from_json, and then to
// placement_from_json for the two sides.
constexpr auto OPTIMIZATION_RESULT_FIELDS = std::tuple{
    record_field("status", &OptimizationResult::status, json_enum(OPTIMISATION_STATUSES, optimisation_status_value)),
    record_field("snapshot_fingerprint", &OptimizationResult::snapshot_fingerprint),
    record_field("movable_scope", &OptimizationResult::movable_scope, json_record(materialized_movable_scope_from_json)),
    record_field("change_set", &OptimizationResult::change_set, json_optional_record(planning_change_set_from_json)),
    record_field("advisor", &OptimizationResult::advisor, json_list_of(advisor_suggestion_from_json)),
    record_field("explored_states", &OptimizationResult::explored_states),
    record_field("elapsed_ms", &OptimizationResult::elapsed_ms),
    record_field("message_hu", &OptimizationResult::message_hu),
    record_field("baseline_metrics", &OptimizationResult::baseline_metrics, json_optional_record(planning_comparison_metrics_from_json)),
    record_field("baseline_scored_warning_count", &OptimizationResult::baseline_scored_warning_count),
    record_field("result_scored_warning_count", &OptimizationResult::result_scored_warning_count)};

// Has the same leading fields as an optimisation result, from the status to the message, but its
// own list of statuses, and neither baseline metrics nor warning counts. A field meant for both
// results has to be entered in both tables.
constexpr auto REGENERATION_RESULT_FIELDS = std::tuple{
    record_field("status", &RegenerationResult::status, json_enum(REGENERATION_STATUSES, regeneration_status_value)),
    record_field("snapshot_fingerprint", &RegenerationResult::snapshot_fingerprint),
    record_field("movable_scope", &RegenerationResult::movable_scope, json_record(materialized_movable_scope_from_json)),
    record_field("change_set", &RegenerationResult::change_set, json_optional_record(planning_change_set_from_json)),
    record_field("advisor", &RegenerationResult::advisor, json_list_of(advisor_suggestion_from_json)),
    record_field("explored_states", &RegenerationResult::explored_states),
    record_field("elapsed_ms", &RegenerationResult::elapsed_ms),
    record_field("message_hu", &RegenerationResult::message_hu)};

}  // namespace

// The to_json overloads are told apart by the type of the record alone, so generic code can write
// any of them by the same name.
QJsonObject to_json(const PlanningComparisonMetrics& record) { return write_json_fields(record, PLANNING_COMPARISON_METRICS_FIELDS); }

// The record type is given explicitly, because a JSON value does not reveal it; the readers
// therefore have names of their own instead of overloads. An empty optional stands for a value
// that did not read as this record.
std::optional<PlanningComparisonMetrics> planning_comparison_metrics_from_json(const QJsonValue& value) {
  return read_json_fields<PlanningComparisonMetrics>(value, PLANNING_COMPARISON_METRICS_FIELDS);
}

QJsonObject to_json(const PlacementChange& record) { return write_json_fields(record, PLACEMENT_CHANGE_FIELDS); }

// Also the item reader for the changes of a change set, so an edit here or in its table affects
// every change set that is read.
std::optional<PlacementChange> placement_change_from_json(const QJsonValue& value) {
  return read_json_fields<PlacementChange>(value, PLACEMENT_CHANGE_FIELDS);
}

QJsonObject to_json(const PlanningChangeSet& record) { return write_json_fields(record, PLANNING_CHANGE_SET_FIELDS); }

// Serves both kinds of result, which hold their change set as an optional record. The mode inside
// is read against CHANGE_SET_MODES, which has no placement mode, and is not compared with the kind
// of result around it.
std::optional<PlanningChangeSet> planning_change_set_from_json(const QJsonValue& value) {
  return read_json_fields<PlanningChangeSet>(value, PLANNING_CHANGE_SET_FIELDS);
}

QJsonObject to_json(const MaterializedMovableScope& record) { return write_json_fields(record, MATERIALIZED_MOVABLE_SCOPE_FIELDS); }

// Both results require this record, so its fields matter to each of them.
std::optional<MaterializedMovableScope> materialized_movable_scope_from_json(const QJsonValue& value) {
  return read_json_fields<MaterializedMovableScope>(value, MATERIALIZED_MOVABLE_SCOPE_FIELDS);
}

QJsonObject to_json(const OptimizationResult& record) { return write_json_fields(record, OPTIMIZATION_RESULT_FIELDS); }

// The entry point for a whole optimisation result; the nested records are reached through the
// readers in its table. The caller has to test the returned optional before using it.
std::optional<OptimizationResult> optimization_result_from_json(const QJsonValue& value) {
  return read_json_fields<OptimizationResult>(value, OPTIMIZATION_RESULT_FIELDS);
}

QJsonObject to_json(const RegenerationResult& record) { return write_json_fields(record, REGENERATION_RESULT_FIELDS); }

// The counterpart for a regeneration. The JSON holds no field that names the kind of result, so
// the caller must know from elsewhere which of the two functions to call.
std::optional<RegenerationResult> regeneration_result_from_json(const QJsonValue& value) {
  return read_json_fields<RegenerationResult>(value, REGENERATION_RESULT_FIELDS);
}

}  // namespace zorvek
