/*
 * Runs one SQLite statement from compiled text through bound parameters and stepped rows to Qt
 * values. A bind needs a statement that is fresh or has been reset, and the column values belong
 * to the row of the latest step that returned true. Result codes that report a failure end in
 * raise_for, which turns the connection's current error into an exception. The compiled statement
 * has one owner at a time, and moving hands it over.
 */
#include "persistence/sqlite/statement.h"

#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/failed_create.h"

#include <sqlite3.h>

#include <utility>

namespace zorvek {

namespace {

// SQLite keeps only the latest error per connection, so this must run before another call on the
// same connection replaces it.
[[noreturn]] void raise_for(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  const QString message = QString::fromUtf8(sqlite3_errmsg(db));
  // The low byte of an extended code is its primary code: a unique violation is 2067, and 2067 &
  // 0xff is 19, SQLITE_CONSTRAINT.
  if ((code & 0xff) == SQLITE_CONSTRAINT) {
    throw IntegrityError(message, code);
  }
  throw DatabaseError(message, code, meaningful_system_error(sqlite3_system_errno(db)));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The length is passed because a string_view need not end in a zero byte.
  const int result = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_,
                                        nullptr);
  if (result != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    raise_for(db_);
  }
  // SQLite reports success with a null statement for text that holds only blanks or comments.
  if (statement_ == nullptr) {
    throw DatabaseError(QStringLiteral("empty SQL statement"), SQLITE_MISUSE);
  }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

// The source is left with null handles, so its destructor finalizes null, which SQLite defines as
// a no-op.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)),
      column_indexes_(std::move(other.column_indexes_)),
      columns_indexed_(std::exchange(other.columns_indexed_, false)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    db_ = std::exchange(other.db_, nullptr);
    statement_ = std::exchange(other.statement_, nullptr);
    column_indexes_ = std::move(other.column_indexes_);
    columns_indexed_ = std::exchange(other.columns_indexed_, false);
  }
  return *this;
}

void Statement::fail() const { raise_for(db_); }

void Statement::check(int result_code) const {
  if (result_code != SQLITE_OK) {
    fail();
  }
}

void Statement::bind(int index, std::nullptr_t) { check(sqlite3_bind_null(statement_, index)); }

void Statement::bind(int index, qint64 value) {
  check(sqlite3_bind_int64(statement_, index, value));
}

void Statement::bind(int index, int value) { check(sqlite3_bind_int(statement_, index, value)); }

void Statement::bind(int index, bool value) {
  check(sqlite3_bind_int(statement_, index, value ? 1 : 0));
}

void Statement::bind(int index, const QString& value) {
  // These bytes die when the method returns, so SQLITE_TRANSIENT makes SQLite take its own copy
  // during the call.
  const QByteArray utf8 = value.toUtf8();
  // An empty Qt string must still bind as empty text, never as null.
  check(sqlite3_bind_text(statement_, index, utf8.isNull() ? "" : utf8.constData(),
                          static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
}

void Statement::bind_blob(int index, const QByteArray& value) {
  // A null data pointer would bind NULL, so a null array is passed as a non-null pointer with size
  // 0 and becomes an empty blob.
  check(sqlite3_bind_blob(statement_, index, value.isNull() ? "" : value.constData(),
                          static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

bool Statement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) {
    return true;
  }
  if (result == SQLITE_DONE) {
    return false;
  }
  fail();
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // sqlite3_reset repeats the error of the last step, which was already raised then.
  sqlite3_reset(statement_);
  // Resetting alone keeps the old parameters; without this, one left unbound would carry the
  // previous run's value instead of NULL.
  sqlite3_clear_bindings(statement_);
}

int Statement::column_count() const { return sqlite3_column_count(statement_); }

QString Statement::column_name(int column) const {
  return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

void Statement::index_columns() const {
  if (columns_indexed_) {
    return;
  }
  const int count = column_count();
  for (int column = 0; column < count; ++column) {
    // Inserting an existing name replaces its index, so the last duplicate wins: for columns a, b,
    // a the name a gives 2.
    column_indexes_.insert(column_name(column), column);
  }
  columns_indexed_ = true;
}

std::optional<int> Statement::find_column(const QString& name) const {
  index_columns();
  const auto found = column_indexes_.constFind(name);
  if (found == column_indexes_.constEnd()) {
    return std::nullopt;
  }
  return *found;
}

int Statement::column(const QString& name) const {
  const std::optional<int> found = find_column(name);
  if (!found) {
    throw DatabaseError(QStringLiteral("no such column: %1").arg(name), SQLITE_ERROR);
  }
  return *found;
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int Statement::column_type(int column) const { return sqlite3_column_type(statement_, column); }

qint64 Statement::int64_at(int column) const { return sqlite3_column_int64(statement_, column); }

int Statement::int_at(int column) const { return sqlite3_column_int(statement_, column); }

// Tests all 64 bits: 4294967296 is true here, while its low 32 bits alone would read as 0.
bool Statement::bool_at(int column) const { return sqlite3_column_int64(statement_, column) != 0; }

QString Statement::text_at(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // The size is asked after the text, since fetching the text may convert the value and change its
  // byte count.
  const int bytes = sqlite3_column_bytes(statement_, column);
  return text == nullptr ? QString() : QString::fromUtf8(text, bytes);
}

std::optional<QString> Statement::optional_text_at(int column) const {
  if (is_null(column)) {
    return std::nullopt;
  }
  return text_at(column);
}

std::optional<int> Statement::optional_int_at(int column) const {
  if (is_null(column)) {
    return std::nullopt;
  }
  return int_at(column);
}

QByteArray Statement::blob_at(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  const int bytes = sqlite3_column_bytes(statement_, column);
  // SQLite returns a null pointer for an empty blob too, so only is_null tells it from NULL.
  return data == nullptr ? QByteArray() : QByteArray(data, bytes);
}

// The view points into SQLite's memory, so resetting or destroying the statement ends it as well.
QByteArrayView Statement::bytes_at(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  const int bytes = sqlite3_column_bytes(statement_, column);
  return data == nullptr ? QByteArrayView() : QByteArrayView(data, bytes);
}

}  // namespace zorvek
