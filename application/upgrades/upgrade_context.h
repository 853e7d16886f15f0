#pragma once

#include "application/upgrades/verified_contents.h"
#include "persistence/atomic_file.h"
#include "persistence/sqlite_project_repository.h"

namespace zorvek::upgrades {

// What every upgrade step works with: the repository whose readers and gates it uses, the
// file operations through which it opens, renames and removes files (tests inject failing
// ones), and the contents already verified during the upgrade it belongs to (one service
// call, or the whole loop of upgrade_to_current). A step keeps nothing between calls.
struct UpgradeContext {
  const SQLiteProjectRepository* repository;
  FileOperations* files;
  VerifiedContents* verified = nullptr;

  Connection open_read_only(const QString& path) const { return files->open_database(path, true); }
  Connection open_read_write(const QString& path) const { return files->open_database(path, false); }

  // Runs the whole-file check unless this upgrade already saw the content pass it.
  void check_once(const QString& path, ContentCheck check, const std::function<void()>& run) const {
    if (verified == nullptr) {
      run();
    } else {
      verified->check_once(path, check, run);
    }
  }
  // The tolerant whole-project load with its validation, once per content.
  void load_for_migration_once(const QString& path) const {
    check_once(path, ContentCheck::MigrationLoad, [&] { repository->load_for_migration(path); });
  }
};

// The context of one service call: its own record of verified contents unless the caller's
// loop shares one across the calls.
inline UpgradeContext with_contents(UpgradeContext context, VerifiedContents& verified) {
  if (context.verified == nullptr) {
    context.verified = &verified;
  }
  return context;
}

}  // namespace zorvek::upgrades
