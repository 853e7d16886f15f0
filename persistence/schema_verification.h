#pragma once

#include "persistence/sqlite/connection.h"

namespace zorvek {

// A file of the current version is trusted only with exactly the schema that the schema
// steps build: the same tables with the same column definitions (types, defaults, NOT NULL,
// CHECK, references, generated columns), the same indexes, no trigger, no view and no other
// object, in UTF-8. SQLite keeps the text of every definition, and the steps give every file
// the same texts, so the definitions are compared as written. Any difference raises
// InvalidProjectFileError "A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú.", with the
// first differing object named in its cause. Reads only the schema table, never a row, so a
// planted definition is refused before anything evaluates it.
void verify_current_schema(Connection& connection);

// Every CHECK constraint of the current schema holds for every stored row. A read-only
// connection does not load CHECK constraints at all, so integrity_check passes rows that
// break them; each table with checks is therefore scanned once with its checks as a query.
// A breaking row raises InvalidProjectFileError "A projektfájl sérült.", with the table
// named in its cause. Expects a file that passed verify_current_schema.
void verify_check_constraints(Connection& connection);

}  // namespace zorvek
