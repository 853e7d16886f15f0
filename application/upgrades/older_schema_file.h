#pragma once

#include "persistence/sqlite/connection.h"

#include <QString>

#include <functional>
#include <optional>

// Project files as earlier versions of the program left them, built with the project's own
// schema steps: what the developer tool writes and what the upgrade tests start from.
namespace zorvek::upgrades {

// The project row of a version-1 file.
struct VersionOneProjectRow {
  QString id{};
  QString institution_name{};
  QString display_name{};
  QString school_year{};  // "YYYY/YYYY"
  bool ab_week_enabled = false;
  QString created_at{};
  QString application_version{};
};

// Writes a project file of schema `version` (1 to 27) at `path`, replacing nothing: schema
// step 1 with its format rows, then the project row when there is one and whatever
// `add_version_one_rows` inserts, all at version 1; then steps 2 to `version`, each in a
// transaction of its own with its version set, as the upgrades of those days ran them (step
// 2 with foreign keys off and the defaults of the upgrade). The file is written beside its
// path and moved there only when complete. std::logic_error for a version outside 1 to
// 27 or a path that exists; database and file errors pass unchanged.
void write_older_project_file(const QString& path, int version, const std::optional<VersionOneProjectRow>& project,
                              const std::function<void(Connection&)>& add_version_one_rows = {});

}  // namespace zorvek::upgrades
