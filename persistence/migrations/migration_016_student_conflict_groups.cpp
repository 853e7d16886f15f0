/*
 * Rebuilds the rule tables so that their type check covers the catalogue up to VERSION.
 */
#include "persistence/migrations/rule_catalogue_tables.h"
#include "persistence/migrations/schema_steps.h"

namespace zorvek::migrations::migration_016_student_conflict_groups {

void apply(Connection& connection) { rebuild_rule_tables(connection, VERSION); }

}  // namespace zorvek::migrations::migration_016_student_conflict_groups
