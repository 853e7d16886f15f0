#include "application/planning/process/planning_result_json.h"

#include "application/planning/process/planning_json_fields.h"
#include "application/planning/process/planning_record_json.h"

#include <QJsonArray>

#include <array>

namespace zorvek {

namespace {

QJsonArray texts_json(const QStringList& texts) { return QJsonArray::fromStringList(texts); }

template <class Record>
QJsonArray records_json(const std::vector<Record>& records) {
  return json_list(records, [](const Record& record) { return to_json(record); });
}

constexpr std::array FEASIBILITY_STATUSES{FeasibilityStatus::Feasible,  FeasibilityStatus::PartiallyFeasible,
                                          FeasibilityStatus::Infeasible, FeasibilityStatus::NotProven,
                                          FeasibilityStatus::Cancelled,  FeasibilityStatus::Stale,
                                          FeasibilityStatus::InvalidConfiguration};

std::optional<FeasibilityStatus> feasibility_status_of(const QString& value) {
  for (FeasibilityStatus status : FEASIBILITY_STATUSES) {
    if (feasibility_status_value(status) == value) return status;
  }
  return std::nullopt;
}

std::optional<GridCell> grid_cell_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  GridCell cell{.row = fields.integer("row"), .column = fields.integer("column")};
  if (!fields.ok()) return std::nullopt;
  return cell;
}

}  // namespace

QJsonObject to_json(const LessonCard& card) {
  return {{"id", card.id},
          {"subject_id", card.subject_id},
          {"teacher_id", card.teacher_id},
          {"class_id", card.class_id},
          {"group_id", optional_json(card.group_id)},
          {"room_id", optional_json(card.room_id)},
          {"colour_key", card.colour_key},
          {"duration_units", card.duration_units},
          {"week_mode", card.week_mode},
          {"period_scope_kind", card.period_scope_kind},
          {"teaching_period_id", optional_json(card.teaching_period_id)},
          {"weekly_weight_half_units", optional_json(card.weekly_weight_half_units)},
          {"import_contract_kind", optional_json(card.import_contract_kind)},
          {"import_contract_version", optional_json(card.import_contract_version)},
          {"import_assignment_hmac", optional_json(card.import_assignment_hmac)},
          {"import_unit_index", optional_json(card.import_unit_index)},
          {"title_override", card.title_override},
          {"notes", card.notes},
          {"counts_towards_class_daily_max", card.counts_towards_class_daily_max},
          {"is_locked", card.is_locked},
          {"planning_enabled", card.planning_enabled},
          {"created_at", card.created_at},
          {"updated_at", card.updated_at},
          {"teacher_ids", texts_json(card.teacher_ids)},
          {"room_ids", texts_json(card.room_ids)},
          {"class_ids", texts_json(card.class_ids)}};
}

std::optional<LessonCard> lesson_card_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  LessonCard card{.id = fields.text("id"),
                  .subject_id = fields.text("subject_id"),
                  .teacher_id = fields.text("teacher_id"),
                  .class_id = fields.text("class_id"),
                  .group_id = fields.optional_text("group_id"),
                  .room_id = fields.optional_text("room_id"),
                  .colour_key = fields.text("colour_key"),
                  .duration_units = fields.integer("duration_units"),
                  .week_mode = fields.text("week_mode"),
                  .period_scope_kind = fields.text("period_scope_kind"),
                  .teaching_period_id = fields.optional_text("teaching_period_id"),
                  .weekly_weight_half_units = fields.optional_integer("weekly_weight_half_units"),
                  .import_contract_kind = fields.optional_text("import_contract_kind"),
                  .import_contract_version = fields.optional_integer("import_contract_version"),
                  .import_assignment_hmac = fields.optional_text("import_assignment_hmac"),
                  .import_unit_index = fields.optional_integer("import_unit_index"),
                  .title_override = fields.text("title_override"),
                  .notes = fields.text("notes"),
                  .counts_towards_class_daily_max = fields.boolean("counts_towards_class_daily_max"),
                  .is_locked = fields.boolean("is_locked"),
                  .planning_enabled = fields.boolean("planning_enabled"),
                  .created_at = fields.text("created_at"),
                  .updated_at = fields.text("updated_at"),
                  .teacher_ids = fields.texts("teacher_ids"),
                  .room_ids = fields.texts("room_ids"),
                  .class_ids = fields.texts("class_ids")};
  if (!fields.ok()) return std::nullopt;
  return card;
}

