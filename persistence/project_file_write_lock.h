#pragma once

#include "persistence/sqlite/connection.h"
#include "persistence/sqlite/transaction.h"

#include <filesystem>
#include <memory>

namespace zorvek {

class FileOperations;

// SQLite's own write lock on an existing project file, the one that a save in place holds
// from its comparison of the stamps to its commit, held here by a connection that writes
// nothing. SQLite takes it without a journal, so it binds a file whose name leaves no room
// for one beside it, and it keeps out every other writer of the file: this program's saves
// in place and its saves that move a new file over the old one alike. While it is held,
// this process reads the file only through `connection()`: POSIX record locks belong to the
// process, and another handle opened and closed on the file would drop them.
class ProjectFileWriteLock {
 public:
  // Takes the lock on the database `file`, waiting SQLite's busy time-out for a writer that
  // holds it (then DatabaseError SQLITE_BUSY). Raises DatabaseError SQLITE_NOTADB for a file
  // that is no database.
  ProjectFileWriteLock(const std::filesystem::path& file, FileOperations& files);
  ProjectFileWriteLock(const ProjectFileWriteLock&) = delete;
  ProjectFileWriteLock& operator=(const ProjectFileWriteLock&) = delete;

  Connection& connection() noexcept { return connection_; }

 private:
  Connection connection_;
  Transaction transaction_;  // immediate, never committed: it only holds the lock
};

// The lock on the file that a new file is about to replace, so that no writer is between its
// own comparison of the stamps and its write when the name moves: nothing where no file is,
// nor where the file is no database, which no save of a project writes in place.
std::unique_ptr<ProjectFileWriteLock> lock_file_being_replaced(const std::filesystem::path& target,
                                                               FileOperations& files);

}  // namespace zorvek
