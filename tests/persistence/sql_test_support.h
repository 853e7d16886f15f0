#pragma once

#include "tests/support/qstring_printer.h"

#include "persistence/sqlite/connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>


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

}  // namespace zorvek::testing
