#include "application/planning/process/planning_record_json.h"

#include "application/planning/process/json_record_description.h"
#include "domain/errors.h"

#include <QDate>

#include <stdexcept>
#include <tuple>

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

constexpr auto SEARCH_BUDGET_FIELDS = std::tuple{
    json_field("name", &SearchBudget::name),
    json_field("state_limit", &SearchBudget::state_limit),
    json_field("max_cards", &SearchBudget::max_cards),
    json_field("soft_time_limit_s", &SearchBudget::soft_time_limit_s),
    json_field("hard_time_limit_s", &SearchBudget::hard_time_limit_s),
    json_field("strategy", &SearchBudget::strategy)};

constexpr auto PLANNING_PROTECTION_FIELDS =
    std::tuple{json_field("protected_card_ids", &PlanningProtection::protected_card_ids)};

constexpr auto OPTIMISATION_SETTINGS_FIELDS = std::tuple{
    json_field("budget", &OptimisationSettings::budget, json_record(search_budget_from_json)),
    json_field("change_budget", &OptimisationSettings::change_budget),
    json_field("accept_scope_closure", &OptimisationSettings::accept_scope_closure),
    json_field("full_regeneration", &OptimisationSettings::full_regeneration)};

constexpr auto TIMETABLE_VIEW_FILTERS_FIELDS = std::tuple{
    json_field("class_id", &TimetableViewFilters::class_id),
    json_field("teacher_id", &TimetableViewFilters::teacher_id),
    json_field("room_id", &TimetableViewFilters::room_id),
    json_field("group_id", &TimetableViewFilters::group_id),
    json_field("subject_id", &TimetableViewFilters::subject_id)};

// The viewed Monday as an ISO date, null for none; a text that is no date fails the reader.
constexpr auto ISO_DATE_CODEC = json_custom(
    [](const QDate& date) { return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null); },
    [](JsonFields& fields, const char* key) {
      const std::optional<QString> text = fields.optional_text(key);
      if (!text) return QDate();
      const QDate date = QDate::fromString(*text, Qt::ISODate);
      if (!date.isValid()) fields.fail();
      return date;
    });

constexpr auto PLANNING_VIEW_CONTEXT_FIELDS = std::tuple{
    json_field("profile_id", &PlanningViewContext::profile_id),
    json_field("week_scope", &PlanningViewContext::week_scope),
    json_field("week_start", &PlanningViewContext::week_start, ISO_DATE_CODEC),
    json_field("filters", &PlanningViewContext::filters, json_described<TimetableViewFilters>(TIMETABLE_VIEW_FILTERS_FIELDS)),
    json_field("selected_card_ids", &PlanningViewContext::selected_card_ids),
    json_field("view_kind", &PlanningViewContext::view_kind),
    json_field("assign_rooms", &PlanningViewContext::assign_rooms)};

constexpr auto MATERIALIZED_PLANNING_SCOPE_FIELDS = std::tuple{
    json_field("card_ids", &MaterializedPlanningScope::card_ids),
    json_field("placed_card_ids", &MaterializedPlanningScope::placed_card_ids),
    json_field("unplaced_card_ids", &MaterializedPlanningScope::unplaced_card_ids),
    json_field("profile_ids", &MaterializedPlanningScope::profile_ids),
    json_field("week_modes", &MaterializedPlanningScope::week_modes),
    json_field("explanation_hu", &MaterializedPlanningScope::explanation_hu),
    json_field("class_ids", &MaterializedPlanningScope::class_ids),
    json_field("planning_disabled_count", &MaterializedPlanningScope::planning_disabled_count),
    json_field("explicit_card_scope", &MaterializedPlanningScope::explicit_card_scope)};

}  // namespace

QJsonObject to_json(const SearchBudget& budget) { return write_json_fields(budget, SEARCH_BUDGET_FIELDS); }

std::optional<SearchBudget> search_budget_from_json(const QJsonValue& value) {
  std::optional<SearchBudget> budget = read_json_fields<SearchBudget>(value, SEARCH_BUDGET_FIELDS);
  if (!budget) return std::nullopt;
  return validated(make_search_budget, std::move(*budget));
}

QJsonObject to_json(const PlanningProtection& protection) {
  return write_json_fields(protection, PLANNING_PROTECTION_FIELDS);
}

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
  std::optional<OptimisationSettings> settings =
      read_json_fields<OptimisationSettings>(value, OPTIMISATION_SETTINGS_FIELDS);
  if (!settings) return std::nullopt;
  return validated(make_optimisation_settings, std::move(*settings));
}

QJsonObject to_json(const PlanningViewContext& context) {
  return write_json_fields(context, PLANNING_VIEW_CONTEXT_FIELDS);
}

std::optional<PlanningViewContext> planning_view_context_from_json(const QJsonValue& value) {
  return read_json_fields<PlanningViewContext>(value, PLANNING_VIEW_CONTEXT_FIELDS);
}

QJsonObject to_json(const MaterializedPlanningScope& scope) {
  return write_json_fields(scope, MATERIALIZED_PLANNING_SCOPE_FIELDS);
}

std::optional<MaterializedPlanningScope> materialized_planning_scope_from_json(const QJsonValue& value) {
  std::optional<MaterializedPlanningScope> scope =
      read_json_fields<MaterializedPlanningScope>(value, MATERIALIZED_PLANNING_SCOPE_FIELDS);
  if (!scope) return std::nullopt;
  return validated(make_materialized_planning_scope, std::move(*scope));
}

}  // namespace zorvek
