#include "persistence/sqlite/database_error.h"

namespace zorvek {

DatabaseError::DatabaseError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), code_(code) {}

IntegrityError::IntegrityError(const QString& message, int code) : DatabaseError(message, code) {}

}  // namespace zorvek
