/*
 * Decides from SQLite's user version and the format row of application_meta whether a project file
 * can be used, and turns each refusal into an exception. schema_version opens the file itself from
 * a path, while the two validators work on a connection that the caller already holds. Both
 * validators judge the version before they query the format row, so a newer file is reported as
 * newer even if its tables have changed.
 */
#include "persistence/schema_gate.h"

#include "domain/errors.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

#include <exception>
#include <filesystem>
#include <system_error>

namespace zorvek {

namespace {

const QString UNSUPPORTED_FILE = QStringLiteral("A fájl nem támogatott ZORVEK Ridevuz projekt.");

}  // namespace

int schema_version(const QString& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(to_fs_path(path), error)) {
    throw InvalidProjectFileError(QStringLiteral("A projektfájl nem található."));
  }
  try {
    Connection connection = connect(path, true);
    return connection.user_version();
  } catch (const DatabaseError&) {
    // A specific reason wins where one is found; otherwise the general text stands. The original
    // exception stays attached as the cause.
    throw InvalidProjectFileError(
        plain_file_failure_reason(std::current_exception())
            .value_or(QStringLiteral("A kiválasztott fájl nem olvasható SQLite projektként.")),
        std::current_exception());
  } catch (const std::filesystem::filesystem_error&) {
    throw InvalidProjectFileError(
        QStringLiteral("A kiválasztott fájl nem olvasható SQLite projektként."),
        std::current_exception());
  }
}

void validate_format(Connection& connection) {
  const QString not_a_project = QStringLiteral("A fájl nem ZORVEK Ridevuz projekt.");
  try {
    Statement statement =
        connection.prepare("SELECT value FROM application_meta WHERE key = 'format'");
    // The type is tested first, so a blob with the same bytes is refused, as is a missing row.
    if (statement.step() && statement.column_type(0) == SQLITE_TEXT &&
        statement.text_at(0) == QStringLiteral("ZORVEK_V2")) {
      return;
    }
  } catch (const DatabaseError&) {
    throw InvalidProjectFileError(not_a_project, std::current_exception());
  }
  throw InvalidProjectFileError(not_a_project);
}

void reject_older_or_newer_schema(int version) {
  if (version > CURRENT_SCHEMA_VERSION) {
    throw UnsupportedSchemaError(version);
  }
  // Versions of 0 or less pass both tests, so the caller has to refuse them itself.
  if (version >= 1 && version < CURRENT_SCHEMA_VERSION) {
    throw MigrationRequiredError(version);
  }
}

void validate_open_file(Connection& connection) {
  const int version = connection.user_version();
  reject_older_or_newer_schema(version);
  if (version != CURRENT_SCHEMA_VERSION) {
    throw InvalidProjectFileError(UNSUPPORTED_FILE);
  }
  validate_format(connection);
}

int validate_summary_file(Connection& connection) {
  const int version = connection.user_version();
  if (version > CURRENT_SCHEMA_VERSION) {
    throw UnsupportedSchemaError(version);
  }
  // 0 is what SQLite reports for a database whose version was never set.
  if (version < 1) {
    throw InvalidProjectFileError(UNSUPPORTED_FILE);
  }
  validate_format(connection);
  return version;
}

}  // namespace zorvek
