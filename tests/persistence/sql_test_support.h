#pragma once

#include "persistence/sqlite/connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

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
