#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

namespace zorvek {

DatabaseError::DatabaseError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), code_(code) {}

IntegrityError::IntegrityError(const QString& message) : DatabaseError(message, SQLITE_CONSTRAINT) {}

IntegrityError::IntegrityError(const QString& message, int code) : DatabaseError(message, code) {}

}  // namespace zorvek
