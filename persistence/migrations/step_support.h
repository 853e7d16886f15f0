#pragma once

#include "persistence/sqlite/connection.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace zorvek::migrations {

// Runs the statements one by one, in order.
void execute_all(Connection& connection, std::initializer_list<std::string_view> statements);

// Writes "ZORVEK V2 schema {version}" into the "schema_name" row of application_meta.
void set_schema_name(Connection& connection, int version);

// The first column of the first row of a query without parameters; nothing when the query
// yields no row. The statement is finished before this returns, so tables can change next.
std::optional<QString> first_text(Connection& connection, std::string_view sql);

bool has_column(Connection& connection, const QString& table, const QString& column);

// Adds the column when the table lacks it; true when it was added. `table`, `column` and
// `definition` are constants of the schema steps, never outside text.
bool add_column_if_missing(Connection& connection, std::string_view table,
                           std::string_view column, std::string_view definition);

}  // namespace zorvek::migrations
