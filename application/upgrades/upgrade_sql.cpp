/*
 * Reads table names, row counts, row contents and check results from an SQLite connection, and
 * compares counts taken at two moments without asking the database again. The usual path runs from
 * the table list to a count map; a second map taken later is then set against the first by table
 * name. Names that enter the SQL text as identifiers are quoted on the way in, because a statement
 * parameter cannot stand for a table or column. Nothing is kept between calls.
 */
#include "application/upgrades/upgrade_sql.h"

#include <stdexcept>

namespace zorvek::upgrades {

std::string quoted_identifier(const QString& name) {
  QString quoted = name;
  // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
  // too: a"b becomes "a""b".
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QStringLiteral("\"%1\"").arg(quoted).toStdString();
}

QStringList user_tables(Connection& connection) {
  // ORDER BY fixes the sequence that count_rows and the maps derived from it then carry on.
  Statement statement = connection.prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
      "AND name <> 'application_meta' ORDER BY name");
  QStringList tables;
  while (statement.step()) {
    tables.append(statement.text_at(0));
  }
  return tables;
}

CountMap count_rows(Connection& connection, const QStringList& tables) {
  CountMap counts;
  counts.reserve(static_cast<std::size_t>(tables.size()));
  for (const QString& table : tables) {
    counts.emplace_back(table, single_number(connection, "SELECT count(*) FROM " + quoted_identifier(table)));
  }
  return counts;
}

// A linear search, since the map is a vector that keeps its order. A missing table throws instead
// of counting as 0, so a table that vanished between two counts cannot pass for an empty one.
qint64 count_of(const CountMap& counts, const QString& table) {
  for (const auto& [name, count] : counts) {
    if (name == table) {
      return count;
    }
  }
  throw std::logic_error("count map without the table asked for");
}

CountMap count_differences(const CountMap& before, const CountMap& after) {
  CountMap differences;
  differences.reserve(before.size());
  // Only the tables of `before` are visited: one found only in `after` leaves no entry, and one
  // missing from `after` makes count_of throw. With 5 rows before and 3 after, the entry is -2.
  for (const auto& [table, count] : before) {
    differences.emplace_back(table, count_of(after, table) - count);
  }
  return differences;
}

// An empty map gives true.
bool all_zero(const CountMap& counts) {
  for (const auto& entry : counts) {
    if (entry.second != 0) {
      return false;
    }
  }
  return true;
}

CountMap zero_counts(const CountMap& counts) {
  CountMap zeros;
  zeros.reserve(counts.size());
  for (const auto& entry : counts) {
    zeros.emplace_back(entry.first, 0);
  }
  return zeros;
}

QString format_count_map(const CountMap& counts) {
  QStringList entries;
  for (const auto& [table, count] : counts) {
    entries.append(QStringLiteral("'%1': %2").arg(table, QString::number(count)));
  }
  return QStringLiteral("{%1}").arg(entries.join(QStringLiteral(", ")));
}

QStringList id_list(Connection& connection, const QString& table, const QString& column) {
  const std::string quoted_column = quoted_identifier(column);
  // The cast applies to the output alone. Ordering by the bare column keeps integers in numeric
  // order: 2 comes before 10, where text order would put 10 first.
  Statement statement = connection.prepare("SELECT CAST(" + quoted_column + " AS TEXT) FROM " +
                                           quoted_identifier(table) + " ORDER BY " + quoted_column);
  QStringList ids;
  while (statement.step()) {
    ids.append(statement.text_at(0));
  }
  return ids;
}

RowList table_rows(Connection& connection, const QString& table, const QStringList& columns,
                   const QStringList& order_by) {
  std::string selected;
  for (const QString& column : columns) {
    // A NULL comes back as the bare word NULL, while the text value NULL keeps its quotes, so the
    // two stay apart.
    selected += (selected.empty() ? "quote(" : ", quote(") + quoted_identifier(column) + ")";
  }
  std::string ordering;
  // `columns` must not be empty, since the select list is built from it even when `order_by` is
  // given.
  for (const QString& column : order_by.isEmpty() ? columns : order_by) {
    ordering += (ordering.empty() ? "" : ", ") + quoted_identifier(column);
  }
  Statement statement = connection.prepare("SELECT " + selected + " FROM " + quoted_identifier(table) +
                                           " ORDER BY " + ordering);
  RowList rows;
  while (statement.step()) {
    QStringList row;
    row.reserve(columns.size());
    for (int column = 0; column < columns.size(); ++column) {
      row.append(statement.text_at(column));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

qint64 single_number(Connection& connection, std::string_view sql) {
  Statement statement = connection.prepare(sql);
  // A query that yields no row gives 0, the same as a row that holds 0.
  return statement.step() ? statement.int64_at(0) : 0;
}

qint64 foreign_key_error_count(Connection& connection) {
  Statement statement = connection.prepare("PRAGMA foreign_key_check");
  qint64 rows = 0;
  while (statement.step()) {
    ++rows;
  }
  return rows;
}

bool integrity_ok(Connection& connection) {
  Statement statement = connection.prepare("PRAGMA integrity_check");
  return statement.step() && statement.text_at(0) == QStringLiteral("ok");
}

}  // namespace zorvek::upgrades
