/*
 * Creates the tables for lesson structures and their occurrences, where each occurrence ties one
 * lesson card to a position in a structure. IF NOT EXISTS leaves tables and an index that are
 * already there untouched.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_014_lesson_structures {

namespace {

constexpr std::string_view CREATE_LESSON_STRUCTURES = R"sql(
CREATE TABLE IF NOT EXISTS lesson_structures (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL REFERENCES project(id) ON DELETE CASCADE,
    display_name TEXT NOT NULL,
    mode TEXT NOT NULL CHECK (mode IN ('preset', 'custom')),
    preset_code TEXT,
    template_code TEXT NOT NULL DEFAULT 'normal' CHECK (template_code IN ('normal', 'block',
        'after_school', 'club', 'remedial', 'split_group', 'parallel', 'elective')),
    required_weekly_weight_half_units INTEGER NOT NULL
        CHECK (required_weekly_weight_half_units >= 1),
    preferred_time_window TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
)
)sql";

// The UNIQUE on lesson_card_id lets a card belong to at most one structure. Deleting a structure
// removes its occurrences but leaves the cards, and a card cannot be deleted while an occurrence
// names it. An inactive occurrence still holds its card and its position. SQLite checks uniqueness
// row by row, so swapping positions 0 and 1 needs a free value in between.
constexpr std::string_view CREATE_LESSON_STRUCTURE_OCCURRENCES = R"sql(
CREATE TABLE IF NOT EXISTS lesson_structure_occurrences (
    id TEXT PRIMARY KEY,
    structure_id TEXT NOT NULL REFERENCES lesson_structures(id) ON DELETE CASCADE,
    lesson_card_id TEXT NOT NULL UNIQUE REFERENCES lesson_cards(id) ON DELETE RESTRICT,
    sort_order INTEGER NOT NULL CHECK (sort_order >= 0),
    duration_units INTEGER NOT NULL CHECK (duration_units BETWEEN 1 AND 12),
    weekly_weight_half_units INTEGER NOT NULL CHECK (weekly_weight_half_units >= 1),
    label TEXT NOT NULL DEFAULT '',
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (structure_id, sort_order)
)
)sql";

}  // namespace

// No structure is made for the existing cards.
void apply(Connection& connection) {
  execute_all(connection, {
                              CREATE_LESSON_STRUCTURES,
                              CREATE_LESSON_STRUCTURE_OCCURRENCES,
                              "CREATE INDEX IF NOT EXISTS idx_structure_occurrences_structure "
                              "ON lesson_structure_occurrences(structure_id, sort_order)",
                          });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_014_lesson_structures