QJsonObject to_json(const Placement& placement) {
  return {{"id", placement.id},
          {"lesson_card_id", placement.lesson_card_id},
          {"teaching_day_id", placement.teaching_day_id},
          {"bell_period_id", placement.bell_period_id},
          {"stack_order", placement.stack_order},
          {"teaching_period_id", optional_json(placement.teaching_period_id)},
          {"created_at", placement.created_at},
          {"updated_at", placement.updated_at}};
}

std::optional<Placement> placement_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  Placement placement{.id = fields.text("id"),
                      .lesson_card_id = fields.text("lesson_card_id"),
                      .teaching_day_id = fields.text("teaching_day_id"),
                      .bell_period_id = fields.text("bell_period_id"),
                      .stack_order = fields.integer("stack_order"),
                      .teaching_period_id = fields.optional_text("teaching_period_id"),
                      .created_at = fields.text("created_at"),
                      .updated_at = fields.text("updated_at")};
  if (!fields.ok()) return std::nullopt;
  return placement;
}

QJsonObject to_json(const CheckIssue& issue) {
  return {{"fingerprint", issue.fingerprint},
          {"check_type", issue.check_type},
          {"severity", issue.severity},
          {"category", issue.category},
          {"description", issue.description},
          {"affected_ids", texts_json(issue.affected_ids)},
          {"placement_ids", texts_json(issue.placement_ids)},
          {"lesson_card_ids", texts_json(issue.lesson_card_ids)},
          {"teaching_day_ids", texts_json(issue.teaching_day_ids)},
          {"bell_period_ids", texts_json(issue.bell_period_ids)},
          {"rule_id", optional_json(issue.rule_id)},
          {"related_rule_ids", texts_json(issue.related_rule_ids)},
          {"weekday_key", optional_json(issue.weekday_key)},
          {"start_time", issue.start_time},
          {"end_time", issue.end_time},
          {"violation_value", issue.violation_value},
          {"effective_weight", issue.effective_weight},
          {"quality_penalty", issue.quality_penalty},
          {"suppressed", issue.suppressed},
          {"suppression_reason", issue.suppression_reason}};
}

std::optional<CheckIssue> check_issue_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  CheckIssue issue{.fingerprint = fields.text("fingerprint"),
                   .check_type = fields.text("check_type"),
                   .severity = fields.text("severity"),
                   .category = fields.text("category"),
                   .description = fields.text("description"),
                   .affected_ids = fields.texts("affected_ids"),
                   .placement_ids = fields.texts("placement_ids"),
                   .lesson_card_ids = fields.texts("lesson_card_ids"),
                   .teaching_day_ids = fields.texts("teaching_day_ids"),
                   .bell_period_ids = fields.texts("bell_period_ids"),
                   .rule_id = fields.optional_text("rule_id"),
                   .related_rule_ids = fields.texts("related_rule_ids"),
                   .weekday_key = fields.optional_integer("weekday_key"),
                   .start_time = fields.text("start_time"),
                   .end_time = fields.text("end_time"),
                   .violation_value = fields.integer("violation_value"),
                   .effective_weight = fields.integer("effective_weight"),
                   .quality_penalty = fields.integer("quality_penalty"),
                   .suppressed = fields.boolean("suppressed"),
                   .suppression_reason = fields.text("suppression_reason")};
  if (!fields.ok()) return std::nullopt;
  return issue;
}

QJsonObject to_json(const BatchPlacementItem& item) {
  return {{"lesson_id", item.lesson_id},
          {"profile_id", item.profile_id},
          {"target", QJsonObject{{"row", item.target.row}, {"column", item.target.column}}},
          {"status", item.status},
          {"message", item.message},
          {"connection_label", item.connection_label},
          {"connection_id", item.connection_id},
          {"teaching_period_id", optional_json(item.teaching_period_id)}};
}

std::optional<BatchPlacementItem> batch_placement_item_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  BatchPlacementItem item{.lesson_id = fields.text("lesson_id"),
                          .profile_id = fields.text("profile_id"),
                          .target = fields.record("target", grid_cell_from_json),
                          .status = fields.text("status"),
                          .message = fields.text("message"),
                          .connection_label = fields.text("connection_label"),
                          .connection_id = fields.text("connection_id"),
                          .teaching_period_id = fields.optional_text("teaching_period_id")};
  if (!fields.ok()) return std::nullopt;
  return item;
}

