/*
 * Opens project files and applies the settings their connections share, with separate branches for
 * reading and for writing. Path and size are checked before SQLite sees the file, and the settings
 * are made before the caller gets the connection.
 */
#include "persistence/project_file_connection.h"

#include "persistence/native_path.h"
#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

#include <filesystem>

namespace zorvek {

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

}  // namespace

void require_readable_size(std::uintmax_t bytes) {
  // The limit itself is allowed: 536,870,912 bytes pass and one more throws.
  if (bytes > static_cast<std::uintmax_t>(MAX_PROJECT_BYTES)) {
    throw DatabaseError(QStringLiteral("A ZORVEK projektfájl túl nagy."), SQLITE_TOOBIG);
  }
}

Connection connect(const QString& path, bool read_only) {
  // Absolute paths start with "/", so SQLite never takes a user's file name for a URI.
  QString open_path;
  Connection::OpenMode mode = Connection::OpenMode::ReadOnly;
  if (read_only) {
    // canonical throws for a missing file and follows links, so the size is measured on the same
    // path that is opened.
    const std::filesystem::path resolved = std::filesystem::canonical(to_fs_path(path));
    require_readable_size(std::filesystem::file_size(resolved));
    open_path = from_fs_path(resolved);
    mode = Connection::OpenMode::ReadOnly;
  } else {
    // absolute does not need the file to exist, which lets this mode create it.
    open_path = from_fs_path(std::filesystem::absolute(to_fs_path(path)));
    mode = Connection::OpenMode::ReadWriteCreate;
  }
  Connection connection = Connection::open(open_path, mode);
  sqlite3_busy_timeout(connection.handle(), BUSY_TIMEOUT_MS);
  connection.execute("PRAGMA trusted_schema = OFF");
  connection.execute("PRAGMA foreign_keys = ON");
  connection.execute("PRAGMA busy_timeout = 5000");
  if (read_only) {
    connection.execute("PRAGMA query_only = ON");
  } else {
    connection.execute("PRAGMA journal_mode = DELETE");
    connection.execute("PRAGMA synchronous = FULL");
  }
  return connection;
}

}  // namespace zorvek
