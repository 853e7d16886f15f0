#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace zorvek {

// A failure reported by SQLite (or raised in its place, such as the size refusal of a
// read-only connection). The message is SQLite's own text, kept for logs and for the
// cause chain of the Hungarian errors that the repository raises.
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(const QString& message, int code);

  // SQLite's extended result code, or SQLITE_ERROR for failures raised by this program.
  int code() const noexcept { return code_; }
  QString message() const { return QString::fromUtf8(what()); }

 private:
  int code_;
};

// A broken constraint, or a schema step that refuses the data it finds.
class IntegrityError : public DatabaseError {
 public:
  // With SQLITE_CONSTRAINT as the code.
  explicit IntegrityError(const QString& message);
  IntegrityError(const QString& message, int code);
};

}  // namespace zorvek
