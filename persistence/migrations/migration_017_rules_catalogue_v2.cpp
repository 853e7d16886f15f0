/*
 * Adds two columns, then rebuilds the rule tables, which also sets the schema name and so comes
 * last.
 */
#include "persistence/migrations/rule_catalogue_tables.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_017_rules_catalogue_v2 {

// Existing profiles get no afternoon start and existing slots stay in use.
void apply(Connection& connection) {
  // Deferred checking lets a profile be written before the bell period it names, provided both
  // exist at commit.
  add_column_if_missing(connection, "schedule_profiles", "afternoon_start_period_id",
                        "TEXT REFERENCES bell_periods(id) ON DELETE RESTRICT "
                        "DEFERRABLE INITIALLY DEFERRED");
  add_column_if_missing(connection, "bell_periods", "active",
                        "INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1))");
  rebuild_rule_tables(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_017_rules_catalogue_v2