QJsonObject to_json(const BatchPlacementSkip& skip) {
  return {{"lesson_id", skip.lesson_id},
          {"profile_id", skip.profile_id},
          {"reason", skip.reason},
          {"reason_code", skip.reason_code},
          {"title", skip.title},
          {"guidance", skip.guidance},
          {"detail", skip.detail},
          {"related_rule_ids", texts_json(skip.related_rule_ids)},
          {"related_lesson_ids", texts_json(skip.related_lesson_ids)},
          {"target_kind", skip.target_kind},
          {"target_id", skip.target_id}};
}

std::optional<BatchPlacementSkip> batch_placement_skip_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  BatchPlacementSkip skip{.lesson_id = fields.text("lesson_id"),
                          .profile_id = fields.text("profile_id"),
                          .reason = fields.text("reason"),
                          .reason_code = fields.text("reason_code"),
                          .title = fields.text("title"),
                          .guidance = fields.text("guidance"),
                          .detail = fields.text("detail"),
                          .related_rule_ids = fields.texts("related_rule_ids"),
                          .related_lesson_ids = fields.texts("related_lesson_ids"),
                          .target_kind = fields.text("target_kind"),
                          .target_id = fields.text("target_id")};
  if (!fields.ok()) return std::nullopt;
  return skip;
}

QJsonObject to_json(const BatchPlacementPlan& plan) {
  return {{"expected_cards", records_json(plan.expected_cards)},
          {"before_placements", records_json(plan.before_placements)},
          {"after_placements", records_json(plan.after_placements)},
          {"items", records_json(plan.items)},
          {"skipped", records_json(plan.skipped)},
          {"profile_id", plan.profile_id},
          {"scope", plan.scope},
          {"issues", records_json(plan.issues)},
          {"snapshot_fingerprint", plan.snapshot_fingerprint},
          {"resolved_scope", optional_record_json(plan.resolved_scope)}};
}

std::optional<BatchPlacementPlan> batch_placement_plan_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  BatchPlacementPlan plan{.expected_cards = fields.list("expected_cards", lesson_card_from_json),
                          .before_placements = fields.list("before_placements", placement_from_json),
                          .after_placements = fields.list("after_placements", placement_from_json),
                          .items = fields.list("items", batch_placement_item_from_json),
                          .skipped = fields.list("skipped", batch_placement_skip_from_json),
                          .profile_id = fields.text("profile_id"),
                          .scope = fields.text("scope"),
                          .issues = fields.list("issues", check_issue_from_json),
                          .snapshot_fingerprint = fields.text("snapshot_fingerprint"),
                          .resolved_scope =
                              fields.optional_record("resolved_scope", materialized_planning_scope_from_json)};
  if (!fields.ok()) return std::nullopt;
  return plan;
}

QJsonObject to_json(const BottleneckEvidence& evidence) {
  return {{"category", evidence.category},
          {"title_hu", evidence.title_hu},
          {"explanation_hu", evidence.explanation_hu},
          {"affected_card_ids", texts_json(evidence.affected_card_ids)},
          {"exclusion_count", evidence.exclusion_count},
          {"severity", evidence.severity},
          {"target_kind", evidence.target_kind},
          {"target_id", evidence.target_id},
          {"guidance_hu", evidence.guidance_hu},
          {"detail_hu", evidence.detail_hu}};
}

std::optional<BottleneckEvidence> bottleneck_evidence_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  BottleneckEvidence evidence{.category = fields.text("category"),
                              .title_hu = fields.text("title_hu"),
                              .explanation_hu = fields.text("explanation_hu"),
                              .affected_card_ids = fields.texts("affected_card_ids"),
                              .exclusion_count = fields.integer("exclusion_count"),
                              .severity = fields.text("severity"),
                              .target_kind = fields.text("target_kind"),
                              .target_id = fields.text("target_id"),
                              .guidance_hu = fields.text("guidance_hu"),
                              .detail_hu = fields.text("detail_hu")};
  if (!fields.ok()) return std::nullopt;
  return evidence;
}

QJsonObject to_json(const AdvisorSuggestion& suggestion) {
  return {{"title_hu", suggestion.title_hu},
          {"explanation_hu", suggestion.explanation_hu},
          {"affected_card_ids", texts_json(suggestion.affected_card_ids)},
          {"exclusion_count", suggestion.exclusion_count},
          {"severity", suggestion.severity},
          {"confidence", suggestion.confidence},
          {"target_kind", suggestion.target_kind},
          {"target_id", suggestion.target_id},
          {"expected_impact_hu", suggestion.expected_impact_hu}};
}

