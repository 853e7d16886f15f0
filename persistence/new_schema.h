#pragma once

#include "persistence/current_schema_version.h"
#include "persistence/sqlite/connection.h"

namespace zorvek {

// Builds the current schema in the empty database behind a read-write connection, inside
// the caller's transaction: step 1, the two application_meta rows, steps 2 to 27, then the
// user version. A database of user version 27 (or below 0) is left alone; 1 to 26 raises
// MigrationRequiredError, above 27 UnsupportedSchemaError.
void apply_new_schema(Connection& connection);

}  // namespace zorvek
