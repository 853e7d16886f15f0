#pragma once

#include <string>
#include <string_view>

// Table shapes that more than one schema step creates: steps 1 and 6 to 8 build the cards
// and placements, and each must produce exactly the shape that the file format fixes.
namespace zorvek::migrations {

// The shapes of the cards table over the steps: version 1; version 6 with weekly weight,
// import ownership and pending weeks; version 7 with the period scope. Later steps add the
// three flags as columns.
enum class LessonCardShape { Version1, Version6, Version7 };
std::string create_lesson_cards_sql(LessonCardShape shape);

// The placements of version 1, one card per cell position (steps 1 and 6), or the final
// ones that name the teaching period (steps 7 and 8).
std::string create_placements_sql(bool with_teaching_period);

// The card indexes that steps 7 and 8 rebuild after the cards and placements.
inline constexpr std::string_view CREATE_INDEX_LESSON_CARDS_TEACHER =
    "CREATE INDEX idx_lesson_cards_teacher ON lesson_cards(teacher_id)";
inline constexpr std::string_view CREATE_INDEX_LESSON_CARDS_TEACHING_PERIOD =
    "CREATE INDEX idx_lesson_cards_teaching_period "
    "ON lesson_cards(period_scope_kind, teaching_period_id)";
inline constexpr std::string_view CREATE_INDEX_LESSON_CARDS_IMPORT_UNIT =
    "CREATE UNIQUE INDEX idx_lesson_cards_import_unit ON lesson_cards(import_contract_kind, "
    "import_contract_version, import_assignment_hmac, import_unit_index) "
    "WHERE import_contract_kind IS NOT NULL";
inline constexpr std::string_view CREATE_INDEX_PLACEMENTS_CELL =
    "CREATE INDEX idx_placements_cell "
    "ON placements(teaching_period_id, teaching_day_id, bell_period_id, stack_order)";

// The columns that the version-7 card shape holds, in its order; steps 7 and 8 copy them.
inline constexpr std::string_view LESSON_CARD_COLUMNS_VERSION_7 =
    "id, subject_id, teacher_id, class_id, group_id, room_id, colour_key, duration_units, "
    "week_mode, period_scope_kind, teaching_period_id, weekly_weight_half_units, "
    "import_contract_kind, import_contract_version, import_assignment_hmac, import_unit_index, "
    "title_override, notes, created_at, updated_at";

}  // namespace zorvek::migrations
