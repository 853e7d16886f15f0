/*
 * Owns one sqlite3 handle from opening to closing and applies the same restrictions to each
 * connection it opens. The queries and execute go through prepare, so their failures surface the
 * way Statement reports them. rollback_quietly calls SQLite directly and ignores the result,
 * because it runs while another failure is being handled.
 */
#include "persistence/sqlite/connection.h"

#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/failed_create.h"

#include "persistence/native_path.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace zorvek {

namespace {

int open_flags(Connection::OpenMode mode) {
  switch (mode) {
    case Connection::OpenMode::ReadOnly:
      return SQLITE_OPEN_READONLY;
    case Connection::OpenMode::ReadWrite:
      return SQLITE_OPEN_READWRITE;
    case Connection::OpenMode::ReadWriteCreate:
      return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  }
  throw std::logic_error("unknown connection open mode");
}

// A setting that cannot be applied throws, so open never returns a connection with only some of
// the restrictions. The null pointer means that the resulting value is not wanted back.
void configure_or_throw(sqlite3* db, int option, int value) {
  if (sqlite3_db_config(db, option, value, nullptr) != SQLITE_OK) {
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
  }
}

}  // namespace

Connection Connection::open(const QString& path, OpenMode mode) {
  keep_failed_create_codes();
  sqlite3* db = nullptr;
  const QByteArray name = native_path_bytes(path);
  // SQLITE_OPEN_URI is never passed; SQLite still reads a name starting with "file:" as a
  // URI when it was built with URI support, so callers pass absolute paths.
  const int result = sqlite3_open_v2(name.constData(), &db, open_flags(mode), nullptr);
  // SQLite usually hands out a handle even when opening fails, and it must still be closed. Taking
  // ownership before the result is tested lets each throw below do that.
  Connection connection(db);
  if (result != SQLITE_OK) {
    // Without a handle there is nothing to ask for a message or a code.
    if (db == nullptr) {
      throw DatabaseError(QStringLiteral("out of memory"), SQLITE_NOMEM);
    }
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db),
                        meaningful_system_error(sqlite3_system_errno(db)));
  }
  sqlite3_extended_result_codes(db, 1);
  // These settings belong to the connection and are not stored in the file, so each open has to
  // apply them again.
  configure_or_throw(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
  configure_or_throw(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
  configure_or_throw(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
  configure_or_throw(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
  return connection;
}

// Accepts the null handle of a moved-from object. If statements are still unfinalized, SQLite puts
// off the real closing until the last of them is gone.
Connection::~Connection() { sqlite3_close_v2(db_); }

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  // Without this test, assigning an object to itself would close the handle and then keep it.
  if (this != &other) {
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Statement Connection::prepare(std::string_view sql) { return Statement(db_, sql); }

void Connection::execute(std::string_view sql) { prepare(sql).run(); }

int Connection::user_version() {
  Statement statement = prepare("PRAGMA user_version");
  return statement.step() ? statement.int_at(0) : 0;
}

void Connection::set_user_version(int version) {
  // PRAGMA takes no parameters; the value is a plain integer, never outside text.
  execute("PRAGMA user_version = " + std::to_string(version));
}

bool Connection::has_table(const QString& table) {
  // The name is compared with case, although SQLite itself treats table names as case-insensitive.
  Statement statement = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  statement.bind(1, table);
  return statement.step();
}

QStringList Connection::column_names(const QString& table) {
  Statement statement = prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
  statement.bind(1, table);
  QStringList names;
  while (statement.step()) {
    names.append(statement.text_at(0));
  }
  return names;
}

// Autocommit is off exactly while a transaction is open.
bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

void Connection::rollback_quietly() noexcept {
  // SQLite may already have rolled back on its own after certain errors.
  if (in_transaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace zorvek
