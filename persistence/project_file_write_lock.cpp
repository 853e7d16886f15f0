/*
 * Keeps other writers off a project file by holding an immediate transaction open on it for as
 * long as the lock object lives.
 */
#include "persistence/project_file_write_lock.h"

#include "persistence/atomic_file.h"
#include "persistence/native_path.h"
#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

#include <system_error>

namespace zorvek {

ProjectFileWriteLock::ProjectFileWriteLock(const std::filesystem::path& file, FileOperations& files)
    : connection_(files.open_database(from_fs_path(file), false)),
      transaction_(connection_, Transaction::Mode::Immediate) {}

std::unique_ptr<ProjectFileWriteLock> lock_file_being_replaced(const std::filesystem::path& target,
                                                               FileOperations& files) {
  std::error_code error;
  // Opening read-write would create a missing file, so a target that is absent or not a regular
  // file gets no lock.
  if (!std::filesystem::is_regular_file(target, error)) return nullptr;
  try {
    return std::make_unique<ProjectFileWriteLock>(target, files);
  } catch (const DatabaseError& failure) {
    // The low byte of an extended SQLite code is its primary code.
    if ((failure.code() & 0xff) == SQLITE_NOTADB) return nullptr;
    throw;
  }
}

}  // namespace zorvek
