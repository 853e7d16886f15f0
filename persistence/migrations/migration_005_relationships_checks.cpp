/*
 * Adds the tables for timetable rules and their targets, for suppressed check issues and for the
 * result of the last check run. Existing tables and rows are not touched, so apply simply runs the
 * list in order and then records the schema name.
 */
#include "persistence/migrations/rule_catalogue_tables.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_005_relationships_checks {

// The size is 1 rules table, 6 target tables and 2 check tables, 9 in all; a new target table
// needs its own line and a larger size. A fingerprint is the whole primary key, so it can be
// suppressed once in the file, not once per project.
const std::array<std::string, 9> STATEMENTS = {
    create_timetable_rules_sql(VERSION),
    create_rule_target_table_sql(RULE_TARGET_TABLES[0]),
    create_rule_target_table_sql(RULE_TARGET_TABLES[1]),
    create_rule_target_table_sql(RULE_TARGET_TABLES[2]),
    create_rule_target_table_sql(RULE_TARGET_TABLES[3]),
    create_rule_target_table_sql(RULE_TARGET_TABLES[4]),
    create_rule_target_table_sql(RULE_TARGET_TABLES[5]),
    R"sql(
CREATE TABLE check_issue_suppressions (
    project_id TEXT NOT NULL REFERENCES project(id) ON DELETE CASCADE,
    fingerprint TEXT PRIMARY KEY,
    reason TEXT NOT NULL CHECK (length(trim(reason)) >= 1),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
)
)sql",
    R"sql(
CREATE TABLE project_check_state (
    project_id TEXT PRIMARY KEY REFERENCES project(id) ON DELETE CASCADE,
    last_run_at TEXT,
    last_run_signature TEXT NOT NULL DEFAULT '',
    last_error_count INTEGER NOT NULL DEFAULT 0 CHECK (last_error_count >= 0),
    last_warning_count INTEGER NOT NULL DEFAULT 0 CHECK (last_warning_count >= 0),
    last_suggestion_count INTEGER NOT NULL DEFAULT 0 CHECK (last_suggestion_count >= 0)
)
)sql",
};

void apply(Connection& connection) {
  for (const std::string& statement : STATEMENTS) {
    connection.execute(statement);
  }
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_005_relationships_checks
