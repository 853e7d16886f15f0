/*
 * Introduces teaching periods and rebuilds lesson cards and placements so that they can refer to
 * one. An existing project gets a single undated period for the whole year, but the copied cards
 * are marked as valid in all periods and are not linked to it. The order is rename, create, insert
 * the period, copy, drop, index; the copy reads the renamed tables, so these must survive until it
 * is done.
 */
#include "domain/ids.h"
#include "domain/time_text.h"
#include "persistence/migrations/lesson_card_tables.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

#include <string>

namespace zorvek::migrations::migration_007_teaching_periods {

namespace {

// Version 7 periods belong to the project and may still be undated; step 8 binds them to
// profiles and dates them.
constexpr std::string_view CREATE_TEACHING_PERIODS_VERSION_7 = R"sql(
CREATE TABLE teaching_periods (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL REFERENCES project(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) >= 1),
    short_name TEXT NOT NULL CHECK (length(trim(short_name)) BETWEEN 1 AND 20),
    start_date TEXT,
    end_date TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0 CHECK (sort_order >= 0),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    CHECK (
        (start_date IS NULL AND end_date IS NULL)
        OR (start_date IS NOT NULL AND end_date IS NOT NULL
            AND date(start_date, '+0 days') = start_date
            AND date(end_date, '+0 days') = end_date
            AND start_date <= end_date)
    ),
    UNIQUE (project_id, name),
    UNIQUE (project_id, short_name)
)
)sql";

}  // namespace

void apply(Connection& connection) {
  // Renaming first frees both table names for the new shapes. The period table's date check
  // compares each date with SQLite's own normalised form: '2023-02-30' comes back as '2023-03-02',
  // differs and is refused, so only real calendar days in full form get through.
  execute_all(connection, {
                              "ALTER TABLE placements RENAME TO placements_schema6",
                              "ALTER TABLE lesson_cards RENAME TO lesson_cards_schema6",
                              CREATE_TEACHING_PERIODS_VERSION_7,
                              create_lesson_cards_sql(LessonCardShape::Version7),
                              create_placements_sql(true),
                          });
  // A file without a project gets no period, since project_id could not be filled. The two null
  // dates satisfy the first branch of the date check; setting just one of them would fail it. The
  // id is built from the project's id, not from the time of the run.
  if (const std::optional<QString> project_id = first_text(connection, "SELECT id FROM project")) {
    const QString now = utc_now();
    connection
        .prepare(
            "INSERT INTO teaching_periods (id, project_id, name, short_name, start_date, "
            "end_date, sort_order, created_at, updated_at) "
            "VALUES (?1, ?2, 'Egész tanév', 'YR', NULL, NULL, 0, ?3, ?3)")
        .execute(stable_id(QStringLiteral("teaching-period"), *project_id + QStringLiteral(":whole-year")),
                 *project_id, now);
  }
  // The SELECT below matches this list by position, not by name, so a change in the order or
  // number of columns has to be made in both places.
  const std::string columns(LESSON_CARD_COLUMNS_VERSION_7);
  // Placements copy a null teaching_period_id, just as cards copy 'all_periods' with a null
  // period. Placements are dropped before the cards they refer to, and both before the indexes are
  // created, since the old tables may still hold the same index names.
  execute_all(connection, {
                              "INSERT INTO lesson_cards (" + columns +
                                  ") SELECT id, subject_id, teacher_id, class_id, group_id, "
                                  "room_id, colour_key, duration_units, week_mode, "
                                  "'all_periods', NULL, weekly_weight_half_units, "
                                  "import_contract_kind, import_contract_version, "
                                  "import_assignment_hmac, import_unit_index, title_override, "
                                  "notes, created_at, updated_at FROM lesson_cards_schema6",
                              "INSERT INTO placements (id, lesson_card_id, teaching_day_id, "
                              "bell_period_id, stack_order, teaching_period_id, created_at, "
                              "updated_at) SELECT id, lesson_card_id, teaching_day_id, "
                              "bell_period_id, stack_order, NULL, created_at, updated_at "
                              "FROM placements_schema6",
                              "DROP TABLE placements_schema6",
                              "DROP TABLE lesson_cards_schema6",
                              CREATE_INDEX_LESSON_CARDS_TEACHER,
                              CREATE_INDEX_LESSON_CARDS_TEACHING_PERIOD,
                              CREATE_INDEX_LESSON_CARDS_IMPORT_UNIT,
                              CREATE_INDEX_PLACEMENTS_CELL,
                          });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_007_teaching_periods
