#pragma once

#include "domain/project_aggregate.h"
#include "persistence/sqlite/connection.h"

namespace zorvek {

// Replaces every project row of a current-schema file with the rows of `project`, inside
// the caller's transaction (it never begins, commits or rolls back). Every table but
// application_meta is emptied, children before parents, and refilled, parents before
// children, with one prepared statement per table. Catches nothing: a broken constraint
// or an aggregate that lacks what a row needs fails the statement, and the caller rolls
// back. The aggregate is expected to be validated.
void replace_all(Connection& connection, const ProjectAggregate& project);

// The parts of replace_all, each inserting into emptied tables.
void insert_common_entities(Connection& connection, const ProjectAggregate& project);
void insert_import_mappings(Connection& connection, const ProjectAggregate& project);
void insert_rules_and_check_state(Connection& connection, const ProjectAggregate& project);

}  // namespace zorvek
