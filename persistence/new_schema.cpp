/*
 * Creates the current schema in an empty database, either by running the schema steps or by
 * copying the pages of an in-memory database on which they ran once. The first use of that
 * template builds it through apply_new_schema, so both ways give the same schema. Its single
 * connection is shared by the whole process, and a mutex lets one caller at a time use it.
 */
#include "persistence/new_schema.h"

#include "persistence/migrations/schema_steps.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/transaction.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

namespace zorvek {

namespace {

// The steps' result, built on first use and kept for the life of the process.
class NewSchemaTemplate {
 public:
  static NewSchemaTemplate& instance() {
    // The language makes this initialisation thread-safe, and if the constructor throws, the next
    // call tries again.
    static NewSchemaTemplate built;
    return built;
  }

  template <class Use>
  void use(Use&& use_connection) {
    // The lock is held while the callback runs and is not recursive, so a callback must not ask
    // for the template again.
    const std::lock_guard lock(mutex_);
    use_connection(connection_);
  }

 private:
  NewSchemaTemplate()
      : connection_(Connection::open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate)) {
    // The same connection settings as a project file's, so that the steps run alike.
    connection_.execute("PRAGMA trusted_schema = OFF");
    // SQLite ignores this setting inside a transaction, so it has to come before the one below.
    connection_.execute("PRAGMA foreign_keys = ON");
    Transaction transaction(connection_);
    apply_new_schema(connection_);
    transaction.commit();
  }

  std::mutex mutex_;
  Connection connection_;
};

[[noreturn]] void raise_backup_failure(sqlite3* destination, int code, int system_error) {
  // The connection's own message is more exact, but it belongs to this failure only while the
  // connection still reports the same code.
  const char* message = sqlite3_errcode(destination) == code ? sqlite3_errmsg(destination)
                                                             : sqlite3_errstr(code);
  throw DatabaseError(QString::fromUtf8(message), code, system_error);
}

}  // namespace

void apply_new_schema(Connection& connection) {
  const int version = connection.user_version();
  reject_older_or_newer_schema(version);
  if (version != 0) {
    return;
  }
  for (const std::string& statement : migrations::migration_001_initial::STATEMENTS) {
    connection.execute(statement);
  }
  connection.execute(
      "INSERT INTO application_meta (key, value) VALUES ('format', 'ZORVEK_V2'), "
      "('schema_name', 'ZORVEK V2 schema 1')");
  int last_version = migrations::migration_001_initial::VERSION;
  for (const migrations::SchemaStep& step : migrations::schema_steps_after_initial()) {
    step.apply(connection);
    last_version = step.version;
  }
  // Written last, so the version is set only after every step has succeeded.
  connection.set_user_version(last_version);
}

void copy_new_schema(Connection& connection) {
  {
    // The inner block ends this statement before the copy starts, because a backup cannot write to
    // a destination that is still being read.
    Statement pages = connection.prepare("PRAGMA page_count");
    if (!pages.step() || pages.int64_at(0) != 0 || connection.in_transaction()) {
      throw std::logic_error("the new schema is copied only into an empty database");
    }
  }
  NewSchemaTemplate::instance().use([&](Connection& source) {
    sqlite3_backup* copy = sqlite3_backup_init(connection.handle(), "main", source.handle(), "main");
    if (copy == nullptr) {
      const int code = sqlite3_errcode(connection.handle());
      raise_backup_failure(connection.handle(), code, system_error_of(connection.handle(), code));
    }
    // -1 copies all remaining pages in one call, so success is SQLITE_DONE and not SQLITE_OK.
    const int stepped = sqlite3_backup_step(copy, -1);
    // Read before anything else touches a file: a copy's step keeps no system code itself.
    const int system_error = stepped != SQLITE_DONE ? system_error_of(connection.handle(), stepped) : 0;
    // Runs even after a failed step, since it releases the backup object; only then may an
    // exception leave.
    const int finished = sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE) {
      raise_backup_failure(connection.handle(), stepped, system_error);
    }
    if (finished != SQLITE_OK) {
      raise_backup_failure(connection.handle(), finished, system_error_of(connection.handle(), finished));
    }
  });
}

void read_new_schema_template(const std::function<void(Connection&)>& use) {
  NewSchemaTemplate::instance().use(use);
}

}  // namespace zorvek
