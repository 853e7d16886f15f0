#pragma once

#include "application/upgrades/upgrade_context.h"

#include <QString>

#include <exception>
#include <filesystem>

namespace zorvek::upgrades {

// The backup that step `step` leaves beside the project file: the file's whole name with
// ".pre-schema{step}-backup" appended.
QString backup_path_for(const QString& project_path, int step);

// A file in the folder of `target` named ".", the target's name and `suffix`.
std::filesystem::path hidden_sibling(const std::filesystem::path& target, const QString& suffix);

// The hidden copy of the backup that the restore of a failed step `step` moves over the
// project file; `unique` (32 hexadecimal digits) keeps two restores apart.
std::filesystem::path restore_copy_path(const std::filesystem::path& project, int step, const QString& unique);

// Whether every file that the upgrade writes beside the project file (the backups, their
// temporary copies and journals, the copies of a restore) has a name its folder takes.
bool upgrade_names_fit(const QString& project_path);

// Removes a database file and the journal files SQLite may have left beside it.
void remove_leftover(const UpgradeContext& context, const std::filesystem::path& file);

// Copies the bytes of `from` over `to`, then gives `to` the permission bits and the access
// and modification times of `from`, so that the copy is indistinguishable from the original,
// and syncs it, so that it may be renamed over a file that must not be lost.
void copy_file_exactly(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether the failure is the file system's refusal for lack of permission.
bool is_permission_failure(const std::filesystem::filesystem_error& failure);

}  // namespace zorvek::upgrades
