#pragma once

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

}  // namespace zorvek
