/*
 * Turns a failed integrity check or a changed row count into an IntegrityError. The baseline from
 * user_table_counts has to be taken before the step changes anything, on a connection of its own;
 * the recount then runs on the connection passed in, so it also sees changes which that connection
 * has not committed yet.
 */
#include "application/upgrades/step_checks.h"

#include "persistence/sqlite/database_error.h"

namespace zorvek::upgrades {

void fail_inside(const QString& message) { throw IntegrityError(message); }

void check_integrity(Connection& connection, const QString& message) {
  if (!integrity_ok(connection)) {
    fail_inside(message);
  }
}

CountMap user_table_counts(const UpgradeContext& context, const QString& path) {
  Connection connection = context.open_read_only(path);
  return count_rows(connection, user_tables(connection));
}

CountMap recount_differences(Connection& connection, const CountMap& baseline) {
  // Only the baseline's tables are recounted, so a table that the step itself creates is not
  // reported as a difference.
  QStringList tables;
  for (const auto& entry : baseline) {
    tables.append(entry.first);
  }
  return count_differences(baseline, count_rows(connection, tables));
}

CountMap check_counts_unchanged(Connection& connection, const CountMap& baseline,
                                const QString& message_prefix) {
  CountMap differences = recount_differences(connection, baseline);
  // A table that went from 5 rows to 3 has the difference -2, which is enough to fail the whole
  // check.
  if (!all_zero(differences)) {
    fail_inside(message_prefix + format_count_map(differences));
  }
  return differences;
}

void load_and_validate(const UpgradeContext& context, const QString& path) {
  context.load_for_migration_once(path);
}

}  // namespace zorvek::upgrades
