#pragma once

#include "application/planning/services/planning_protection.h"
#include "application/planning/services/search_budget.h"
#include "domain/record_fields.h"

#include <tuple>

namespace zorvek {

// The fields of a search budget: its canonical form and its JSON form in a planning request
// are both written from this list.
inline constexpr auto SEARCH_BUDGET_FIELDS = std::tuple{
    record_field("name", &SearchBudget::name),
    record_field("state_limit", &SearchBudget::state_limit),
    record_field("max_cards", &SearchBudget::max_cards),
    record_field("soft_time_limit_s", &SearchBudget::soft_time_limit_s),
    record_field("hard_time_limit_s", &SearchBudget::hard_time_limit_s),
    record_field("strategy", &SearchBudget::strategy)};

// The fields of a run's protection and settings: the canonical forms that their fingerprints
// hash and their JSON forms in a planning request are both written from these lists. The
// budget inside the settings is read only as make_search_budget accepts it.

inline constexpr auto PLANNING_PROTECTION_FIELDS =
    std::tuple{record_field("protected_card_ids", &PlanningProtection::protected_card_ids)};

inline constexpr auto OPTIMISATION_SETTINGS_FIELDS = std::tuple{
    record_field("budget", &OptimisationSettings::budget,
                 described_form<SearchBudget>(SEARCH_BUDGET_FIELDS, &make_search_budget)),
    record_field("change_budget", &OptimisationSettings::change_budget),
    record_field("accept_scope_closure", &OptimisationSettings::accept_scope_closure),
    record_field("full_regeneration", &OptimisationSettings::full_regeneration)};

}  // namespace zorvek
