#pragma once

#include "persistence/sqlite/statement.h"

#include <QString>
#include <QStringList>

#include <string_view>

// SQLite stays behind this layer: its users name the handle type only.
struct sqlite3;

namespace zorvek {

// An open SQLite database, closed when the object goes away. Project files are outside
// input, so every connection runs SQLite in its defensive mode with extension loading,
// triggers and views switched off (project files have none of the latter two).
class Connection {
 public:
  enum class OpenMode { ReadOnly, ReadWrite, ReadWriteCreate };

  // Opens `path` as a plain file name: never interpreted as a URI, so "?", "#" and "%"
  // are ordinary characters.
  static Connection open(const QString& path, OpenMode mode);

  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Statement prepare(std::string_view sql);
  // Runs one statement that takes no parameters, ignoring any rows.
  void execute(std::string_view sql);

  int user_version();
  void set_user_version(int version);
  bool has_table(const QString& table);
  QStringList column_names(const QString& table);
  bool in_transaction() const;
  // Rolls back the open transaction, if any, ignoring a failed rollback: for clean-up paths
  // whose own failure is already on its way to the caller.
  void rollback_quietly() noexcept;

  sqlite3* handle() const noexcept { return db_; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

}  // namespace zorvek
