#pragma once

#include "application/upgrades/upgrade_context.h"

#include <QString>

#include <optional>

// The upgrade services of steps 18 to 27: each takes a file of version N-1 to N, exactly one
// step, behind the backup ".pre-schema{N}-backup", an exact copy of the file's bytes and
// times. The source is validated down to a domain load before anything is written; every
// failure once the file may have changed puts the exact backup back, and when that fails
// too the step's restore error (Schema{N}RestoreError) carries both failures.
namespace zorvek {

template <int N>
struct ExactCopyMigrationResult {
  bool migrated = false;
  std::optional<QString> backup_path{};
  bool operator==(const ExactCopyMigrationResult&) const = default;
};

template <int N>
class ExactCopyMigrationService {
 public:
  explicit ExactCopyMigrationService(const SQLiteProjectRepository& repository,
                                     FileOperations& files = FileOperations::standard())
      : context_{&repository, &files} {}

  ExactCopyMigrationResult<N> migrate(const QString& path) const;

 private:
  upgrades::UpgradeContext context_;
};

using Schema18MigrationResult = ExactCopyMigrationResult<18>;
using Schema19MigrationResult = ExactCopyMigrationResult<19>;
using Schema20MigrationResult = ExactCopyMigrationResult<20>;
using Schema21MigrationResult = ExactCopyMigrationResult<21>;
using Schema22MigrationResult = ExactCopyMigrationResult<22>;
using Schema23MigrationResult = ExactCopyMigrationResult<23>;
using Schema24MigrationResult = ExactCopyMigrationResult<24>;
using Schema25MigrationResult = ExactCopyMigrationResult<25>;
using Schema26MigrationResult = ExactCopyMigrationResult<26>;
using Schema27MigrationResult = ExactCopyMigrationResult<27>;

using Schema18MigrationService = ExactCopyMigrationService<18>;
using Schema19MigrationService = ExactCopyMigrationService<19>;
using Schema20MigrationService = ExactCopyMigrationService<20>;
using Schema21MigrationService = ExactCopyMigrationService<21>;
using Schema22MigrationService = ExactCopyMigrationService<22>;
using Schema23MigrationService = ExactCopyMigrationService<23>;
using Schema24MigrationService = ExactCopyMigrationService<24>;
using Schema25MigrationService = ExactCopyMigrationService<25>;
using Schema26MigrationService = ExactCopyMigrationService<26>;
using Schema27MigrationService = ExactCopyMigrationService<27>;

}  // namespace zorvek
