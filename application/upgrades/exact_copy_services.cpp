/*
 * Hands the step number, the path and the service's context to the shared exact-copy frame and
 * turns its outcome into the result type of that step.
 */
#include "application/upgrades/exact_copy_services.h"

#include "application/upgrades/exact_copy_frame.h"

#include <utility>

namespace zorvek {

template <int N>
ExactCopyMigrationResult<N> ExactCopyMigrationService<N>::migrate(const QString& path) const {
  // Fresh for each call, so no verified state carries over to the next.
  upgrades::VerifiedContents verified;
  upgrades::ExactCopyOutcome outcome =
      upgrades::migrate_exact_copy_step(N, upgrades::with_contents(context_, verified), path);
  return {.migrated = outcome.migrated, .backup_path = std::move(outcome.backup_path)};
}

// The body of migrate is visible only here, so a step number links only when it is instantiated in
// this list.
template class ExactCopyMigrationService<18>;
template class ExactCopyMigrationService<19>;
template class ExactCopyMigrationService<20>;
template class ExactCopyMigrationService<21>;
template class ExactCopyMigrationService<22>;
template class ExactCopyMigrationService<23>;
template class ExactCopyMigrationService<24>;
template class ExactCopyMigrationService<25>;
template class ExactCopyMigrationService<26>;
template class ExactCopyMigrationService<27>;

}  // namespace zorvek
