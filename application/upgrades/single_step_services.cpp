/*
 * Runs one upgrade step by handing its number, a context and the path to migrate_single_step, then
 * moves the outcome into that step's own result type.
 */
#include "application/upgrades/single_step_services.h"

#include "application/upgrades/single_step_frame.h"

namespace zorvek {

template <int N>
SingleStepMigrationResult<N> SingleStepMigrationService<N>::migrate(const QString& path) const {
  // The context copy points at this record, so it must outlive the call; context_ keeps its null
  // pointer, and each migrate starts with nothing verified.
  upgrades::VerifiedContents verified;
  upgrades::SingleStepOutcome outcome =
      upgrades::migrate_single_step(N, upgrades::with_contents(context_, verified), path);
  return {.migrated = outcome.migrated,
          .backup_path = std::move(outcome.backup_path),
          .count_deltas = std::move(outcome.count_deltas)};
}

// The body of migrate is defined only in this source file, so other sources can link only the
// steps instantiated here.
template class SingleStepMigrationService<9>;
template class SingleStepMigrationService<10>;
template class SingleStepMigrationService<11>;
template class SingleStepMigrationService<12>;
template class SingleStepMigrationService<13>;
template class SingleStepMigrationService<14>;
template class SingleStepMigrationService<15>;
template class SingleStepMigrationService<16>;
template class SingleStepMigrationService<17>;

}  // namespace zorvek
