#pragma once

#include "persistence/current_schema_version.h"
#include "persistence/sqlite/connection.h"

#include <functional>

namespace zorvek {

// Builds the current schema in the empty database behind a read-write connection, inside
// the caller's transaction: step 1, the two application_meta rows, steps 2 to 27, then the
// user version. A database of user version 27 (or below 0) is left alone; 1 to 26 raises
// MigrationRequiredError, above 27 UnsupportedSchemaError.
void apply_new_schema(Connection& connection);

// Gives the empty database behind a read-write connection exactly the pages that
// apply_new_schema builds, copied from an in-memory database on which the steps ran once in
// this process: running the 27 steps costs far more than a new file may take. Commits on
// its own, so the connection must not be inside a transaction; a database that is not
// empty is a programming fault (std::logic_error).
void copy_new_schema(Connection& connection);

// Runs `use` on the in-memory database that holds the current schema as the steps build it,
// the reference of every current project file. Calls are serialised; `use` must only read.
void read_new_schema_template(const std::function<void(Connection&)>& use);

}  // namespace zorvek
