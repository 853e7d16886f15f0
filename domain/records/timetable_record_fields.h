#pragma once

#include "domain/record_fields.h"
#include "domain/records/lesson_card.h"
#include "domain/records/placement.h"

#include <tuple>

namespace zorvek {

// Every field of a lesson card under its own name: the card's canonical form and its JSON
// form in planning results are both written from this list.
inline constexpr auto LESSON_CARD_FIELDS = std::tuple{
    record_field("id", &LessonCard::id),
    record_field("subject_id", &LessonCard::subject_id),
    record_field("teacher_id", &LessonCard::teacher_id),
    record_field("class_id", &LessonCard::class_id),
    record_field("group_id", &LessonCard::group_id),
    record_field("room_id", &LessonCard::room_id),
    record_field("colour_key", &LessonCard::colour_key),
    record_field("duration_units", &LessonCard::duration_units),
    record_field("week_mode", &LessonCard::week_mode),
    record_field("period_scope_kind", &LessonCard::period_scope_kind),
    record_field("teaching_period_id", &LessonCard::teaching_period_id),
    record_field("weekly_weight_half_units", &LessonCard::weekly_weight_half_units),
    record_field("import_contract_kind", &LessonCard::import_contract_kind),
    record_field("import_contract_version", &LessonCard::import_contract_version),
    record_field("import_assignment_hmac", &LessonCard::import_assignment_hmac),
    record_field("import_unit_index", &LessonCard::import_unit_index),
    record_field("title_override", &LessonCard::title_override),
    record_field("notes", &LessonCard::notes),
    record_field("counts_towards_class_daily_max", &LessonCard::counts_towards_class_daily_max),
    record_field("is_locked", &LessonCard::is_locked),
    record_field("planning_enabled", &LessonCard::planning_enabled),
    record_field("created_at", &LessonCard::created_at),
    record_field("updated_at", &LessonCard::updated_at),
    record_field("teacher_ids", &LessonCard::teacher_ids),
    record_field("room_ids", &LessonCard::room_ids),
    record_field("class_ids", &LessonCard::class_ids)};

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
