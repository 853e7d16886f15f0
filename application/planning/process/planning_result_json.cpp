#include "application/planning/process/planning_result_json.h"

#include "application/planning/process/json_record_description.h"
#include "application/planning/process/planning_record_json.h"

#include <array>
#include <tuple>

namespace zorvek {

namespace {

constexpr std::array FEASIBILITY_STATUSES{FeasibilityStatus::Feasible,  FeasibilityStatus::PartiallyFeasible,
                                          FeasibilityStatus::Infeasible, FeasibilityStatus::NotProven,
                                          FeasibilityStatus::Cancelled,  FeasibilityStatus::Stale,
                                          FeasibilityStatus::InvalidConfiguration};

constexpr auto GRID_CELL_FIELDS = std::tuple{
    json_field("row", &GridCell::row),
    json_field("column", &GridCell::column)};

constexpr auto LESSON_CARD_FIELDS = std::tuple{
    json_field("id", &LessonCard::id),
    json_field("subject_id", &LessonCard::subject_id),
    json_field("teacher_id", &LessonCard::teacher_id),
    json_field("class_id", &LessonCard::class_id),
    json_field("group_id", &LessonCard::group_id),
    json_field("room_id", &LessonCard::room_id),
    json_field("colour_key", &LessonCard::colour_key),
    json_field("duration_units", &LessonCard::duration_units),
    json_field("week_mode", &LessonCard::week_mode),
    json_field("period_scope_kind", &LessonCard::period_scope_kind),
    json_field("teaching_period_id", &LessonCard::teaching_period_id),
    json_field("weekly_weight_half_units", &LessonCard::weekly_weight_half_units),
    json_field("import_contract_kind", &LessonCard::import_contract_kind),
    json_field("import_contract_version", &LessonCard::import_contract_version),
    json_field("import_assignment_hmac", &LessonCard::import_assignment_hmac),
    json_field("import_unit_index", &LessonCard::import_unit_index),
    json_field("title_override", &LessonCard::title_override),
    json_field("notes", &LessonCard::notes),
    json_field("counts_towards_class_daily_max", &LessonCard::counts_towards_class_daily_max),
    json_field("is_locked", &LessonCard::is_locked),
    json_field("planning_enabled", &LessonCard::planning_enabled),
    json_field("created_at", &LessonCard::created_at),
    json_field("updated_at", &LessonCard::updated_at),
    json_field("teacher_ids", &LessonCard::teacher_ids),
    json_field("room_ids", &LessonCard::room_ids),
    json_field("class_ids", &LessonCard::class_ids)};

constexpr auto PLACEMENT_FIELDS = std::tuple{
    json_field("id", &Placement::id),
    json_field("lesson_card_id", &Placement::lesson_card_id),
    json_field("teaching_day_id", &Placement::teaching_day_id),
    json_field("bell_period_id", &Placement::bell_period_id),
    json_field("stack_order", &Placement::stack_order),
    json_field("teaching_period_id", &Placement::teaching_period_id),
    json_field("created_at", &Placement::created_at),
    json_field("updated_at", &Placement::updated_at)};

constexpr auto CHECK_ISSUE_FIELDS = std::tuple{
    json_field("fingerprint", &CheckIssue::fingerprint),
    json_field("check_type", &CheckIssue::check_type),
    json_field("severity", &CheckIssue::severity),
    json_field("category", &CheckIssue::category),
    json_field("description", &CheckIssue::description),
    json_field("affected_ids", &CheckIssue::affected_ids),
    json_field("placement_ids", &CheckIssue::placement_ids),
    json_field("lesson_card_ids", &CheckIssue::lesson_card_ids),
    json_field("teaching_day_ids", &CheckIssue::teaching_day_ids),
    json_field("bell_period_ids", &CheckIssue::bell_period_ids),
    json_field("rule_id", &CheckIssue::rule_id),
    json_field("related_rule_ids", &CheckIssue::related_rule_ids),
    json_field("weekday_key", &CheckIssue::weekday_key),
    json_field("start_time", &CheckIssue::start_time),
    json_field("end_time", &CheckIssue::end_time),
    json_field("violation_value", &CheckIssue::violation_value),
    json_field("effective_weight", &CheckIssue::effective_weight),
    json_field("quality_penalty", &CheckIssue::quality_penalty),
    json_field("suppressed", &CheckIssue::suppressed),
    json_field("suppression_reason", &CheckIssue::suppression_reason)};

constexpr auto BATCH_PLACEMENT_ITEM_FIELDS = std::tuple{
    json_field("lesson_id", &BatchPlacementItem::lesson_id),
    json_field("profile_id", &BatchPlacementItem::profile_id),
    json_field("target", &BatchPlacementItem::target, json_described<GridCell>(GRID_CELL_FIELDS)),
    json_field("status", &BatchPlacementItem::status),
    json_field("message", &BatchPlacementItem::message),
    json_field("connection_label", &BatchPlacementItem::connection_label),
    json_field("connection_id", &BatchPlacementItem::connection_id),
    json_field("teaching_period_id", &BatchPlacementItem::teaching_period_id)};

constexpr auto BATCH_PLACEMENT_SKIP_FIELDS = std::tuple{
    json_field("lesson_id", &BatchPlacementSkip::lesson_id),
    json_field("profile_id", &BatchPlacementSkip::profile_id),
    json_field("reason", &BatchPlacementSkip::reason),
    json_field("reason_code", &BatchPlacementSkip::reason_code),
    json_field("title", &BatchPlacementSkip::title),
    json_field("guidance", &BatchPlacementSkip::guidance),
    json_field("detail", &BatchPlacementSkip::detail),
    json_field("related_rule_ids", &BatchPlacementSkip::related_rule_ids),
    json_field("related_lesson_ids", &BatchPlacementSkip::related_lesson_ids),
    json_field("target_kind", &BatchPlacementSkip::target_kind),
    json_field("target_id", &BatchPlacementSkip::target_id)};

constexpr auto BATCH_PLACEMENT_PLAN_FIELDS = std::tuple{
    json_field("expected_cards", &BatchPlacementPlan::expected_cards, json_list_of(lesson_card_from_json)),
    json_field("before_placements", &BatchPlacementPlan::before_placements, json_list_of(placement_from_json)),
    json_field("after_placements", &BatchPlacementPlan::after_placements, json_list_of(placement_from_json)),
    json_field("items", &BatchPlacementPlan::items, json_list_of(batch_placement_item_from_json)),
    json_field("skipped", &BatchPlacementPlan::skipped, json_list_of(batch_placement_skip_from_json)),
    json_field("profile_id", &BatchPlacementPlan::profile_id),
    json_field("scope", &BatchPlacementPlan::scope),
    json_field("issues", &BatchPlacementPlan::issues, json_list_of(check_issue_from_json)),
    json_field("snapshot_fingerprint", &BatchPlacementPlan::snapshot_fingerprint),
    json_field("resolved_scope", &BatchPlacementPlan::resolved_scope, json_optional_record(materialized_planning_scope_from_json))};

constexpr auto BOTTLENECK_EVIDENCE_FIELDS = std::tuple{
    json_field("category", &BottleneckEvidence::category),
    json_field("title_hu", &BottleneckEvidence::title_hu),
    json_field("explanation_hu", &BottleneckEvidence::explanation_hu),
    json_field("affected_card_ids", &BottleneckEvidence::affected_card_ids),
    json_field("exclusion_count", &BottleneckEvidence::exclusion_count),
    json_field("severity", &BottleneckEvidence::severity),
    json_field("target_kind", &BottleneckEvidence::target_kind),
    json_field("target_id", &BottleneckEvidence::target_id),
    json_field("guidance_hu", &BottleneckEvidence::guidance_hu),
    json_field("detail_hu", &BottleneckEvidence::detail_hu)};

constexpr auto ADVISOR_SUGGESTION_FIELDS = std::tuple{
    json_field("title_hu", &AdvisorSuggestion::title_hu),
    json_field("explanation_hu", &AdvisorSuggestion::explanation_hu),
    json_field("affected_card_ids", &AdvisorSuggestion::affected_card_ids),
    json_field("exclusion_count", &AdvisorSuggestion::exclusion_count),
    json_field("severity", &AdvisorSuggestion::severity),
    json_field("confidence", &AdvisorSuggestion::confidence),
    json_field("target_kind", &AdvisorSuggestion::target_kind),
    json_field("target_id", &AdvisorSuggestion::target_id),
    json_field("expected_impact_hu", &AdvisorSuggestion::expected_impact_hu)};

constexpr auto FEASIBILITY_BREAKDOWN_FIELDS = std::tuple{
    json_field("eligible_total", &FeasibilityBreakdown::eligible_total),
    json_field("planned_now", &FeasibilityBreakdown::planned_now),
    json_field("remaining_after_apply", &FeasibilityBreakdown::remaining_after_apply),
    json_field("manual_decision_required", &FeasibilityBreakdown::manual_decision_required),
    json_field("configuration_required", &FeasibilityBreakdown::configuration_required),
    json_field("dependency_waiting", &FeasibilityBreakdown::dependency_waiting),
    json_field("no_target_found", &FeasibilityBreakdown::no_target_found),
    json_field("search_unresolved", &FeasibilityBreakdown::search_unresolved),
    json_field("locked_excluded", &FeasibilityBreakdown::locked_excluded)};

constexpr auto FEASIBILITY_RESULT_FIELDS = std::tuple{
    json_field("status", &FeasibilityResult::status, json_enum(FEASIBILITY_STATUSES, feasibility_status_value)),
    json_field("snapshot_fingerprint", &FeasibilityResult::snapshot_fingerprint),
    json_field("scope", &FeasibilityResult::scope, json_record(materialized_planning_scope_from_json)),
    json_field("witness_plan", &FeasibilityResult::witness_plan, json_optional_record(batch_placement_plan_from_json)),
    json_field("evidence", &FeasibilityResult::evidence, json_list_of(bottleneck_evidence_from_json)),
    json_field("advisor", &FeasibilityResult::advisor, json_list_of(advisor_suggestion_from_json)),
    json_field("explored_states", &FeasibilityResult::explored_states),
    json_field("elapsed_ms", &FeasibilityResult::elapsed_ms),
    json_field("message_hu", &FeasibilityResult::message_hu),
    json_field("breakdown", &FeasibilityResult::breakdown, json_record(feasibility_breakdown_from_json)),
    json_field("backtracks", &FeasibilityResult::backtracks),
    json_field("nogood_hits", &FeasibilityResult::nogood_hits),
    json_field("propagated_values", &FeasibilityResult::propagated_values),
    json_field("backjumps", &FeasibilityResult::backjumps),
    json_field("conflict_edges", &FeasibilityResult::conflict_edges),
    json_field("lns_neighborhoods", &FeasibilityResult::lns_neighborhoods),
    json_field("lns_states", &FeasibilityResult::lns_states),
    json_field("lns_improvements", &FeasibilityResult::lns_improvements)};

}  // namespace

QJsonObject to_json(const LessonCard& record) { return write_json_fields(record, LESSON_CARD_FIELDS); }

std::optional<LessonCard> lesson_card_from_json(const QJsonValue& value) {
  return read_json_fields<LessonCard>(value, LESSON_CARD_FIELDS);
}

QJsonObject to_json(const Placement& record) { return write_json_fields(record, PLACEMENT_FIELDS); }

std::optional<Placement> placement_from_json(const QJsonValue& value) {
  return read_json_fields<Placement>(value, PLACEMENT_FIELDS);
}

QJsonObject to_json(const CheckIssue& record) { return write_json_fields(record, CHECK_ISSUE_FIELDS); }

std::optional<CheckIssue> check_issue_from_json(const QJsonValue& value) {
  return read_json_fields<CheckIssue>(value, CHECK_ISSUE_FIELDS);
}

QJsonObject to_json(const BatchPlacementItem& record) { return write_json_fields(record, BATCH_PLACEMENT_ITEM_FIELDS); }

std::optional<BatchPlacementItem> batch_placement_item_from_json(const QJsonValue& value) {
  return read_json_fields<BatchPlacementItem>(value, BATCH_PLACEMENT_ITEM_FIELDS);
}

QJsonObject to_json(const BatchPlacementSkip& record) { return write_json_fields(record, BATCH_PLACEMENT_SKIP_FIELDS); }

std::optional<BatchPlacementSkip> batch_placement_skip_from_json(const QJsonValue& value) {
  return read_json_fields<BatchPlacementSkip>(value, BATCH_PLACEMENT_SKIP_FIELDS);
}

QJsonObject to_json(const BatchPlacementPlan& record) { return write_json_fields(record, BATCH_PLACEMENT_PLAN_FIELDS); }

std::optional<BatchPlacementPlan> batch_placement_plan_from_json(const QJsonValue& value) {
  return read_json_fields<BatchPlacementPlan>(value, BATCH_PLACEMENT_PLAN_FIELDS);
}

QJsonObject to_json(const BottleneckEvidence& record) { return write_json_fields(record, BOTTLENECK_EVIDENCE_FIELDS); }

std::optional<BottleneckEvidence> bottleneck_evidence_from_json(const QJsonValue& value) {
  return read_json_fields<BottleneckEvidence>(value, BOTTLENECK_EVIDENCE_FIELDS);
}

QJsonObject to_json(const AdvisorSuggestion& record) { return write_json_fields(record, ADVISOR_SUGGESTION_FIELDS); }

std::optional<AdvisorSuggestion> advisor_suggestion_from_json(const QJsonValue& value) {
  return read_json_fields<AdvisorSuggestion>(value, ADVISOR_SUGGESTION_FIELDS);
}

QJsonObject to_json(const FeasibilityBreakdown& record) { return write_json_fields(record, FEASIBILITY_BREAKDOWN_FIELDS); }

std::optional<FeasibilityBreakdown> feasibility_breakdown_from_json(const QJsonValue& value) {
  return read_json_fields<FeasibilityBreakdown>(value, FEASIBILITY_BREAKDOWN_FIELDS);
}

QJsonObject to_json(const FeasibilityResult& record) { return write_json_fields(record, FEASIBILITY_RESULT_FIELDS); }

std::optional<FeasibilityResult> feasibility_result_from_json(const QJsonValue& value) {
  return read_json_fields<FeasibilityResult>(value, FEASIBILITY_RESULT_FIELDS);
}

}  // namespace zorvek
