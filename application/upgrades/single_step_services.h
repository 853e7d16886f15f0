#pragma once

#include "application/upgrades/upgrade_context.h"
#include "application/upgrades/upgrade_sql.h"

#include <QString>

#include <optional>

// The upgrade services of steps 9 to 17: each takes a file of version N-1 to N, exactly one
// step, behind the backup ".pre-schema{N}-backup" (an online copy of the file).
namespace zorvek {

// `count_deltas`: rows after minus rows before of every table that existed before the step
// (all 0 on success; empty when nothing was done).
template <int N>
struct SingleStepMigrationResult {
  bool migrated = false;
  std::optional<QString> backup_path{};
  upgrades::CountMap count_deltas{};
  bool operator==(const SingleStepMigrationResult&) const = default;
};

template <int N>
class SingleStepMigrationService {
 public:
  explicit SingleStepMigrationService(const SQLiteProjectRepository& repository,
                                      FileOperations& files = FileOperations::standard())
      : context_{&repository, &files} {}

  // Raises UnsupportedSchemaError above N, InvalidProjectFileError for any version but N-1
  // and N, the validations' and checks' errors, and the step's restore error when putting
  // the backup back failed as well.
  SingleStepMigrationResult<N> migrate(const QString& path) const;

 private:
  upgrades::UpgradeContext context_;
};

using Schema9MigrationResult = SingleStepMigrationResult<9>;
using Schema10MigrationResult = SingleStepMigrationResult<10>;
using Schema11MigrationResult = SingleStepMigrationResult<11>;
using Schema12MigrationResult = SingleStepMigrationResult<12>;
using Schema13MigrationResult = SingleStepMigrationResult<13>;
using Schema14MigrationResult = SingleStepMigrationResult<14>;
using Schema15MigrationResult = SingleStepMigrationResult<15>;
using Schema16MigrationResult = SingleStepMigrationResult<16>;
using Schema17MigrationResult = SingleStepMigrationResult<17>;

using Schema9MigrationService = SingleStepMigrationService<9>;
using Schema10MigrationService = SingleStepMigrationService<10>;
using Schema11MigrationService = SingleStepMigrationService<11>;
using Schema12MigrationService = SingleStepMigrationService<12>;
using Schema13MigrationService = SingleStepMigrationService<13>;
using Schema14MigrationService = SingleStepMigrationService<14>;
using Schema15MigrationService = SingleStepMigrationService<15>;
using Schema16MigrationService = SingleStepMigrationService<16>;
using Schema17MigrationService = SingleStepMigrationService<17>;

}  // namespace zorvek
