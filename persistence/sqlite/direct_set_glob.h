#pragma once

#include "persistence/sqlite/connection.h"

namespace zorvek {

// Gives the connection a GLOB that answers the schema's checks of the form
// "X NOT GLOB '*[^0-9a-f]*'" and "X NOT GLOB '*[^0-9]*'" (X holds only characters of the set)
// by one pass over X, and every other pattern by SQLite's own GLOB, with SQLite's results
// throughout. SQLite tries the class at each position of X, thousands of steps for one
// 64-digit hash, and writing a project checks three hashes for each of its mapping rows.
void use_direct_set_glob(Connection& connection);

}  // namespace zorvek
