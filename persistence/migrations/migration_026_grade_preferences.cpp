#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_026_grade_preferences {

namespace {

// Spreads the three grade bands over the twelve grades; grades 5 and 6 take one lesson
// less than the 5-8 band, but never less than the first lesson.
constexpr std::string_view FILL_GRADE_LIST = R"sql(
UPDATE schedule_profiles SET latest_periods_by_grade_json = printf(
    '[%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d]',
    latest_period_grade_1_4, latest_period_grade_1_4,
    latest_period_grade_1_4, latest_period_grade_1_4,
    max(1, latest_period_grade_5_8 - 1), max(1, latest_period_grade_5_8 - 1),
    latest_period_grade_5_8, latest_period_grade_5_8,
    latest_period_grade_9_12, latest_period_grade_9_12,
    latest_period_grade_9_12, latest_period_grade_9_12)
)sql";

}  // namespace

void apply(Connection& connection) {
  if (add_column_if_missing(connection, "schedule_profiles", "latest_periods_by_grade_json",
                            "TEXT NOT NULL DEFAULT '[5,5,5,5,7,7,8,8,9,9,9,9]'")) {
    connection.execute(FILL_GRADE_LIST);
  }
  if (add_column_if_missing(
          connection, "schedule_profiles", "latest_period_unknown",
          "INTEGER NOT NULL DEFAULT 9 CHECK (latest_period_unknown BETWEEN 1 AND 24)")) {
    connection.execute(
        "UPDATE schedule_profiles SET latest_period_unknown = latest_period_grade_9_12");
  }
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_026_grade_preferences
