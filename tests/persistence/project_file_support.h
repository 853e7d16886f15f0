#pragma once

#include "domain/project_aggregate.h"
#include "tests/persistence/sql_test_support.h"

#include <QString>
#include <QStringList>

#include <string>

namespace zorvek::testing {

// Builds the current schema in a new file at `path`.
void create_project_file(const QString& path);
// Builds the current schema and writes the project, in one transaction.
void write_project_file(const QString& path, const ProjectAggregate& project);
// Opens read-only, passes the open gate and reads the whole project.
ProjectAggregate read_project_file(const QString& path);
// What PRAGMA integrity_check and foreign_key_check report; empty for a sound file.
QStringList integrity_problems(const QString& path);

}  // namespace zorvek::testing
