#include "persistence/sqlite/online_copy.h"

#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

namespace zorvek {

void copy_database(Connection& from, Connection& to) {
  sqlite3_backup* copy = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
  if (copy == nullptr) {
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(to.handle())),
                        sqlite3_extended_errcode(to.handle()));
  }
  const int stepped = sqlite3_backup_step(copy, -1);
  // Read before anything else touches a file: a copy's step keeps no system code itself.
  const int system_error = stepped != SQLITE_DONE ? system_error_of(to.handle(), stepped) : 0;
  // Finishing releases the copy in every case; its code repeats a failure of the step.
  const int finished = sqlite3_backup_finish(copy);
  const int failure = stepped != SQLITE_DONE ? stepped : finished;
  if (failure != SQLITE_DONE && failure != SQLITE_OK) {
    throw DatabaseError(QString::fromUtf8(sqlite3_errstr(failure)), failure,
                        system_error != 0 ? system_error : system_error_of(to.handle(), failure));
  }
}

}  // namespace zorvek
