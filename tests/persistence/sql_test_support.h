#pragma once

#include "tests/support/qstring_printer.h"

#include "persistence/project_file_connection.h"
#include "persistence/sqlite/connection.h"
#include "persistence/sqlite/statement.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>
#include <string>


namespace zorvek::testing {

// A scratch folder removed with the object.
class ScratchFolder {
 public:
  QString file(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
};

// Runs the statements one by one; tests build old layouts and odd rows with it.
inline void execute_sql(Connection& connection, const QStringList& statements) {
  for (const QString& statement : statements) {
    connection.execute(statement.toStdString());
  }
}

// The rows of a query on the file, each as its column texts joined by "|" (null as "NULL").
inline QStringList query_rows(const QString& path, const std::string& sql) {
  Connection connection = connect(path, true);
  Statement statement = connection.prepare(sql);
  QStringList rows;
  while (statement.step()) {
    QStringList columns;
    for (int column = 0; column < statement.column_count(); ++column) {
      columns.append(statement.is_null(column) ? QStringLiteral("NULL") : statement.text_at(column));
    }
    rows.append(columns.join(QLatin1Char('|')));
  }
  return rows;
}

}  // namespace zorvek::testing
