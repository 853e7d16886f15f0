/*
 * Builds the SQL text of the first schema: tables for the project, the teaching staff, classes,
 * groups, subjects, rooms, days and periods, then lesson cards and placements, then two indexes.
 * Nothing is executed here; STATEMENTS is only a list, and running it in sequence is up to its
 * user. Three tables come from one shared helper, and the lesson card and placement tables from
 * builders that later steps call again with other shapes.
 */
#include "persistence/migrations/lesson_card_tables.h"
#include "persistence/migrations/schema_steps.h"

#include <string>
#include <string_view>

namespace zorvek::migrations::migration_001_initial {

namespace {

// The first layout's classes, subjects and rooms carry the same columns.
std::string named_entity_table_sql(std::string_view table) {
  // The name is spliced in as raw SQL because SQLite cannot bind an identifier as a parameter, so
  // pass only a fixed table name. Groups and teachers do not fit this helper: groups need
  // class_id, and teachers have specialty and email but no code.
  return "\nCREATE TABLE " + std::string(table) + R"sql( (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    code TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
)
)sql";
}

}  // namespace

// The two indexes stand last because CREATE INDEX fails on a table that does not exist yet. The
// array size has to follow the list: one entry too many does not compile, while one too few leaves
// an empty string at the end. In bell_periods, timetable_row runs from 0 to 12 without 3, which
// leaves 12 values, as many as period_index has from 1 to 12.
const std::array<std::string, 13> STATEMENTS = {
    R"sql(
CREATE TABLE application_meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
)
)sql",
    R"sql(
CREATE TABLE project (
    id TEXT PRIMARY KEY,
    institution_name TEXT NOT NULL CHECK (length(trim(institution_name)) BETWEEN 1 AND 200),
    display_name TEXT NOT NULL CHECK (length(trim(display_name)) BETWEEN 1 AND 200),
    school_year TEXT NOT NULL CHECK (length(trim(school_year)) BETWEEN 1 AND 20),
    state TEXT NOT NULL CHECK (state = 'draft'),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    application_version TEXT NOT NULL,
    notes TEXT NOT NULL DEFAULT '',
    ab_week_enabled INTEGER NOT NULL DEFAULT 0 CHECK (ab_week_enabled IN (0, 1))
)
)sql",
    R"sql(
CREATE TABLE teachers (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 200),
    specialty TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
)
)sql",
    named_entity_table_sql("classes"),
    R"sql(
CREATE TABLE groups (
    id TEXT PRIMARY KEY,
    class_id TEXT NOT NULL REFERENCES classes(id) ON DELETE RESTRICT,
    name TEXT NOT NULL,
    code TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
)
)sql",
    named_entity_table_sql("subjects"),
    named_entity_table_sql("rooms"),
    R"sql(
CREATE TABLE teaching_days (
    id TEXT PRIMARY KEY,
    weekday_key INTEGER NOT NULL UNIQUE CHECK (weekday_key BETWEEN 0 AND 6),
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    sort_order INTEGER NOT NULL DEFAULT 0
)
)sql",
    R"sql(
CREATE TABLE bell_periods (
    id TEXT PRIMARY KEY,
    period_index INTEGER NOT NULL UNIQUE CHECK (period_index BETWEEN 1 AND 12),
    timetable_row INTEGER NOT NULL UNIQUE CHECK (timetable_row BETWEEN 0 AND 12 AND timetable_row <> 3),
    label TEXT NOT NULL,
    start_time TEXT NOT NULL,
    end_time TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
)
)sql",
    create_lesson_cards_sql(LessonCardShape::Version1),
    create_placements_sql(false),
    "CREATE INDEX idx_lesson_cards_teacher ON lesson_cards(teacher_id)",
    "CREATE INDEX idx_placements_cell ON placements(teaching_day_id, bell_period_id, stack_order)",
};

}  // namespace zorvek::migrations::migration_001_initial
