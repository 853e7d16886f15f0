/*
 * Builds the SQL of the rule tables for a given schema version and rebuilds them in place. The
 * accepted rule types come from one catalogue filtered by version, so an older step still creates
 * the table as it was at that step. rebuild_rule_tables copies the rules first and then each
 * target table, because targets refer to rules.
 */
#include "persistence/migrations/rule_catalogue_tables.h"

#include "persistence/migrations/step_support.h"

namespace zorvek::migrations {

namespace {

struct CatalogueEntry {
  std::string_view rule_type;
  int since_step;  // the schema step whose rule table first accepts the type
};

// Frozen history of the file format: the catalogue order, with the step of each type.
constexpr std::array<CatalogueEntry, 30> RULE_TYPE_HISTORY = {{
    {"teacher_daily_min", 10},
    {"teacher_daily_max", 5},
    {"teacher_weekly_days_max", 10},
    {"teacher_consecutive_max", 10},
    {"teacher_daily_gaps_max", 10},
    {"teacher_weekly_gaps_max", 10},
    {"teacher_daily_site_transitions_max", 10},
    {"teacher_weekly_site_transitions_max", 10},
    {"class_daily_max", 5},
    {"class_daily_gaps_max", 27},
    {"teacher_unavailable_time", 5},
    {"room_unavailable_time", 5},
    {"parallel_groups_same_time", 5},
    {"student_conflict_groups_not_same_time", 16},
    {"subject_time_window", 5},
    {"consecutive_lessons_required", 5},
    {"consecutive_lessons_avoid", 5},
    {"time_window_weekly_max", 17},
    {"teacher_lunch_break_min", 17},
    {"afternoon_load_limit", 17},
    {"daily_load_balance", 17},
    {"isolated_late_lesson", 17},
    {"target_latest_period", 17},
    {"late_start_days_max", 17},
    {"weekly_distribution", 17},
    {"lesson_relation", 17},
    {"block_start_window", 17},
    {"block_forbidden_break", 17},
    {"group_placement_policy", 19},
    {"room_preference_policy", 22},
}};

constexpr std::string_view RULE_COLUMNS =
    "id, project_id, name, rule_type, requirement_level, active, priority, config_version, "
    "config_json, notes, created_at, updated_at";

// Joins the quoted types in catalogue order. Version 5 gives 8 types, version 10 gives 15 and
// version 17 gives 27.
std::string accepted_types_list(int version) {
  std::string list;
  for (const CatalogueEntry& entry : RULE_TYPE_HISTORY) {
    if (entry.since_step > version) {
      continue;
    }
    if (!list.empty()) {
      list.append(", ");
    }
    list.append("'").append(entry.rule_type).append("'");
  }
  return list;
}

}  // namespace

std::string create_timetable_rules_sql(int version) {
  // The first raw string ends just after the opening parenthesis of IN, and the second begins with
  // the closing one, so the list lands between them.
  return R"sql(
CREATE TABLE timetable_rules (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL REFERENCES project(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    rule_type TEXT NOT NULL CHECK (rule_type IN ()sql" +
         accepted_types_list(version) + R"sql()),
    requirement_level TEXT NOT NULL CHECK (requirement_level IN ('mandatory', 'recommended')),
    active INTEGER NOT NULL CHECK (active IN (0, 1)),
    priority INTEGER NOT NULL CHECK (priority BETWEEN 0 AND 1000),
    config_version INTEGER NOT NULL CHECK (config_version = 1),
    config_json TEXT NOT NULL,
    notes TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
)
)sql";
}

// Deleting a rule removes its target rows, while a target that a rule still names cannot be
// deleted.
std::string create_rule_target_table_sql(const RuleTargetTable& table) {
  std::string sql = "CREATE TABLE ";
  sql.append(table.table)
      .append(
          " (\n"
          "    rule_id TEXT NOT NULL REFERENCES timetable_rules(id) ON DELETE CASCADE,\n"
          "    target_id TEXT NOT NULL REFERENCES ")
      .append(table.target_table)
      .append(
          "(id) ON DELETE RESTRICT,\n"
          "    PRIMARY KEY (rule_id, target_id)\n"
          ")");
  return sql;
}

void rebuild_rule_tables(Connection& connection, int version) {
  // The suffix carries the version being left: version 17 renames to timetable_rules_schema16.
  const std::string suffix = "_schema" + std::to_string(version - 1);
  const std::string old_rules = "timetable_rules" + suffix;
  connection.execute("ALTER TABLE timetable_rules RENAME TO " + old_rules);
  connection.execute(create_timetable_rules_sql(version));
  // Old rows pass the new type check because a higher version keeps each type that a lower one
  // accepted. The shared column list keeps both sides in the same order.
  connection.execute("INSERT INTO timetable_rules (" + std::string(RULE_COLUMNS) + ") SELECT " +
                     std::string(RULE_COLUMNS) + " FROM " + old_rules);
  // The rename carried the target tables' references to the old name; rebuilding each
  // target table points it back at the new rule table before the old one goes.
  for (const RuleTargetTable& table : RULE_TARGET_TABLES) {
    const std::string name(table.table);
    const std::string old_name = name + suffix;
    connection.execute("ALTER TABLE " + name + " RENAME TO " + old_name);
    connection.execute(create_rule_target_table_sql(table));
    connection.execute("INSERT INTO " + name + " (rule_id, target_id) SELECT rule_id, target_id FROM " +
                       old_name);
    // The old target table refers to the old rule table, so it goes before that one is dropped
    // below.
    connection.execute("DROP TABLE " + old_name);
  }
  connection.execute("DROP TABLE " + old_rules);
  // Callers need not set the schema name themselves, but any other change of their step has to
  // come before this call.
  set_schema_name(connection, version);
}

}  // namespace zorvek::migrations
