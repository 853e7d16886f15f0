#pragma once

#include "persistence/sqlite/connection.h"

#include <QString>

#include <cstdint>

namespace zorvek {

// The largest file that a read-only connection opens: 512 MiB.
inline constexpr qint64 MAX_PROJECT_BYTES = 536'870'912;

// Refuses to read a file of more than MAX_PROJECT_BYTES: DatabaseError "A ZORVEK projektfájl
// túl nagy.".
void require_readable_size(std::uintmax_t bytes);

// Opens a project file with the settings every project file connection shares: schema trust
// off, foreign keys on and a 5000 ms busy time-out. A read-only connection also refuses files
// over MAX_PROJECT_BYTES (DatabaseError "A ZORVEK projektfájl túl nagy."), never creates a
// file and is query-only; a read-write connection creates a missing file and uses a
// rollback journal deleted after each transaction with full synchronisation. Begins no
// transaction. Failures reach the caller unchanged: DatabaseError from SQLite and
// std::filesystem::filesystem_error for a file that cannot be examined.
Connection connect(const QString& path, bool read_only = false);

}  // namespace zorvek
