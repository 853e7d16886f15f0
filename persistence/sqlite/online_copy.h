#pragma once

#include "persistence/sqlite/connection.h"

namespace zorvek {

// Copies the whole main database behind `from` into the one behind `to` in one pass with
// SQLite's online backup, replacing everything `to` held. DatabaseError when SQLite refuses
// or fails the copy; both connections stay open.
void copy_database(Connection& from, Connection& to);

}  // namespace zorvek
