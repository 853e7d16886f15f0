#pragma once

#include "persistence/sqlite/connection.h"

#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>
#include <vector>

// Reads that the upgrade steps take of a project file before and after their schema step, to
// prove that the step left alone what it must not touch.
namespace zorvek::upgrades {

// Row counts by table, in the order in which the tables were asked for.
using CountMap = std::vector<std::pair<QString, qint64>>;

// The rows of a table, each row the SQL literal (`quote()`) of every chosen column, so that
// values of different storage classes never compare equal.
using RowList = std::vector<QStringList>;

// A name from the file's own catalogue as an SQL identifier: in double quotes, with any
// double quote inside it doubled.
std::string quoted_identifier(const QString& name);

// Every table of the file except SQLite's own and application_meta, sorted by name.
QStringList user_tables(Connection& connection);

CountMap count_rows(Connection& connection, const QStringList& tables);
// After minus before for every table of `before`, in its order.
CountMap count_differences(const CountMap& before, const CountMap& after);
bool all_zero(const CountMap& counts);
// The tables of `counts`, each mapped to 0.
CountMap zero_counts(const CountMap& counts);
qint64 count_of(const CountMap& counts, const QString& table);
// "{'classes': 0, 'groups': -1}": the map in its order.
QString format_count_map(const CountMap& counts);

// The values of `column` as text, in the order in which SQLite sorts the column.
QStringList id_list(Connection& connection, const QString& table,
                    const QString& column = QStringLiteral("id"));

// The rows of `table` over `columns`, ordered by `order_by` (all chosen columns when empty).
RowList table_rows(Connection& connection, const QString& table, const QStringList& columns,
                   const QStringList& order_by = {});

// The first column of the first row of a query without parameters, as a whole number.
qint64 single_number(Connection& connection, std::string_view sql);

qint64 foreign_key_error_count(Connection& connection);
// Whether the first result of PRAGMA integrity_check is "ok".
bool integrity_ok(Connection& connection);

}  // namespace zorvek::upgrades
