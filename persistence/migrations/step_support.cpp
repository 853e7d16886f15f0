/*
 * Helpers with which the schema steps run SQL on their caller's connection. They begin no
 * transaction and catch no error, so a refused statement ends the sequence and leaves the earlier
 * ones for the caller to roll back.
 */
#include "persistence/migrations/step_support.h"

#include <string>

namespace zorvek::migrations {

void execute_all(Connection& connection, std::initializer_list<std::string_view> statements) {
  for (const std::string_view statement : statements) {
    connection.execute(statement);
  }
}

void set_schema_name(Connection& connection, int version) {
  // The upsert works whether or not the row exists: a first run inserts it, and each later step
  // overwrites the value.
  Statement statement = connection.prepare(
      "INSERT INTO application_meta (key, value) VALUES ('schema_name', ?1) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  statement.execute(QStringLiteral("ZORVEK V2 schema %1").arg(version));
}

std::optional<QString> first_text(Connection& connection, std::string_view sql) {
  Statement statement = connection.prepare(sql);
  if (!statement.step()) {
    return std::nullopt;
  }
  return statement.text_at(0);
}

bool has_column(Connection& connection, const QString& table, const QString& column) {
  return connection.column_names(table).contains(column);
}

bool add_column_if_missing(Connection& connection, std::string_view table,
                           std::string_view column, std::string_view definition) {
  if (has_column(connection, QString::fromUtf8(table.data(), static_cast<qsizetype>(table.size())),
                 QString::fromUtf8(column.data(), static_cast<qsizetype>(column.size())))) {
    return false;
  }
  // SQLite cannot bind table or column names as parameters, so the statement is joined as text,
  // for example "ALTER TABLE t ADD COLUMN c TEXT".
  std::string sql = "ALTER TABLE ";
  sql.append(table).append(" ADD COLUMN ").append(column).append(" ").append(definition);
  connection.execute(sql);
  return true;
}

}  // namespace zorvek::migrations
