/*
 * Builds, fills, reads and checks project files for the tests, with each function opening its own
 * connection and closing it on return, so that the next one sees only what was committed.
 */
#include "tests/persistence/project_file_support.h"

#include "persistence/aggregate_from_rows.h"
#include "persistence/new_schema.h"
#include "persistence/project_file_connection.h"
#include "persistence/project_writer.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/transaction.h"

namespace zorvek::testing {

void create_project_file(const QString& path) {
  Connection connection = connect(path);
  Transaction transaction(connection);
  // Must precede any writing of rows, and builds only because a new file has user version 0.
  apply_new_schema(connection);
  transaction.commit();
}

void write_project_file(const QString& path, const ProjectAggregate& project) {
  Connection connection = connect(path);
  Transaction transaction(connection);
  apply_new_schema(connection);
  replace_all(connection, project);
  transaction.commit();
}

ProjectAggregate read_project_file(const QString& path) {
  Connection connection = connect(path, true);
  // Runs before the read, so a file refused by the gate never reaches read_all.
  validate_open_file(connection);
  return read_all(connection);
}

QStringList integrity_problems(const QString& path) {
  Connection connection = connect(path, true);
  QStringList problems;
  Statement integrity = connection.prepare("PRAGMA integrity_check");
  while (integrity.step()) {
    // A sound database reports the single row "ok", which is no problem and is left out.
    if (integrity.text_at(0) != QStringLiteral("ok")) {
      problems.append(integrity.text_at(0));
    }
  }
  Statement foreign_keys = connection.prepare("PRAGMA foreign_key_check");
  while (foreign_keys.step()) {
    problems.append(QStringLiteral("foreign key: %1 row %2 -> %3")
                        .arg(foreign_keys.text_at(0), foreign_keys.text_at(1), foreign_keys.text_at(2)));
  }
  return problems;
}

}  // namespace zorvek::testing
