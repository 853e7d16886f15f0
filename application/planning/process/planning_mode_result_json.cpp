#include "application/planning/process/planning_mode_result_json.h"

#include "application/planning/process/planning_json_fields.h"
#include "application/planning/process/planning_record_json.h"
#include "application/planning/process/planning_result_json.h"

#include <QJsonArray>

#include <array>
#include <limits>

namespace zorvek {

namespace {

QJsonArray texts_json(const QStringList& texts) { return QJsonArray::fromStringList(texts); }

template <class Record>
QJsonArray records_json(const std::vector<Record>& records) {
  return json_list(records, [](const Record& record) { return to_json(record); });
}

QJsonArray integers_json(const std::vector<int>& values) {
  return json_list(values, [](int value) { return QJsonValue(value); });
}

std::optional<int> integer_from_json(const QJsonValue& value) {
  const auto whole = json_whole_number(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!whole) return std::nullopt;
  return static_cast<int>(*whole);
}

std::optional<QStringList> texts_from_json(const QJsonValue& value) {
  JsonFields fields(QJsonObject{{"texts", value}});
  QStringList texts = fields.texts("texts");
  if (!fields.ok()) return std::nullopt;
  return texts;
}

constexpr std::array OPTIMISATION_STATUSES{OptimisationStatus::Improved,  OptimisationStatus::NoBetterPlan,
                                           OptimisationStatus::NotProven, OptimisationStatus::Cancelled,
                                           OptimisationStatus::Stale,     OptimisationStatus::InvalidConfiguration,
                                           OptimisationStatus::NoMovable};
constexpr std::array REGENERATION_STATUSES{RegenerationStatus::Complete,  RegenerationStatus::ImprovedScope,
                                           RegenerationStatus::NoPlan,    RegenerationStatus::NotProven,
                                           RegenerationStatus::Cancelled, RegenerationStatus::Stale,
                                           RegenerationStatus::InvalidConfiguration};

template <class Status, std::size_t N, class Value>
std::optional<Status> status_of(const std::array<Status, N>& statuses, Value value_of, const QString& text) {
  for (Status status : statuses) {
    if (value_of(status) == text) return status;
  }
  return std::nullopt;
}

}  // namespace

QJsonObject to_json(const PlanningComparisonMetrics& metrics) {
  return {{"placed_count", metrics.placed_count},
          {"unplaced_count", metrics.unplaced_count},
          {"mandatory_violations", metrics.mandatory_violations},
          {"soft_quality_penalty", metrics.soft_quality_penalty},
          {"changed_placements", metrics.changed_placements},
          {"protected_placements", metrics.protected_placements},
          {"outside_scope_changes", metrics.outside_scope_changes},
          {"broken_compound_units", metrics.broken_compound_units},
          {"class_gaps", metrics.class_gaps},
          {"leading_empty_class_periods", metrics.leading_empty_class_periods},
          {"overlong_class_days", metrics.overlong_class_days},
          {"same_subject_clustering", metrics.same_subject_clustering},
          {"weekly_imbalance", metrics.weekly_imbalance},
          {"teacher_gaps", metrics.teacher_gaps},
          {"severe_deviations", metrics.severe_deviations},
          {"student_quality_penalty", metrics.student_quality_penalty},
          {"teacher_quality_penalty", metrics.teacher_quality_penalty},
          {"room_travel_penalty", metrics.room_travel_penalty},
          {"recommended_penalty", metrics.recommended_penalty},
          {"emergency_placements", metrics.emergency_placements},
          {"rule_contradictions", metrics.rule_contradictions},
          {"maximum_student_penalty", metrics.maximum_student_penalty},
          {"student_minimax_penalty", integers_json(metrics.student_minimax_penalty)}};
}

std::optional<PlanningComparisonMetrics> planning_comparison_metrics_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  PlanningComparisonMetrics metrics{
      .placed_count = fields.integer("placed_count"),
      .unplaced_count = fields.integer("unplaced_count"),
      .mandatory_violations = fields.integer("mandatory_violations"),
      .soft_quality_penalty = fields.integer("soft_quality_penalty"),
      .changed_placements = fields.integer("changed_placements"),
      .protected_placements = fields.integer("protected_placements"),
      .outside_scope_changes = fields.integer("outside_scope_changes"),
      .broken_compound_units = fields.integer("broken_compound_units"),
      .class_gaps = fields.integer("class_gaps"),
      .leading_empty_class_periods = fields.integer("leading_empty_class_periods"),
      .overlong_class_days = fields.integer("overlong_class_days"),
      .same_subject_clustering = fields.integer("same_subject_clustering"),
      .weekly_imbalance = fields.integer("weekly_imbalance"),
      .teacher_gaps = fields.integer("teacher_gaps"),
      .severe_deviations = fields.integer("severe_deviations"),
      .student_quality_penalty = fields.integer("student_quality_penalty"),
      .teacher_quality_penalty = fields.integer("teacher_quality_penalty"),
      .room_travel_penalty = fields.integer("room_travel_penalty"),
      .recommended_penalty = fields.integer("recommended_penalty"),
      .emergency_placements = fields.integer("emergency_placements"),
      .rule_contradictions = fields.integer("rule_contradictions"),
      .maximum_student_penalty = fields.integer("maximum_student_penalty"),
      .student_minimax_penalty = fields.list("student_minimax_penalty", integer_from_json)};
  if (!fields.ok()) return std::nullopt;
  return metrics;
}

