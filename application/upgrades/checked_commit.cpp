/*
 * Compares SQLite's data version before and after a commit to decide whether the checks made
 * inside the transaction still describe the file.
 */
#include "application/upgrades/checked_commit.h"

#include "application/upgrades/upgrade_sql.h"
#include "persistence/sqlite/database_error.h"

namespace zorvek::upgrades {

namespace {

// Changes only when another connection commits to the file (never for this connection's
// own commits).
qint64 data_version(Connection& connection) { return single_number(connection, "PRAGMA data_version"); }

}  // namespace

CheckedCommit::CheckedCommit(Connection& connection) : data_version_(data_version(connection)) {}

void CheckedCommit::remember(Connection& connection, const UpgradeContext& context, const QString& path) const {
  if (context.verified == nullptr) {
    return;
  }
  try {
    connection.execute("BEGIN");
    // BEGIN alone takes no lock; this read does, and it must precede the comparison or a writer
    // could commit in between.
    single_number(connection, "SELECT count(*) FROM sqlite_master");
    if (data_version(connection) == data_version_) {
      context.verified->record_pass(path, ContentCheck::IntegrityAndReferences);
    }
    connection.execute("COMMIT");
  } catch (const DatabaseError&) {
    // Swallowed because the upgrade is already committed: an exception here would make
    // migrate_exact_copy_step restore the backup.
    connection.rollback_quietly();
  }
}

}  // namespace zorvek::upgrades
