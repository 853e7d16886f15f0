#pragma once

#include "domain/record_fields.h"
#include "domain/records/placement.h"

#include <tuple>

namespace zorvek {

// Every field of a placement under its own name: its canonical form and its JSON form in
// planning results are both written from this list.
inline constexpr auto PLACEMENT_FIELDS = std::tuple{
    record_field("id", &Placement::id),
    record_field("lesson_card_id", &Placement::lesson_card_id),
    record_field("teaching_day_id", &Placement::teaching_day_id),
    record_field("bell_period_id", &Placement::bell_period_id),
    record_field("stack_order", &Placement::stack_order),
    record_field("teaching_period_id", &Placement::teaching_period_id),
    record_field("created_at", &Placement::created_at),
    record_field("updated_at", &Placement::updated_at)};

}  // namespace zorvek
