#pragma once

#include "persistence/current_schema_version.h"
#include "persistence/sqlite/connection.h"

#include <QString>

namespace zorvek {

// The file's user version, unjudged, so that callers can choose between opening, upgrading
// and refusing. InvalidProjectFileError "A projektfájl nem található." when the path is not
// an existing regular file, and "A kiválasztott fájl nem olvasható SQLite projektként." when
// the version cannot be read (too large, not a database), with the failure as its cause.
int schema_version(const QString& path);

// Refuses a version that this program cannot write as it stands: newer than the current
// one (UnsupportedSchemaError) or 1 to 26, which needs an upgrade (MigrationRequiredError).
void reject_older_or_newer_schema(int version);

// The format row must say "ZORVEK_V2"; otherwise InvalidProjectFileError
// "A fájl nem ZORVEK Ridevuz projekt.".
void validate_format(Connection& connection);

// The gate of files read or written as current project files: version 27 and the format
// row. Newer: UnsupportedSchemaError; 1 to 26: MigrationRequiredError; anything else:
// InvalidProjectFileError "A fájl nem támogatott ZORVEK Ridevuz projekt.".
void validate_open_file(Connection& connection);

// The gate of project summaries, which also accepts older versions; returns the version.
int validate_summary_file(Connection& connection);

}  // namespace zorvek
