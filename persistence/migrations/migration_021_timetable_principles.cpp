/*
 * Adds seven planning settings to the schedule profiles, each as a column with a default and a
 * CHECK on its values. SQLite needs a non-null default to add a NOT NULL column to a table, and
 * existing rows take that default, so it must itself pass the CHECK.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_021_timetable_principles {

// Existing profiles take the defaults of the new columns.
void apply(Connection& connection) {
  add_column_if_missing(connection, "schedule_profiles", "regular_zero_period_policy",
                        "TEXT NOT NULL DEFAULT 'avoid' CHECK (regular_zero_period_policy "
                        "IN ('avoid', 'forbidden', 'allowed'))");
  // The three grade bands start at 5, 8 and 9, and each accepts 1 to 24. No CHECK compares the
  // bands with each other.
  add_column_if_missing(connection, "schedule_profiles", "latest_period_grade_1_4",
                        "INTEGER NOT NULL DEFAULT 5 CHECK (latest_period_grade_1_4 BETWEEN 1 AND 24)");
  add_column_if_missing(connection, "schedule_profiles", "latest_period_grade_5_8",
                        "INTEGER NOT NULL DEFAULT 8 CHECK (latest_period_grade_5_8 BETWEEN 1 AND 24)");
  add_column_if_missing(
      connection, "schedule_profiles", "latest_period_grade_9_12",
      "INTEGER NOT NULL DEFAULT 9 CHECK (latest_period_grade_9_12 BETWEEN 1 AND 24)");
  // This strength starts at 'strong', while the two below start at 'normal'; all three accept the
  // same values.
  add_column_if_missing(connection, "schedule_profiles", "student_gap_strength",
                        "TEXT NOT NULL DEFAULT 'strong' CHECK (student_gap_strength "
                        "IN ('off', 'normal', 'strong'))");
  add_column_if_missing(connection, "schedule_profiles", "weekly_distribution_strength",
                        "TEXT NOT NULL DEFAULT 'normal' CHECK (weekly_distribution_strength "
                        "IN ('off', 'normal', 'strong'))");
  add_column_if_missing(connection, "schedule_profiles", "placement_preservation_strength",
                        "TEXT NOT NULL DEFAULT 'normal' CHECK (placement_preservation_strength "
                        "IN ('off', 'normal', 'strong'))");
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_021_timetable_principles