QJsonObject to_json(const PlacementChange& change) {
  return {{"card_id", change.card_id},
          {"atomic_unit_id", change.atomic_unit_id},
          {"change_type", change.change_type},
          {"before", optional_record_json(change.before)},
          {"after", optional_record_json(change.after)},
          {"reason_hu", change.reason_hu}};
}

std::optional<PlacementChange> placement_change_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  PlacementChange change{.card_id = fields.text("card_id"),
                         .atomic_unit_id = fields.text("atomic_unit_id"),
                         .change_type = fields.text("change_type"),
                         .before = fields.optional_record("before", placement_from_json),
                         .after = fields.optional_record("after", placement_from_json),
                         .reason_hu = fields.text("reason_hu")};
  if (!fields.ok()) return std::nullopt;
  return change;
}

QJsonObject to_json(const PlanningChangeSet& change_set) {
  return {{"run_id", change_set.run_id},
          {"mode", change_set.mode},
          {"source_snapshot_fingerprint", change_set.source_snapshot_fingerprint},
          {"scope_fingerprint", change_set.scope_fingerprint},
          {"protection_fingerprint", change_set.protection_fingerprint},
          {"settings_fingerprint", change_set.settings_fingerprint},
          {"before_placements", records_json(change_set.before_placements)},
          {"after_placements", records_json(change_set.after_placements)},
          {"changes", records_json(change_set.changes)},
          {"changed_card_ids", texts_json(change_set.changed_card_ids)},
          {"changed_atomic_unit_ids", texts_json(change_set.changed_atomic_unit_ids)},
          {"protected_card_ids", texts_json(change_set.protected_card_ids)},
          {"outside_fixed_card_ids", texts_json(change_set.outside_fixed_card_ids)},
          {"before_metrics", to_json(change_set.before_metrics)},
          {"after_metrics", to_json(change_set.after_metrics)},
          {"explored_states", change_set.explored_states},
          {"elapsed_ms", change_set.elapsed_ms},
          {"resolved_scope", to_json(change_set.resolved_scope)}};
}

std::optional<PlanningChangeSet> planning_change_set_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  PlanningChangeSet change_set{
      .run_id = fields.text("run_id"),
      .mode = fields.text("mode"),
      .source_snapshot_fingerprint = fields.text("source_snapshot_fingerprint"),
      .scope_fingerprint = fields.text("scope_fingerprint"),
      .protection_fingerprint = fields.text("protection_fingerprint"),
      .settings_fingerprint = fields.text("settings_fingerprint"),
      .before_placements = fields.list("before_placements", placement_from_json),
      .after_placements = fields.list("after_placements", placement_from_json),
      .changes = fields.list("changes", placement_change_from_json),
      .changed_card_ids = fields.texts("changed_card_ids"),
      .changed_atomic_unit_ids = fields.texts("changed_atomic_unit_ids"),
      .protected_card_ids = fields.texts("protected_card_ids"),
      .outside_fixed_card_ids = fields.texts("outside_fixed_card_ids"),
      .before_metrics = fields.record("before_metrics", planning_comparison_metrics_from_json),
      .after_metrics = fields.record("after_metrics", planning_comparison_metrics_from_json),
      .explored_states = fields.integer("explored_states"),
      .elapsed_ms = fields.real("elapsed_ms"),
      .resolved_scope = fields.record("resolved_scope", materialized_planning_scope_from_json)};
  if (!fields.ok()) return std::nullopt;
  return change_set;
}

QJsonObject to_json(const MaterializedMovableScope& scope) {
  return {{"scope_card_ids", texts_json(scope.scope_card_ids)},
          {"placed_card_ids", texts_json(scope.placed_card_ids)},
          {"unplaced_card_ids", texts_json(scope.unplaced_card_ids)},
          {"movable_card_ids", texts_json(scope.movable_card_ids)},
          {"protected_card_ids", texts_json(scope.protected_card_ids)},
          {"outside_fixed_card_ids", texts_json(scope.outside_fixed_card_ids)},
          {"atomic_units", json_list(scope.atomic_units, [](const QStringList& unit) { return texts_json(unit); })},
          {"closure_added_card_ids", texts_json(scope.closure_added_card_ids)},
          {"closure_required", scope.closure_required},
          {"scope_fingerprint", scope.scope_fingerprint},
          {"protection_fingerprint", scope.protection_fingerprint},
          {"source_scope", optional_record_json(scope.source_scope)},
          {"requested_card_ids", texts_json(scope.requested_card_ids)},
          {"swap_partner_card_ids", texts_json(scope.swap_partner_card_ids)}};
}

