#pragma once

#include "application/upgrades/upgrade_context.h"

#include <QString>

namespace zorvek::upgrades {

// The texts of a failed source validation (each an InvalidProjectFileError).
struct SourceCheckMessages {
  QString version;
  QString integrity;
  QString foreign_keys;
};

// "A projekt séma-verziója nem megfelelő.", "A projektfájl sérült.",
// "A projekt idegen kulcsai sérültek.": the texts that most steps share.
const SourceCheckMessages& VERSIONED_CHECK_MESSAGES();

// On one read-only connection, in this order: the user version is `version`, the format row
// (the repository's own message), PRAGMA integrity_check gives "ok", PRAGMA foreign_key_check
// gives no row. Each failure is an InvalidProjectFileError with its text.
void validate_project_file(const UpgradeContext& context, const QString& path, int version,
                           const SourceCheckMessages& messages = VERSIONED_CHECK_MESSAGES());

// Whether step `step` has the file to upgrade: false for a file already at the step's version.
// A newer file is an UnsupportedSchemaError, one older than the step's source version an
// InvalidProjectFileError with the step's gate refusal.
bool step_is_due(int step, const UpgradeContext& context, const QString& path);

}  // namespace zorvek::upgrades
