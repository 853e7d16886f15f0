#pragma once

#include "persistence/atomic_file.h"
#include "persistence/sqlite/database_error.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace zorvek::testing {

// A folder that refuses new files, as one without write permission does for anyone but root:
// SQLite cannot create a file there, a backup included.
class FolderRefusingNewFiles final : public FileOperations {
 public:
  Connection open_database(const QString& path, bool read_only) override {
    if (!read_only && !QFile::exists(path)) {
      throw DatabaseError(QStringLiteral("unable to open database file"), SQLITE_CANTOPEN);
    }
    return FileOperations::open_database(path, read_only);
  }
};

}  // namespace zorvek::testing
