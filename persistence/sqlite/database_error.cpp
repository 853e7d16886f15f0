/*
 * Fills the exceptions that carry SQLite's failures and looks up the operating system's code
 * behind a failed file step.
 */
#include "persistence/sqlite/database_error.h"

#include "persistence/sqlite/failed_create.h"

#include <sqlite3.h>

namespace zorvek {

DatabaseError::DatabaseError(const QString& message, int code, int system_error)
    : std::runtime_error(message.toStdString()), code_(code), system_error_(system_error) {}

int system_error_of(sqlite3* db, int code) {
  // The low byte of an extended code is its primary code: 266 (SQLITE_IOERR_READ) gives 10,
  // SQLITE_IOERR.
  const int primary = code & 0xff;
  // Other failures return 0, so that an old system error is not attached to, say, a broken
  // constraint.
  if (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR && primary != SQLITE_FULL) return 0;
  if (const int kept = sqlite3_system_errno(db); kept != 0) return meaningful_system_error(kept);
  sqlite3_vfs* vfs = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || vfs == nullptr ||
      vfs->xGetLastError == nullptr) {
    return 0;
  }
  return meaningful_system_error(vfs->xGetLastError(vfs, 0, nullptr));
}

IntegrityError::IntegrityError(const QString& message) : DatabaseError(message, SQLITE_CONSTRAINT) {}

IntegrityError::IntegrityError(const QString& message, int code) : DatabaseError(message, code) {}

}  // namespace zorvek
