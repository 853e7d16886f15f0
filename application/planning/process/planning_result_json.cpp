/*
 * Turns the placement result and everything nested in it into JSON and back. Each record has a
 * constant table pairing a JSON key with a member, and its to_json and *_from_json are thin calls
 * that walk that table in one direction or the other. The tables nest through the readers: a
 * feasibility result reads its witness plan, which reads its cards, placements, items, skips and
 * issues, so one call at the top covers the whole tree. Planning scopes are the exception, going
 * through the reader in planning_record_json, which also validates them.
 */
#include "application/planning/process/planning_result_json.h"

#include "application/planning/process/json_record_description.h"
#include "application/planning/process/planning_record_json.h"
#include "domain/records/timetable_record_fields.h"

#include <array>
#include <tuple>

namespace zorvek {

namespace {

// The statuses a reader can recognise. json_enum gets this list together with
// feasibility_status_value, which supplies the written value of each status, so reading means
// finding the entry whose value matches. A status added to the enum has to be added here too, or a
// result carrying it cannot be read back.
constexpr std::array FEASIBILITY_STATUSES{FeasibilityStatus::Feasible,  FeasibilityStatus::PartiallyFeasible,
                                          FeasibilityStatus::Infeasible, FeasibilityStatus::NotProven,
                                          FeasibilityStatus::Cancelled,  FeasibilityStatus::Stale,
                                          FeasibilityStatus::InvalidConfiguration};

// Used as a nested form by the item table below, so it has to be declared before it. No range is
// set for either index here.
constexpr auto GRID_CELL_FIELDS = std::tuple{
    record_field("row", &GridCell::row),
    record_field("column", &GridCell::column)};

// An entry without a third argument uses the default form for its member's type. A member with no
// entry would be dropped on writing and could not be restored, so a new field in CheckIssue needs
// a line here. Keys must be unique within a table, since QJsonObject keeps one value per key. The
// order of the entries does not alter the written object, because QJsonObject keeps its keys
// sorted, but renaming a key changes the form that both processes must share.
constexpr auto CHECK_ISSUE_FIELDS = std::tuple{
    record_field("fingerprint", &CheckIssue::fingerprint),
    record_field("check_type", &CheckIssue::check_type),
    record_field("severity", &CheckIssue::severity),
    record_field("category", &CheckIssue::category),
    record_field("description", &CheckIssue::description),
    record_field("affected_ids", &CheckIssue::affected_ids),
    record_field("placement_ids", &CheckIssue::placement_ids),
    record_field("lesson_card_ids", &CheckIssue::lesson_card_ids),
    record_field("teaching_day_ids", &CheckIssue::teaching_day_ids),
    record_field("bell_period_ids", &CheckIssue::bell_period_ids),
    record_field("rule_id", &CheckIssue::rule_id),
    record_field("related_rule_ids", &CheckIssue::related_rule_ids),
    record_field("weekday_key", &CheckIssue::weekday_key),
    record_field("start_time", &CheckIssue::start_time),
    record_field("end_time", &CheckIssue::end_time),
    record_field("violation_value", &CheckIssue::violation_value),
    record_field("effective_weight", &CheckIssue::effective_weight),
    record_field("quality_penalty", &CheckIssue::quality_penalty),
    record_field("suppressed", &CheckIssue::suppressed),
    record_field("suppression_reason", &CheckIssue::suppression_reason)};

// The target cell becomes an object of its own under one key: row 3, column 2 is written as
// "target": {"row": 3, "column": 2}. The status has no list of permitted values here, unlike the
// status of the whole result, which goes through json_enum.
constexpr auto BATCH_PLACEMENT_ITEM_FIELDS = std::tuple{
    record_field("lesson_id", &BatchPlacementItem::lesson_id),
    record_field("profile_id", &BatchPlacementItem::profile_id),
    record_field("target", &BatchPlacementItem::target, described_form<GridCell>(GRID_CELL_FIELDS)),
    record_field("status", &BatchPlacementItem::status),
    record_field("message", &BatchPlacementItem::message),
    record_field("connection_label", &BatchPlacementItem::connection_label),
    record_field("connection_id", &BatchPlacementItem::connection_id),
    record_field("teaching_period_id", &BatchPlacementItem::teaching_period_id)};

// Flat record: every member uses its default form, including the two related id lists. The lesson
// and profile ids are separate keys, and the reader does not check them against the cards or items
// of the plan that holds the skip.
constexpr auto BATCH_PLACEMENT_SKIP_FIELDS = std::tuple{
    record_field("lesson_id", &BatchPlacementSkip::lesson_id),
    record_field("profile_id", &BatchPlacementSkip::profile_id),
    record_field("reason", &BatchPlacementSkip::reason),
    record_field("reason_code", &BatchPlacementSkip::reason_code),
    record_field("title", &BatchPlacementSkip::title),
    record_field("guidance", &BatchPlacementSkip::guidance),
    record_field("detail", &BatchPlacementSkip::detail),
    record_field("related_rule_ids", &BatchPlacementSkip::related_rule_ids),
    record_field("related_lesson_ids", &BatchPlacementSkip::related_lesson_ids),
    record_field("target_kind", &BatchPlacementSkip::target_kind),
    record_field("target_id", &BatchPlacementSkip::target_id)};

// The lists name readers that are defined further down; this works because the header declares
// them first. Each element is read by its own record's reader, so an element that is not in the
// written form makes the whole plan unreadable instead of being left out of its list.
// resolved_scope may be absent, but when present it passes through
// make_materialized_planning_scope like the scope of a request. The placements before and after
// share one reader and are not compared with each other.
constexpr auto BATCH_PLACEMENT_PLAN_FIELDS = std::tuple{
    record_field("expected_cards", &BatchPlacementPlan::expected_cards, json_list_of(lesson_card_from_json)),
    record_field("before_placements", &BatchPlacementPlan::before_placements, json_list_of(placement_from_json)),
    record_field("after_placements", &BatchPlacementPlan::after_placements, json_list_of(placement_from_json)),
    record_field("items", &BatchPlacementPlan::items, json_list_of(batch_placement_item_from_json)),
    record_field("skipped", &BatchPlacementPlan::skipped, json_list_of(batch_placement_skip_from_json)),
    record_field("profile_id", &BatchPlacementPlan::profile_id),
    record_field("scope", &BatchPlacementPlan::scope),
    record_field("issues", &BatchPlacementPlan::issues, json_list_of(check_issue_from_json)),
    record_field("snapshot_fingerprint", &BatchPlacementPlan::snapshot_fingerprint),
    record_field("resolved_scope", &BatchPlacementPlan::resolved_scope, json_optional_record(materialized_planning_scope_from_json))};

// The members ending in _hu are written under keys with the same ending, so the keys match the
// member names exactly. An evidence entry refers to cards by id only; the cards themselves travel
// in the witness plan, if there is one.
constexpr auto BOTTLENECK_EVIDENCE_FIELDS = std::tuple{
    record_field("category", &BottleneckEvidence::category),
    record_field("title_hu", &BottleneckEvidence::title_hu),
    record_field("explanation_hu", &BottleneckEvidence::explanation_hu),
    record_field("affected_card_ids", &BottleneckEvidence::affected_card_ids),
    record_field("exclusion_count", &BottleneckEvidence::exclusion_count),
    record_field("severity", &BottleneckEvidence::severity),
    record_field("target_kind", &BottleneckEvidence::target_kind),
    record_field("target_id", &BottleneckEvidence::target_id),
    record_field("guidance_hu", &BottleneckEvidence::guidance_hu),
    record_field("detail_hu", &BottleneckEvidence::detail_hu)};

// Resembles the evidence table but is kept separate: confidence and expected_impact_hu exist only
// here, while category, guidance_hu and detail_hu exist only there. A change to one table does not
// carry over to the other.
constexpr auto ADVISOR_SUGGESTION_FIELDS = std::tuple{
    record_field("title_hu", &AdvisorSuggestion::title_hu),
    record_field("explanation_hu", &AdvisorSuggestion::explanation_hu),
    record_field("affected_card_ids", &AdvisorSuggestion::affected_card_ids),
    record_field("exclusion_count", &AdvisorSuggestion::exclusion_count),
    record_field("severity", &AdvisorSuggestion::severity),
    record_field("confidence", &AdvisorSuggestion::confidence),
    record_field("target_kind", &AdvisorSuggestion::target_kind),
    record_field("target_id", &AdvisorSuggestion::target_id),
    record_field("expected_impact_hu", &AdvisorSuggestion::expected_impact_hu)};

// The figures are carried one by one and no relation between them is checked, so whoever fills the
// breakdown is responsible for making them agree.
constexpr auto FEASIBILITY_BREAKDOWN_FIELDS = std::tuple{
    record_field("eligible_total", &FeasibilityBreakdown::eligible_total),
    record_field("planned_now", &FeasibilityBreakdown::planned_now),
    record_field("remaining_after_apply", &FeasibilityBreakdown::remaining_after_apply),
    record_field("manual_decision_required", &FeasibilityBreakdown::manual_decision_required),
    record_field("configuration_required", &FeasibilityBreakdown::configuration_required),
    record_field("dependency_waiting", &FeasibilityBreakdown::dependency_waiting),
    record_field("no_target_found", &FeasibilityBreakdown::no_target_found),
    record_field("search_unresolved", &FeasibilityBreakdown::search_unresolved),
    record_field("locked_excluded", &FeasibilityBreakdown::locked_excluded)};

// The top of the tree. The scope and the breakdown use json_record and so must be present, while
// the witness plan uses json_optional_record, which lets a result without a plan make the round
// trip. Evidence and advisor are lists and may be empty. The remaining members, from the explored
// states to the lns figures, are plain values in their default form. No rule ties the status to
// the plan: a Feasible result without a witness plan still reads.
constexpr auto FEASIBILITY_RESULT_FIELDS = std::tuple{
    record_field("status", &FeasibilityResult::status, json_enum(FEASIBILITY_STATUSES, feasibility_status_value)),
    record_field("snapshot_fingerprint", &FeasibilityResult::snapshot_fingerprint),
    record_field("scope", &FeasibilityResult::scope, json_record(materialized_planning_scope_from_json)),
    record_field("witness_plan", &FeasibilityResult::witness_plan, json_optional_record(batch_placement_plan_from_json)),
    record_field("evidence", &FeasibilityResult::evidence, json_list_of(bottleneck_evidence_from_json)),
    record_field("advisor", &FeasibilityResult::advisor, json_list_of(advisor_suggestion_from_json)),
    record_field("explored_states", &FeasibilityResult::explored_states),
    record_field("elapsed_ms", &FeasibilityResult::elapsed_ms),
    record_field("message_hu", &FeasibilityResult::message_hu),
    record_field("breakdown", &FeasibilityResult::breakdown, json_record(feasibility_breakdown_from_json)),
    record_field("backtracks", &FeasibilityResult::backtracks),
    record_field("nogood_hits", &FeasibilityResult::nogood_hits),
    record_field("propagated_values", &FeasibilityResult::propagated_values),
    record_field("backjumps", &FeasibilityResult::backjumps),
    record_field("conflict_edges", &FeasibilityResult::conflict_edges),
    record_field("lns_neighborhoods", &FeasibilityResult::lns_neighborhoods),
    record_field("lns_states", &FeasibilityResult::lns_states),
    record_field("lns_improvements", &FeasibilityResult::lns_improvements)};

}  // namespace

// LESSON_CARD_FIELDS and PLACEMENT_FIELDS are not defined in this file's own tables but come from
// the domain's record fields, so a change to them there also changes what the planning process
// exchanges.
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

// Checks form only: the fingerprint is returned as text and is not compared with any current
// snapshot here. A caller that needs the plan to match its present data has to compare it itself.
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

// Entry point for a whole result. It gives either a complete record or nothing, so a caller never
// receives a result with some nested parts missing because they failed to read.
std::optional<FeasibilityResult> feasibility_result_from_json(const QJsonValue& value) {
  return read_json_fields<FeasibilityResult>(value, FEASIBILITY_RESULT_FIELDS);
}

}  // namespace zorvek
