#pragma once

#include "application/project/project_service.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace zorvek {

class SQLiteProjectRepository;

// Asked once, before anything is written, when the file is of an older schema: whether it may
// be upgraded in place behind a verified backup. It is given the file's schema version.
using UpgradeConsent = std::function<bool(int version)>;

enum class UpgradeOutcome { NotNeeded, Upgraded, Declined, Failed };

// How an open that may upgrade the file first ended, short of a failure of the file itself.
struct UpgradingOpen {
  UpgradeOutcome upgrade = UpgradeOutcome::NotNeeded;
  // The schema the file had when it needed the upgrade; 0 for a current file.
  int older_version = 0;
  // The loaded project, ready for open_prepared, unless the upgrade was declined or failed.
  std::optional<PreparedProjectOpen> prepared{};
  // Why the upgrade failed; the upgrades of earlier steps stay in the file, each behind its
  // backup.
  std::exception_ptr upgrade_failure{};
};

// Reads the project file at `path` through the service's repository for the service to open,
// deciding on the way what its schema asks for. A current file is read once. A file that the
// read refuses is judged by its schema version, as the file says it: no version (a database
// of no project) raises InvalidProjectFileError "A fájl nem ZORVEK Ridevuz projekt.", a newer
// one UnsupportedSchemaError, and a file whose version cannot be read raises what the
// repository says of it; a current file's refusal passes as the read raised it
// (UnstorableTextError among them, which the person may answer by opening it with the
// characters replaced). An older file is upgraded in place through `upgrader` (one schema step
// after another, each behind its backup) only when `consent` agrees, then read.
UpgradingOpen open_with_upgrade(const ProjectService& service, const SQLiteProjectRepository& upgrader,
                                const QString& path, const UpgradeConsent& consent);

}  // namespace zorvek
