#pragma once

#include <string_view>

// Table shapes that more than one schema step creates: steps 6 to 8 rebuild the cards
// and placements and must produce exactly the shape the earlier step made.
namespace zorvek::migrations {

// The placements of version 1, with one card per cell position; steps 1 and 6.
inline constexpr std::string_view CREATE_PLACEMENTS_VERSION_1 = R"sql(
CREATE TABLE placements (
    id TEXT PRIMARY KEY,
    lesson_card_id TEXT NOT NULL UNIQUE REFERENCES lesson_cards(id) ON DELETE CASCADE,
    teaching_day_id TEXT NOT NULL REFERENCES teaching_days(id) ON DELETE RESTRICT,
    bell_period_id TEXT NOT NULL REFERENCES bell_periods(id) ON DELETE RESTRICT,
    stack_order INTEGER NOT NULL DEFAULT 0 CHECK (stack_order >= 0),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (teaching_day_id, bell_period_id, stack_order)
)
)sql";

// The final placements, which name the teaching period; steps 7 and 8.
inline constexpr std::string_view CREATE_PLACEMENTS = R"sql(
CREATE TABLE placements (
    id TEXT PRIMARY KEY,
    lesson_card_id TEXT NOT NULL UNIQUE REFERENCES lesson_cards(id) ON DELETE CASCADE,
    teaching_day_id TEXT NOT NULL REFERENCES teaching_days(id) ON DELETE RESTRICT,
    bell_period_id TEXT NOT NULL REFERENCES bell_periods(id) ON DELETE RESTRICT,
    stack_order INTEGER NOT NULL DEFAULT 0 CHECK (stack_order >= 0),
    teaching_period_id TEXT REFERENCES teaching_periods(id) ON DELETE RESTRICT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
)
)sql";

// The lesson cards of version 7: period scope, weekly weight and import ownership; the
// three flags arrive with later steps. Steps 7 and 8.
inline constexpr std::string_view CREATE_LESSON_CARDS_VERSION_7 = R"sql(
CREATE TABLE lesson_cards (
    id TEXT PRIMARY KEY,
    subject_id TEXT NOT NULL REFERENCES subjects(id) ON DELETE RESTRICT,
    teacher_id TEXT NOT NULL REFERENCES teachers(id) ON DELETE RESTRICT,
    class_id TEXT NOT NULL REFERENCES classes(id) ON DELETE RESTRICT,
    group_id TEXT REFERENCES groups(id) ON DELETE RESTRICT,
    room_id TEXT REFERENCES rooms(id) ON DELETE RESTRICT,
    colour_key TEXT NOT NULL DEFAULT '',
    duration_units INTEGER NOT NULL DEFAULT 1 CHECK (duration_units BETWEEN 1 AND 12),
    week_mode TEXT NOT NULL DEFAULT 'every' CHECK (week_mode IN ('every', 'A', 'B', 'pending')),
    period_scope_kind TEXT NOT NULL DEFAULT 'all_periods'
        CHECK (period_scope_kind IN ('all_periods', 'any_period', 'specific_period')),
    teaching_period_id TEXT REFERENCES teaching_periods(id) ON DELETE RESTRICT,
    weekly_weight_half_units INTEGER NOT NULL,
    import_contract_kind TEXT,
    import_contract_version INTEGER,
    import_assignment_hmac TEXT,
    import_unit_index INTEGER,
    title_override TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    CHECK (
        weekly_weight_half_units >= 1
        AND weekly_weight_half_units =
            CASE WHEN week_mode = 'every' THEN 2 * duration_units ELSE duration_units END
    ),
    CHECK (
        (period_scope_kind = 'specific_period' AND teaching_period_id IS NOT NULL)
        OR (period_scope_kind IN ('all_periods', 'any_period') AND teaching_period_id IS NULL)
    ),
    CHECK (
        (import_contract_kind IS NULL AND import_contract_version IS NULL
            AND import_assignment_hmac IS NULL AND import_unit_index IS NULL)
        OR (import_contract_kind IS NOT NULL AND length(trim(import_contract_kind)) >= 1
            AND import_contract_version IS NOT NULL AND import_contract_version >= 1
            AND import_assignment_hmac IS NOT NULL AND length(import_assignment_hmac) = 64
            AND import_assignment_hmac NOT GLOB '*[^0-9a-f]*'
            AND import_unit_index IS NOT NULL AND import_unit_index >= 1)
    )
)
)sql";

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
