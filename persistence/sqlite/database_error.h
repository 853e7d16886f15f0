#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

struct sqlite3;

namespace zorvek {

// A failure reported by SQLite (or raised in its place, such as the size refusal of a
// read-only connection). The message is SQLite's own text, kept for logs and for the
// cause chain of the Hungarian errors that the repository raises.
class DatabaseError : public std::runtime_error {
 public:
  // `system_error` is the system's code behind a file that SQLite could not open or write
  // (sqlite3_system_errno), 0 when there is none: SQLite's own code says only "cannot open"
  // for a disk that has no room for a new file.
  DatabaseError(const QString& message, int code, int system_error = 0);

  // SQLite's extended result code, or SQLITE_ERROR for failures raised by this program.
  int code() const noexcept { return code_; }
  int system_error() const noexcept { return system_error_; }
  QString message() const { return QString::fromUtf8(what()); }

 private:
  int code_;
  int system_error_;
};

// A broken constraint, or a schema step that refuses the data it finds.
class IntegrityError : public DatabaseError {
 public:
  // With SQLITE_CONSTRAINT as the code.
  explicit IntegrityError(const QString& message);
  IntegrityError(const QString& message, int code);
};

// The system's code behind a failed file step of SQLite on `db` that ended in `code`: the
// one SQLite kept, or, for steps such as a backup's that keep none, the one its file layer
// reports right after the failure. 0 for a failure that is no file step's.
int system_error_of(sqlite3* db, int code);

}  // namespace zorvek
