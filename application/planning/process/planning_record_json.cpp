#include "application/planning/process/planning_record_json.h"

#include "application/planning/process/planning_json_fields.h"
#include "domain/errors.h"

#include <QDate>
#include <QJsonArray>

#include <stdexcept>

namespace zorvek {

namespace {

// The record's own validation decides what it accepts; a refusal reads as no record.
template <class Make, class Fields>
auto validated(Make make, Fields fields) -> std::optional<decltype(make(std::move(fields)))> {
  try {
    return make(std::move(fields));
  } catch (const ValidationError&) {
    return std::nullopt;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

QJsonObject to_json(const SearchBudget& budget) {
  return {{"name", budget.name},
          {"state_limit", budget.state_limit},
          {"max_cards", budget.max_cards},
          {"soft_time_limit_s", optional_json(budget.soft_time_limit_s)},
          {"hard_time_limit_s", optional_json(budget.hard_time_limit_s)},
          {"strategy", budget.strategy}};
}

std::optional<SearchBudget> search_budget_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  SearchBudget budget{.name = fields.text("name"),
                      .state_limit = fields.integer("state_limit"),
                      .max_cards = fields.integer("max_cards"),
                      .soft_time_limit_s = fields.optional_real("soft_time_limit_s"),
                      .hard_time_limit_s = fields.optional_real("hard_time_limit_s"),
                      .strategy = fields.text("strategy")};
  if (!fields.ok()) return std::nullopt;
  return validated(make_search_budget, std::move(budget));
}

QJsonObject to_json(const PlanningProtection& protection) {
  return {{"protected_card_ids", QJsonArray::fromStringList(protection.protected_card_ids)}};
}

std::optional<PlanningProtection> planning_protection_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  const QStringList ids = fields.texts("protected_card_ids");
  if (!fields.ok()) return std::nullopt;
  auto protection = validated(make_planning_protection, ids);
  // The written form is the normalised one; anything else did not come from to_json.
  if (protection && protection->protected_card_ids != ids) return std::nullopt;
  return protection;
}

QJsonObject to_json(const OptimisationSettings& settings) {
  return {{"budget", to_json(settings.budget)},
          {"change_budget", settings.change_budget},
          {"accept_scope_closure", settings.accept_scope_closure},
          {"full_regeneration", settings.full_regeneration}};
}

std::optional<OptimisationSettings> optimisation_settings_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  OptimisationSettings settings{.budget = fields.record("budget", search_budget_from_json),
                                .change_budget = fields.integer("change_budget"),
                                .accept_scope_closure = fields.boolean("accept_scope_closure"),
                                .full_regeneration = fields.boolean("full_regeneration")};
  if (!fields.ok()) return std::nullopt;
  return validated(make_optimisation_settings, std::move(settings));
}

QJsonObject to_json(const PlanningViewContext& context) {
  const TimetableViewFilters& filters = context.filters;
  return {{"profile_id", context.profile_id},
          {"week_scope", context.week_scope},
          {"week_start", context.week_start.isValid() ? QJsonValue(context.week_start.toString(Qt::ISODate))
                                                      : QJsonValue(QJsonValue::Null)},
          {"filters",
           QJsonObject{{"class_id", filters.class_id},
                       {"teacher_id", filters.teacher_id},
                       {"room_id", filters.room_id},
                       {"group_id", filters.group_id},
                       {"subject_id", filters.subject_id}}},
          {"selected_card_ids", QJsonArray::fromStringList(context.selected_card_ids)},
          {"view_kind", context.view_kind},
          {"assign_rooms", context.assign_rooms}};
}

namespace {

std::optional<TimetableViewFilters> filters_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  TimetableViewFilters filters{.class_id = fields.text("class_id"),
                               .teacher_id = fields.text("teacher_id"),
                               .room_id = fields.text("room_id"),
                               .group_id = fields.text("group_id"),
                               .subject_id = fields.text("subject_id")};
  if (!fields.ok()) return std::nullopt;
  return filters;
}

}  // namespace

std::optional<PlanningViewContext> planning_view_context_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  const std::optional<QString> week_start = fields.optional_text("week_start");
  PlanningViewContext context{.profile_id = fields.text("profile_id"),
                              .week_scope = fields.text("week_scope"),
                              .week_start = week_start ? QDate::fromString(*week_start, Qt::ISODate) : QDate(),
                              .filters = fields.record("filters", filters_from_json),
                              .selected_card_ids = fields.texts("selected_card_ids"),
                              .view_kind = fields.text("view_kind"),
                              .assign_rooms = fields.boolean("assign_rooms")};
  if (week_start && !context.week_start.isValid()) fields.fail();
  if (!fields.ok()) return std::nullopt;
  return context;
}

QJsonObject to_json(const MaterializedPlanningScope& scope) {
  return {{"card_ids", QJsonArray::fromStringList(scope.card_ids)},
          {"placed_card_ids", QJsonArray::fromStringList(scope.placed_card_ids)},
          {"unplaced_card_ids", QJsonArray::fromStringList(scope.unplaced_card_ids)},
          {"profile_ids", QJsonArray::fromStringList(scope.profile_ids)},
          {"week_modes", QJsonArray::fromStringList(scope.week_modes)},
          {"explanation_hu", scope.explanation_hu},
          {"class_ids", QJsonArray::fromStringList(scope.class_ids)},
          {"planning_disabled_count", scope.planning_disabled_count},
          {"explicit_card_scope", scope.explicit_card_scope}};
}

std::optional<MaterializedPlanningScope> materialized_planning_scope_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  MaterializedPlanningScope scope{.card_ids = fields.texts("card_ids"),
                                  .placed_card_ids = fields.texts("placed_card_ids"),
                                  .unplaced_card_ids = fields.texts("unplaced_card_ids"),
                                  .profile_ids = fields.texts("profile_ids"),
                                  .week_modes = fields.texts("week_modes"),
                                  .explanation_hu = fields.text("explanation_hu"),
                                  .class_ids = fields.texts("class_ids"),
                                  .planning_disabled_count = fields.integer("planning_disabled_count"),
                                  .explicit_card_scope = fields.boolean("explicit_card_scope")};
  if (!fields.ok()) return std::nullopt;
  return validated(make_materialized_planning_scope, std::move(scope));
}

}  // namespace zorvek
