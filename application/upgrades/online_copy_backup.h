#pragma once

#include "application/upgrades/upgrade_context.h"

#include <QString>

#include <functional>
#include <optional>

// Backups and restores of the steps 2 to 17, copied with SQLite's online backup through a
// temporary file that is validated before it takes the target's name.
namespace zorvek::upgrades {

using FileValidation = std::function<void(const QString& path)>;

struct OnlineBackupOptions {
  // Wraps a database error of the copy into a PersistenceError with this text, the error as
  // its cause; without it the error passes unchanged.
  std::optional<QString> copy_failure_message;
  // Validates the backup once more after it has taken its name.
  bool validate_after_rename = true;
  // Leaves a temporary copy that failed its validation for the next attempt to remove.
  bool keep_failed_copy = false;
};

// Copies `source` to ".{backup name}.tmp", validates the copy and moves it over `backup`;
// an older backup is replaced only by a copy that passed `validate`.
void write_online_backup(const UpgradeContext& context, const QString& source, const QString& backup,
                         const FileValidation& validate, const OnlineBackupOptions& options);

// Puts the backup back over the project file: the backup is validated, copied to
// ".{project name}.restore.tmp", the copy validated and moved over the project file, which is
// validated once more. With `in_place_when_refused`, a rename refused for lack of permission
// copies the validated copy into the project file instead.
void restore_online_backup(const UpgradeContext& context, const QString& backup, const QString& project,
                           const FileValidation& validate, bool in_place_when_refused);

}  // namespace zorvek::upgrades
