#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zorvek {

// One prepared statement. Parameters are numbered from 1 as in SQLite; columns from 0.
// Columns can also be found by name, so that a reader can test which columns a table has.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, std::nullptr_t);
  void bind(int index, qint64 value);
  void bind(int index, int value);
  void bind(int index, bool value);
  void bind(int index, const QString& value);
  // A character pointer would silently bind as a boolean; texts go in as QString.
  void bind(int index, const char* value) = delete;
  void bind_blob(int index, const QByteArray& value);
  template <class T>
  void bind(int index, const std::optional<T>& value) {
    if (value) {
      bind(index, *value);
    } else {
      bind(index, nullptr);
    }
  }

  // Binds the arguments to parameters 1, 2, ... in order.
  template <class... Args>
  void bind_all(const Args&... args) {
    int index = 0;
    (bind(++index, args), ...);
  }

  // Runs the statement once with these parameters and expects no result rows; the
  // statement is reset first, so one prepared insert serves every row of a table.
  template <class... Args>
  void execute(const Args&... args) {
    reset();
    bind_all(args...);
    run();
  }

  // Advances to the next result row; false when there is none left.
  bool step();
  // Steps until the statement is done, ignoring any rows.
  void run();
  // Rewinds the statement and clears its parameters.
  void reset();

  int column_count() const;
  QString column_name(int column) const;
  std::optional<int> find_column(const QString& name) const;
  // The column's index; a DatabaseError when the result has no such column.
  int column(const QString& name) const;

  bool is_null(int column) const;
  int column_type(int column) const;
  qint64 int64_at(int column) const;
  int int_at(int column) const;
  bool bool_at(int column) const;
  QString text_at(int column) const;
  std::optional<QString> optional_text_at(int column) const;
  std::optional<int> optional_int_at(int column) const;
  QByteArray blob_at(int column) const;
  // The stored bytes of a text or blob without copying them; valid until the next step.
  QByteArrayView bytes_at(int column) const;

 private:
  [[noreturn]] void fail() const;
  void check(int result_code) const;
  void index_columns() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  mutable QHash<QString, int> column_indexes_;
  mutable bool columns_indexed_ = false;
};

}  // namespace zorvek
