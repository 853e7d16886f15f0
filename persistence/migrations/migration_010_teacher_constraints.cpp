/*
 * Rebuilds the rule tables for VERSION, leaving the schema name to rebuild_rule_tables, which sets
 * it last.
 */
#include "persistence/migrations/rule_catalogue_tables.h"
#include "persistence/migrations/schema_steps.h"

namespace zorvek::migrations::migration_010_teacher_constraints {

void apply(Connection& connection) { rebuild_rule_tables(connection, VERSION); }

}  // namespace zorvek::migrations::migration_010_teacher_constraints
