#pragma once

#include "persistence/atomic_file.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite/statement.h"
#include "tests/persistence/sql_test_support.h"
#include "tests/support/upgrade_fixtures.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace zorvek::testing {

// A folder that lives as long as the test.
class UpgradeFolder {
 public:
  QString file(const QString& name) const { return dir_.filePath(name); }
  // The names of the files in the folder, sorted.
  QStringList names() const {
    QStringList found;
    for (const auto& entry : std::filesystem::directory_iterator(to_fs_path(dir_.path()))) {
      found.append(from_fs_path(entry.path().filename()));
    }
    found.sort();
    return found;
  }

 private:
  QTemporaryDir dir_;
};

// The project file a test upgrades, in its folder.
inline QString school(const UpgradeFolder& folder) { return folder.file(QStringLiteral("school.zorvek")); }

// That project file, holding the small school at `version`.
inline QString small_school(const UpgradeFolder& folder, int version, const FixtureOptions& options = {}) {
  const QString path = school(folder);
  write_small_school(path, version, options);
  return path;
}

// What a call of an upgrade service reports, whatever its result type.
struct Called {
  bool migrated = false;
  std::optional<QString> backup_path{};
};

template <class Result>
Called called_of(const Result& result) {
  return {.migrated = result.migrated, .backup_path = result.backup_path};
}

inline int user_version_of(const QString& path) {
  Connection connection = connect(path, true);
  return connection.user_version();
}

inline QByteArray bytes_of(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Every row of every table, as SQL literals: two files with the same dump hold the same data.
inline QStringList dump_of(const QString& path) {
  QStringList dump;
  for (const QString& table : query_rows(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    const std::string quoted = "\"" + table.toStdString() + "\"";
    dump.append(QStringLiteral("table ") + table);
    dump.append(query_rows(path, "SELECT * FROM " + quoted + " ORDER BY 1"));
  }
  return dump;
}

// Runs statements on the file outside any upgrade, with foreign keys off so that a test can
// plant broken references.
inline void change_file(const QString& path, std::initializer_list<const char*> statements) {
  Connection connection = connect(path);
  connection.execute("PRAGMA foreign_keys = OFF");
  for (const char* statement : statements) {
    connection.execute(statement);
  }
}

// Overwrites the file with bytes that no database reads.
inline void overwrite_with_no_database(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("no longer a database");
}

// File operations that let a test act at chosen moments: before a file is opened (to fail
// or to change files), once it is open (to set up the connection) and after a rename.
class HookedFileOperations final : public FileOperations {
 public:
  std::function<void(const QString& path, bool read_only)> before_open;
  std::function<void(Connection& connection, const QString& path, bool read_only)> after_open;
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> instead_of_rename;
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> after_rename;

  Connection open_database(const QString& path, bool read_only) override {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (before_open) {
      before_open(absolute, read_only);
    }
    Connection connection = FileOperations::open_database(path, read_only);
    if (after_open) {
      after_open(connection, absolute, read_only);
    }
    return connection;
  }

  void rename_over(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (instead_of_rename) {
      instead_of_rename(from, to);
    }
    FileOperations::rename_over(from, to);
    if (after_rename) {
      after_rename(from, to);
    }
  }

  // From the first read-write open of `project` on, the `nth` read-only open of it fails
  // (1 = the next one): a failure injected after the transaction of a step.
  void fail_after_write(const QString& project, int nth = 1) {
    const QString target = QFileInfo(project).absoluteFilePath();
    before_open = [this, target, nth](const QString& path, bool read_only) {
      if (path != target) return;
      if (!read_only) {
        written_ = true;
        return;
      }
      if (written_ && ++reads_after_write_ == nth) {
        throw std::runtime_error("injected failure after the commit");
      }
    };
  }

  // As fail_after_write, with `spoil` run just before the injected failure: the step's restore
  // then meets what it left, a backup removed or damaged.
  void fail_after_write_spoiling(const QString& project, const std::function<void()>& spoil, int nth = 1) {
    fail_after_write(project, nth);
    const auto fail = before_open;
    before_open = [fail, spoil](const QString& path, bool read_only) {
      try {
        fail(path, read_only);
      } catch (...) {
        spoil();
        throw;
      }
    };
  }

 private:
  bool written_ = false;
  int reads_after_write_ = 0;
};

}  // namespace zorvek::testing
