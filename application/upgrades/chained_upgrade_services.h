#pragma once

#include "application/upgrades/upgrade_context.h"
#include "application/upgrades/upgrade_sql.h"
#include "persistence/migrations/schema_steps.h"

#include <QString>

#include <optional>

// The upgrade services of steps 2 to 8. One call of `migrate` on any of them takes a file of
// version 1 to 7 to version 8: a member performs its own step and hands the file on to the
// next, or hands a newer file straight on to the member that upgrades it. Each step leaves
// its backup ".pre-schema{N}-backup" beside the file; a failure after a member's commit puts
// that member's backup back, so a failed call leaves the file as the call found it.
namespace zorvek {

// `migrated`: the call performed at least one step. `backup_path`: the backup of the first
// step it performed. `count_deltas`: rows after minus rows before of the tables that the
// first step counted (all 0, except the teaching periods that step 8 adds).
struct MigrationResult {
  bool migrated = false;
  std::optional<QString> backup_path{};
  upgrades::CountMap count_deltas{};
  bool operator==(const MigrationResult&) const = default;
};

template <int N>
struct ChainedMigrationResult {
  bool migrated = false;
  std::optional<QString> backup_path{};
  upgrades::CountMap count_deltas{};
  int foreign_key_errors = 0;
  bool operator==(const ChainedMigrationResult&) const = default;
};
using Schema3MigrationResult = ChainedMigrationResult<3>;
using Schema4MigrationResult = ChainedMigrationResult<4>;
using Schema5MigrationResult = ChainedMigrationResult<5>;

struct Schema6MigrationResult {
  bool migrated = false;
  std::optional<QString> backup_path{};
  upgrades::CountMap count_deltas{};
  int foreign_key_errors = 0;
  int every_weight_mismatches = 0;
  int a_weight_mismatches = 0;
  int b_weight_mismatches = 0;
  bool operator==(const Schema6MigrationResult&) const = default;
};

struct Schema7MigrationResult {
  bool migrated = false;
  std::optional<QString> backup_path{};
  upgrades::CountMap count_deltas{};
  int teaching_periods_created = 0;
  int foreign_key_errors = 0;
  int scope_mismatches = 0;
  bool operator==(const Schema7MigrationResult&) const = default;
};

struct Schema8MigrationResult {
  bool migrated = false;
  std::optional<QString> backup_path{};
  upgrades::CountMap count_deltas{};
  int teaching_periods_created = 0;
  int foreign_key_errors = 0;
  bool operator==(const Schema8MigrationResult&) const = default;
};

template <int N, class Result>
class ChainedMigrationService {
 public:
  explicit ChainedMigrationService(const SQLiteProjectRepository& repository,
                                   FileOperations& files = FileOperations::standard())
      : context_{&repository, &files} {}

  // Raises the gate's errors (UnsupportedSchemaError above 8, InvalidProjectFileError for a
  // version the member does not take), those of the validations, backups and checks, and
  // the step's restore error when putting a backup back failed as well.
  Result migrate(const QString& path) const;

 private:
  upgrades::UpgradeContext context_;
};

using Schema2MigrationService = ChainedMigrationService<2, MigrationResult>;
using Schema3MigrationService = ChainedMigrationService<3, Schema3MigrationResult>;
using Schema4MigrationService = ChainedMigrationService<4, Schema4MigrationResult>;
using Schema5MigrationService = ChainedMigrationService<5, Schema5MigrationResult>;
using Schema6MigrationService = ChainedMigrationService<6, Schema6MigrationResult>;
using Schema7MigrationService = ChainedMigrationService<7, Schema7MigrationResult>;
using Schema8MigrationService = ChainedMigrationService<8, Schema8MigrationResult>;

namespace upgrades {

// What step 2 gives a version-1 project: the institution, site, branch and profile ids are
// name-based UUIDs of the project id, so two copies of one file get the same ids.
migrations::MigrationDefaults version_one_defaults(const QString& project_id, const QString& institution_name,
                                                   bool ab_week_enabled);

}  // namespace upgrades
}  // namespace zorvek