std::optional<MaterializedMovableScope> materialized_movable_scope_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  MaterializedMovableScope scope{
      .scope_card_ids = fields.texts("scope_card_ids"),
      .placed_card_ids = fields.texts("placed_card_ids"),
      .unplaced_card_ids = fields.texts("unplaced_card_ids"),
      .movable_card_ids = fields.texts("movable_card_ids"),
      .protected_card_ids = fields.texts("protected_card_ids"),
      .outside_fixed_card_ids = fields.texts("outside_fixed_card_ids"),
      .atomic_units = fields.list("atomic_units", texts_from_json),
      .closure_added_card_ids = fields.texts("closure_added_card_ids"),
      .closure_required = fields.boolean("closure_required"),
      .scope_fingerprint = fields.text("scope_fingerprint"),
      .protection_fingerprint = fields.text("protection_fingerprint"),
      .source_scope = fields.optional_record("source_scope", materialized_planning_scope_from_json),
      .requested_card_ids = fields.texts("requested_card_ids"),
      .swap_partner_card_ids = fields.texts("swap_partner_card_ids")};
  if (!fields.ok()) return std::nullopt;
  return scope;
}

QJsonObject to_json(const OptimizationResult& result) {
  return {{"status", optimisation_status_value(result.status)},
          {"snapshot_fingerprint", result.snapshot_fingerprint},
          {"movable_scope", to_json(result.movable_scope)},
          {"change_set", optional_record_json(result.change_set)},
          {"advisor", records_json(result.advisor)},
          {"explored_states", result.explored_states},
          {"elapsed_ms", result.elapsed_ms},
          {"message_hu", result.message_hu},
          {"baseline_metrics",
           optional_record_json(result.baseline_metrics)},
          {"baseline_scored_warning_count", result.baseline_scored_warning_count},
          {"result_scored_warning_count", result.result_scored_warning_count}};
}

std::optional<OptimizationResult> optimization_result_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  const auto status = status_of(OPTIMISATION_STATUSES, optimisation_status_value, fields.text("status"));
  if (!status) fields.fail();
  OptimizationResult result{
      .status = status.value_or(OptimisationStatus::NotProven),
      .snapshot_fingerprint = fields.text("snapshot_fingerprint"),
      .movable_scope = fields.record("movable_scope", materialized_movable_scope_from_json),
      .change_set = fields.optional_record("change_set", planning_change_set_from_json),
      .advisor = fields.list("advisor", advisor_suggestion_from_json),
      .explored_states = fields.integer("explored_states"),
      .elapsed_ms = fields.real("elapsed_ms"),
      .message_hu = fields.text("message_hu"),
      .baseline_metrics = fields.optional_record("baseline_metrics", planning_comparison_metrics_from_json),
      .baseline_scored_warning_count = fields.integer("baseline_scored_warning_count"),
      .result_scored_warning_count = fields.integer("result_scored_warning_count")};
  if (!fields.ok()) return std::nullopt;
  return result;
}

QJsonObject to_json(const RegenerationResult& result) {
  return {{"status", regeneration_status_value(result.status)},
          {"snapshot_fingerprint", result.snapshot_fingerprint},
          {"movable_scope", to_json(result.movable_scope)},
          {"change_set", optional_record_json(result.change_set)},
          {"advisor", records_json(result.advisor)},
          {"explored_states", result.explored_states},
          {"elapsed_ms", result.elapsed_ms},
          {"message_hu", result.message_hu}};
}

std::optional<RegenerationResult> regeneration_result_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  const auto status = status_of(REGENERATION_STATUSES, regeneration_status_value, fields.text("status"));
  if (!status) fields.fail();
  RegenerationResult result{.status = status.value_or(RegenerationStatus::NotProven),
                            .snapshot_fingerprint = fields.text("snapshot_fingerprint"),
                            .movable_scope = fields.record("movable_scope", materialized_movable_scope_from_json),
                            .change_set = fields.optional_record("change_set", planning_change_set_from_json),
                            .advisor = fields.list("advisor", advisor_suggestion_from_json),
                            .explored_states = fields.integer("explored_states"),
                            .elapsed_ms = fields.real("elapsed_ms"),
                            .message_hu = fields.text("message_hu")};
  if (!fields.ok()) return std::nullopt;
  return result;
}

}  // namespace zorvek
