#pragma once

// Helpers of the storage tests: file contents and folder listings to compare before and
// after a failure, and file operations that fail at a chosen write step.

#include "persistence/atomic_file.h"
#include "persistence/sqlite/database_error.h"
#include "tests/support/refusal_message.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <system_error>

namespace zorvek::testing {

// The message of the Error that the action raises, or a marker when it raises none.
template <class Error>
QString message_of(const std::function<void()>& action) {
  return refusal_message<Error>(action, QStringLiteral("(no error)"));
}

inline QByteArray file_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
  file.write(bytes);
}

// Every file below the folder, relative and sorted, hidden ones included.
inline QStringList files_below(const QString& folder) {
  QStringList names;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(to_fs_path(folder), error)) {
    if (entry.is_regular_file()) {
      names << QDir(folder).relativeFilePath(from_fs_path(entry.path()));
    }
  }
  names.sort();
  return names;
}

// The write steps at which a failure can be injected.
enum class WriteStep {
  None,
  TemporaryFile,   // the temporary file is created, then the open fails
  Transaction,     // the commit of the write transaction is refused
  Rows,            // the statements stop in the middle of writing rows
  Rename,          // the move over the target fails
  ReadBack,        // opening the written temporary file for reading fails
  ReadBackDiffers,  // the temporary file changes before it is read back
};

inline bool is_temporary(const QString& path) { return path.endsWith(QStringLiteral(".tmp")); }

// File operations that fail once at `fail_at` and otherwise behave as in production.
class FaultyFileOperations final : public FileOperations {
 public:
  WriteStep fail_at = WriteStep::None;
  int rows_before_failure = 2000;  // virtual machine steps before the rows stop

  Connection open_database(const QString& path, bool read_only) override {
    if (!read_only && fail_at == WriteStep::TemporaryFile && is_temporary(path)) {
      FileOperations::open_database(path, false);  // leaves the new file behind
      throw DatabaseError(QStringLiteral("injected: temporary file"), SQLITE_IOERR);
    }
    if (read_only && is_temporary(path) && fail_at == WriteStep::ReadBack) {
      throw DatabaseError(QStringLiteral("injected: read-back"), SQLITE_IOERR);
    }
    if (read_only && is_temporary(path) && fail_at == WriteStep::ReadBackDiffers) {
      Connection writer = FileOperations::open_database(path, false);
      writer.execute("UPDATE project SET notes = 'changed behind the writer'");
    }
    Connection connection = FileOperations::open_database(path, read_only);
    if (!read_only && fail_at == WriteStep::Transaction) {
      sqlite3_commit_hook(connection.handle(), [](void*) { return 1; }, nullptr);
    }
    if (!read_only && fail_at == WriteStep::Rows) {
      countdown_ = rows_before_failure;
      sqlite3_progress_handler(
          connection.handle(), 1,
          [](void* countdown) { return --*static_cast<int*>(countdown) < 0 ? 1 : 0; }, &countdown_);
    }
    return connection;
  }

  void rename_over(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (fail_at == WriteStep::Rename) {
      throw std::filesystem::filesystem_error("injected: rename", from, to,
                                              std::make_error_code(std::errc::permission_denied));
    }
    FileOperations::rename_over(from, to);
  }

 private:
  int countdown_ = 0;
};

}  // namespace zorvek::testing
