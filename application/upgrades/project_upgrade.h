#pragma once

#include "persistence/atomic_file.h"
#include "persistence/sqlite_project_repository.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zorvek {

// One call of an upgrade service made by the loop: the file's version before and after it
// and the backup that the call left beside the file: the first call's first step's, which
// holds the file as it was; later calls leave none.
struct UpgradeStepReport {
  int from_version = 0;
  int to_version = 0;
  QStringList backup_paths{};
  bool operator==(const UpgradeStepReport&) const = default;
};

using UpgradeStepObserver = std::function<void(const UpgradeStepReport&)>;

// The step whose service upgrades a file of `version`: 1 to 5 go to steps 2 to 6, 6 and 7 to
// step 7 (which hands a version-7 file to step 8), 8 to 26 to the next step.
// UnsupportedSchemaError for 0 and below and for 27 and above.
int upgrade_step_for_version(int version);

// Brings the project file at `path` to the current schema in place, one service call after
// another, each step behind its backup; once a step has succeeded its backup is removed,
// except the first step's, so one backup of the file as it was stands beside it. A version above the current one is refused at once
// with UnsupportedSchemaError; the first failure ends the loop and propagates, leaving the
// upgrades of earlier calls in the file. A call that returns without raising the version
// ends the loop with a PersistenceError instead of repeating it. `on_step` hears of every
// finished call. Returns the calls in order (none for a current file). A path through a
// link upgrades the real file, beside which the backups stand. A folder that takes no new
// file is refused before any step with PersistenceError naming it.
std::vector<UpgradeStepReport> upgrade_to_current(const SQLiteProjectRepository& repository, const QString& path,
                                                  const UpgradeStepObserver& on_step = {},
                                                  FileOperations& files = FileOperations::standard());

}  // namespace zorvek
