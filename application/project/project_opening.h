#pragma once

#include "application/project/project_service.h"
#include "persistence/atomic_file.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace zorvek {

class UnstorableTextError;

// What an opening asks the person, each question before anything is written. An empty
// question counts as "no".
struct OpeningQuestions {
  // The file is of the older schema `version`: may it be upgraded in place behind a verified
  // backup?
  std::function<bool(int version)> upgrade{};
  // The file holds a text that this program cannot store (`refusal` names it): may it open
  // with those characters replaced, in the opened copy only?
  std::function<bool(const UnstorableTextError& refusal)> replace_unstorable_text{};
  // The open project has unsaved changes: settle them (save, or give them up). False keeps
  // the open project, and the opening ends without touching the file. Asked only after the
  // file proved openable or upgradable and the person agreed to any upgrade.
  std::function<bool()> leave_open_project{};
};

enum class UpgradeOutcome { NotNeeded, Upgraded, Declined, Failed };

// How an open that may upgrade the file first ended, short of a failure of the file itself.
struct UpgradingOpen {
  UpgradeOutcome upgrade = UpgradeOutcome::NotNeeded;
  // The schema the file had when it needed the upgrade; 0 for a current file.
  int older_version = 0;
  // The loaded project, ready for open_prepared, unless the upgrade was declined or failed or
  // the person kept the open project.
  std::optional<PreparedProjectOpen> prepared{};
  // Why the upgrade failed; the upgrades of earlier steps stay in the file, each behind its
  // backup.
  std::exception_ptr upgrade_failure{};
  // The person kept the open project with its unsaved changes: the file was not written.
  bool kept_open_project = false;
  // The open project's unsaved changes were given up for this opening: its recovery snapshot
  // goes once the opened project has taken its place.
  std::optional<QString> abandoned_project_id{};
};

// Reads the project file at `path` through the service's repository for the service to open,
// deciding on the way what its schema asks for. A current file is read once. A file that the
// read refuses is judged by its schema version, as the file says it: no version (a database
// of no project) raises InvalidProjectFileError "A fájl nem ZORVEK Ridevuz projekt.", a newer
// one UnsupportedSchemaError, and a file whose version cannot be read raises what the
// repository says of it; a current file's refusal passes as the read raised it. A text that
// cannot be stored (UnstorableTextError) is read again with it replaced when the person agrees,
// else its refusal passes. An older file is upgraded in place (one schema step after another,
// each behind its backup, through `files`) only when the person agrees to the upgrade and has
// settled the open project's unsaved changes, then read.
UpgradingOpen open_with_upgrade(const ProjectService& service, const QString& path, const OpeningQuestions& questions,
                                FileOperations& files = FileOperations::standard());

// The whole opening: open_with_upgrade, then the service opens what was read (`publish` shows
// it, `rollback_publish` puts the shown project back when the opening is rolled back), and the
// recovery snapshot of a project whose unsaved changes were given up goes. Failures of the
// file and of the open propagate; a failure to drop that snapshot is only logged.
UpgradingOpen open_project_file(ProjectService& service, const QString& path, const OpeningQuestions& questions,
                                const std::function<void()>& publish = {},
                                const std::function<void()>& rollback_publish = {},
                                FileOperations& files = FileOperations::standard());

}  // namespace zorvek