std::optional<AdvisorSuggestion> advisor_suggestion_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  AdvisorSuggestion suggestion{.title_hu = fields.text("title_hu"),
                               .explanation_hu = fields.text("explanation_hu"),
                               .affected_card_ids = fields.texts("affected_card_ids"),
                               .exclusion_count = fields.integer("exclusion_count"),
                               .severity = fields.text("severity"),
                               .confidence = fields.text("confidence"),
                               .target_kind = fields.text("target_kind"),
                               .target_id = fields.text("target_id"),
                               .expected_impact_hu = fields.text("expected_impact_hu")};
  if (!fields.ok()) return std::nullopt;
  return suggestion;
}

QJsonObject to_json(const FeasibilityBreakdown& breakdown) {
  return {{"eligible_total", breakdown.eligible_total},
          {"planned_now", breakdown.planned_now},
          {"remaining_after_apply", breakdown.remaining_after_apply},
          {"manual_decision_required", breakdown.manual_decision_required},
          {"configuration_required", breakdown.configuration_required},
          {"dependency_waiting", breakdown.dependency_waiting},
          {"no_target_found", breakdown.no_target_found},
          {"search_unresolved", breakdown.search_unresolved},
          {"locked_excluded", breakdown.locked_excluded}};
}

std::optional<FeasibilityBreakdown> feasibility_breakdown_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  FeasibilityBreakdown breakdown{.eligible_total = fields.integer("eligible_total"),
                                 .planned_now = fields.integer("planned_now"),
                                 .remaining_after_apply = fields.integer("remaining_after_apply"),
                                 .manual_decision_required = fields.integer("manual_decision_required"),
                                 .configuration_required = fields.integer("configuration_required"),
                                 .dependency_waiting = fields.integer("dependency_waiting"),
                                 .no_target_found = fields.integer("no_target_found"),
                                 .search_unresolved = fields.integer("search_unresolved"),
                                 .locked_excluded = fields.integer("locked_excluded")};
  if (!fields.ok()) return std::nullopt;
  return breakdown;
}

QJsonObject to_json(const FeasibilityResult& result) {
  return {{"status", feasibility_status_value(result.status)},
          {"snapshot_fingerprint", result.snapshot_fingerprint},
          {"scope", to_json(result.scope)},
          {"witness_plan",
           optional_record_json(result.witness_plan)},
          {"evidence", records_json(result.evidence)},
          {"advisor", records_json(result.advisor)},
          {"explored_states", result.explored_states},
          {"elapsed_ms", result.elapsed_ms},
          {"message_hu", result.message_hu},
          {"breakdown", to_json(result.breakdown)},
          {"backtracks", result.backtracks},
          {"nogood_hits", result.nogood_hits},
          {"propagated_values", result.propagated_values},
          {"backjumps", result.backjumps},
          {"conflict_edges", result.conflict_edges},
          {"lns_neighborhoods", result.lns_neighborhoods},
          {"lns_states", result.lns_states},
          {"lns_improvements", result.lns_improvements}};
}

std::optional<FeasibilityResult> feasibility_result_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  const std::optional<FeasibilityStatus> status = feasibility_status_of(fields.text("status"));
  if (!status) fields.fail();
  FeasibilityResult result{.status = status.value_or(FeasibilityStatus::NotProven),
                           .snapshot_fingerprint = fields.text("snapshot_fingerprint"),
                           .scope = fields.record("scope", materialized_planning_scope_from_json),
                           .witness_plan = fields.optional_record("witness_plan", batch_placement_plan_from_json),
                           .evidence = fields.list("evidence", bottleneck_evidence_from_json),
                           .advisor = fields.list("advisor", advisor_suggestion_from_json),
                           .explored_states = fields.integer("explored_states"),
                           .elapsed_ms = fields.real("elapsed_ms"),
                           .message_hu = fields.text("message_hu"),
                           .breakdown = fields.record("breakdown", feasibility_breakdown_from_json),
                           .backtracks = fields.integer("backtracks"),
                           .nogood_hits = fields.integer("nogood_hits"),
                           .propagated_values = fields.integer("propagated_values"),
                           .backjumps = fields.integer("backjumps"),
                           .conflict_edges = fields.integer("conflict_edges"),
                           .lns_neighborhoods = fields.integer("lns_neighborhoods"),
                           .lns_states = fields.integer("lns_states"),
                           .lns_improvements = fields.integer("lns_improvements")};
  if (!fields.ok()) return std::nullopt;
  return result;
}

}  // namespace zorvek
