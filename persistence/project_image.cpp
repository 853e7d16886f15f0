#include "persistence/project_image.h"

#include "domain/error_wrapping.h"
#include "domain/errors.h"
#include "persistence/new_schema.h"
#include "persistence/project_writer.h"
#include "persistence/sqlite_project_repository.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/direct_set_glob.h"
#include "persistence/sqlite/transaction.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace zorvek {

namespace {

// SQLite's own name for a private database that lives only in memory.
const QString IN_MEMORY = QStringLiteral(":memory:");

[[noreturn]] void throw_database_error(const Connection& connection) {
  throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                      sqlite3_extended_errcode(connection.handle()));
}

// The project's database, held in memory. Its checks run with the direct GLOB, which gives
// SQLite's answers in a fraction of the steps: an import's size check writes its ten thousand
// mapping rows here, each with three hashes that the schema checks.
Connection project_database(const ProjectAggregate& project) {
  Connection connection = Connection::open(IN_MEMORY, Connection::OpenMode::ReadWriteCreate);
  use_direct_set_glob(connection);
  copy_new_schema(connection);
  {
    Transaction transaction(connection);
    replace_all(connection, project);
    transaction.commit();
  }
  return connection;
}

qint64 pragma_value(Connection& connection, std::string_view pragma) {
  Statement statement = connection.prepare(pragma);
  if (!statement.step()) throw_database_error(connection);
  return statement.int64_at(0);
}

}  // namespace

QByteArray project_image(const ProjectAggregate& project) {
  Connection connection = project_database(project);
  sqlite3_int64 size = 0;
  const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(
      sqlite3_serialize(connection.handle(), "main", &size, 0), &sqlite3_free);
  if (!bytes) throw_database_error(connection);
  return QByteArray(reinterpret_cast<const char*>(bytes.get()), static_cast<qsizetype>(size));
}

qint64 project_image_size(const ProjectAggregate& project) {
  Connection connection = project_database(project);
  // What sqlite3_serialize copies out of the main database: every page of it.
  return pragma_value(connection, "PRAGMA page_count") * pragma_value(connection, "PRAGMA page_size");
}

ProjectAggregate read_project_image(QByteArrayView image) {
  try {
    Connection connection = Connection::open(IN_MEMORY, Connection::OpenMode::ReadWriteCreate);
    // SQLite takes the copy over and frees it when the connection closes, also on failure.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(image.size())));
    if (copy == nullptr) throw DatabaseError(QStringLiteral("out of memory"), SQLITE_NOMEM);
    if (!image.isEmpty()) std::memcpy(copy, image.data(), static_cast<std::size_t>(image.size()));
    const int result = sqlite3_deserialize(connection.handle(), "main", copy, image.size(), image.size(),
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (result != SQLITE_OK) throw_database_error(connection);
    return read_verified_project(connection);
  } catch (...) {
    rethrow_passed_or_wrap<InvalidProjectFileError, UnsupportedSchemaError, MigrationRequiredError,
                           InvalidProjectFileError, ValidationError>(
        QStringLiteral("A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú."));
  }
}

}  // namespace zorvek
