/*
 * Reads the schema table and the text encoding of a database into one value that can be compared
 * with another's. Sorting by type and name makes the result independent of the order in which the
 * objects were created.
 */
#include "persistence/schema_reference.h"

#include "persistence/sqlite/statement.h"

namespace zorvek {

namespace {

QByteArray bytes_at(const Statement& statement, int column) {
  const QByteArray bytes = statement.blob_at(column);
  return bytes.isNull() ? QByteArray("") : bytes;
}

}  // namespace

SchemaReference read_schema_reference(Connection& connection) {
  SchemaReference reference;
  Statement objects =
      connection.prepare("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
  while (objects.step()) {
    // The sql column is NULL for the indexes that SQLite creates for UNIQUE and PRIMARY KEY;
    // nullopt keeps that apart from an empty text.
    reference.objects.push_back({bytes_at(objects, 0), bytes_at(objects, 1), bytes_at(objects, 2),
                                 objects.is_null(3) ? std::nullopt
                                                    : std::optional<QByteArray>(bytes_at(objects, 3))});
  }
  Statement encoding = connection.prepare("PRAGMA encoding");
  if (encoding.step()) reference.encoding = bytes_at(encoding, 0);
  return reference;
}

}  // namespace zorvek
