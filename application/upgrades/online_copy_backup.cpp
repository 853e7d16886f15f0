#include "application/upgrades/online_copy_backup.h"

#include "application/upgrades/upgrade_files.h"
#include "domain/errors.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/online_copy.h"

namespace zorvek::upgrades {

namespace {

void copy_file_database(const UpgradeContext& context, const QString& from_path, const QString& to_path) {
  Connection from = context.open_read_only(from_path);
  Connection to = context.open_read_write(to_path);
  copy_database(from, to);
}

// A temporary file that no one reads before it is validated and renamed: a copy broken off
// halfway is thrown away, so SQLite keeps its journal in memory and syncs nothing while it
// copies; one sync of the finished file makes it durable before its rename.
Connection open_temporary_copy(const UpgradeContext& context, const std::filesystem::path& temporary) {
  Connection connection = context.open_read_write(from_fs_path(temporary));
  connection.execute("PRAGMA journal_mode = MEMORY");
  connection.execute("PRAGMA synchronous = OFF");
  return connection;
}

// Raised from inside a handler: the failure of the copy as the step reports it.
[[noreturn]] void rethrow_as_backup_failure(const OnlineBackupOptions& options) {
  if (!options.copy_failure_message) {
    throw;
  }
  throw PersistenceError(*options.copy_failure_message, std::current_exception());
}

void copy_into_temporary_file(const UpgradeContext& context, const QString& from_path,
                              const std::filesystem::path& temporary) {
  {
    Connection from = context.open_read_only(from_path);
    Connection to = open_temporary_copy(context, temporary);
    copy_database(from, to);
  }
  sync_file(temporary);
}

}  // namespace

void write_online_backup(const UpgradeContext& context, const QString& source, const QString& backup,
                         const FileValidation& validate, const OnlineBackupOptions& options) {
  const std::filesystem::path target = to_fs_path(backup);
  const std::filesystem::path temporary = hidden_sibling(target, QStringLiteral(".tmp"));
  const QString temporary_path = from_fs_path(temporary);
  remove_leftover(context, temporary);
  // A failure of the copy itself, or of making it durable, is the step's backup failure.
  const auto as_backup_failure = [&options](const std::function<void()>& part) {
    try {
      part();
    } catch (const DatabaseError&) {
      rethrow_as_backup_failure(options);
    } catch (const std::filesystem::filesystem_error&) {
      rethrow_as_backup_failure(options);
    }
  };
  {
    Connection from = context.open_read_only(source);
    Connection to = open_temporary_copy(context, temporary);
    as_backup_failure([&] { copy_database(from, to); });
  }
  as_backup_failure([&] { sync_file(temporary); });
  try {
    validate(temporary_path);
    context.files->rename_over(temporary, target);
    if (options.validate_after_rename) {
      validate(backup);
    }
  } catch (...) {
    if (!options.keep_failed_copy) {
      remove_leftover(context, temporary);
    }
    throw;
  }
}

void restore_online_backup(const UpgradeContext& context, const QString& backup, const QString& project,
                           const FileValidation& validate, bool in_place_when_refused) {
  validate(backup);
  const std::filesystem::path target = to_fs_path(project);
  const std::filesystem::path temporary = hidden_sibling(target, QStringLiteral(".restore.tmp"));
  const QString temporary_path = from_fs_path(temporary);
  remove_leftover(context, temporary);
  copy_into_temporary_file(context, backup, temporary);
  validate(temporary_path);
  try {
    context.files->rename_over(temporary, target);
  } catch (const std::filesystem::filesystem_error& failure) {
    if (!in_place_when_refused || !is_permission_failure(failure)) {
      throw;
    }
    // The folder may not be changed, but the file itself may still be written.
    copy_file_database(context, temporary_path, project);
    remove_leftover(context, temporary);
  }
  validate(project);
}

}  // namespace zorvek::upgrades
