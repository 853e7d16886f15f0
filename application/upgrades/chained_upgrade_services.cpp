/*
 * Runs the chain from member N and copies the common outcome into that member's own result type.
 */
#include "application/upgrades/chained_upgrade_services.h"

#include "application/upgrades/chained_upgrade_frame.h"

namespace zorvek {

template <int N, class Result>
Result ChainedMigrationService<N, Result>::migrate(const QString& path) const {
  // Lives for this call only, so no recorded verdict reaches a later migrate.
  upgrades::VerifiedContents verified;
  const upgrades::ChainOutcome outcome =
      upgrades::migrate_chain_member(N, upgrades::with_contents(context_, verified), path);
  Result result;
  result.migrated = outcome.migrated;
  result.backup_path = outcome.backup_path;
  result.count_deltas = outcome.count_deltas;
  // Decided at compile time: true for results 7 and 8, while 2 to 6 drop the count.
  if constexpr (requires { result.teaching_periods_created; }) {
    result.teaching_periods_created = outcome.teaching_periods_created;
  }
  return result;
}

// The body of migrate is visible only here, so another N links only once listed.
template class ChainedMigrationService<2, MigrationResult>;
template class ChainedMigrationService<3, Schema3MigrationResult>;
template class ChainedMigrationService<4, Schema4MigrationResult>;
template class ChainedMigrationService<5, Schema5MigrationResult>;
template class ChainedMigrationService<6, Schema6MigrationResult>;
template class ChainedMigrationService<7, Schema7MigrationResult>;
template class ChainedMigrationService<8, Schema8MigrationResult>;

}  // namespace zorvek
