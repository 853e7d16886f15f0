#include "application/upgrades/project_upgrade.h"

#include "application/upgrades/chained_upgrade_frame.h"
#include "application/upgrades/exact_copy_frame.h"
#include "application/upgrades/single_step_frame.h"
#include "application/upgrades/upgrade_files.h"
#include "domain/errors.h"
#include "domain/hungarian_article.h"
#include "persistence/current_schema_version.h"

#include <utility>

namespace zorvek {

namespace {

// Runs the service of `step` as its own call would, within the loop's context.
void migrate_step(int step, const upgrades::UpgradeContext& context, const QString& path) {
  if (step <= 8) {
    upgrades::migrate_chain_member(step, context, path);
  } else if (step <= 17) {
    upgrades::migrate_single_step(step, context, path);
  } else {
    upgrades::migrate_exact_copy_step(step, context, path);
  }
}

}  // namespace

int upgrade_step_for_version(int version) {
  if (version <= 0 || version >= CURRENT_SCHEMA_VERSION) {
    throw UnsupportedSchemaError(version);
  }
  return version == 7 ? 7 : version + 1;
}

std::vector<UpgradeStepReport> upgrade_to_current(const SQLiteProjectRepository& repository, const QString& path,
                                                  const UpgradeStepObserver& on_step, FileOperations& files) {
  int version = repository.schema_version(path);
  if (version > CURRENT_SCHEMA_VERSION) {
    throw UnsupportedSchemaError(version);
  }
  // The copies that one step verified are the next step's source: the loop shares what it
  // has verified across its calls.
  upgrades::VerifiedContents verified;
  const upgrades::UpgradeContext context{.repository = &repository, .files = &files, .verified = &verified};
  std::vector<UpgradeStepReport> reports;
  while (version < CURRENT_SCHEMA_VERSION) {
    migrate_step(upgrade_step_for_version(version), context, path);
    const int reached = repository.schema_version(path);
    if (reached <= version) {
      throw PersistenceError(
          QStringLiteral("A projekt frissítése nem haladt előre: a fájl %1 %2. sémaverzión maradt.")
              .arg(hungarian_article(QString::number(version)), QString::number(version)));
    }
    UpgradeStepReport report{.from_version = version, .to_version = reached};
    for (int step = version + 1; step <= reached; ++step) {
      report.backup_paths.append(upgrades::backup_path_for(path, step));
    }
    if (on_step) {
      on_step(report);
    }
    reports.push_back(std::move(report));
    version = reached;
  }
  return reports;
}

}  // namespace zorvek
