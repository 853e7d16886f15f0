#include "application/upgrades/project_upgrade.h"

#include "application/upgrades/chained_upgrade_frame.h"
#include "application/upgrades/exact_copy_frame.h"
#include "application/upgrades/single_step_frame.h"
#include "application/upgrades/upgrade_files.h"
#include "domain/errors.h"
#include "domain/hungarian_article.h"
#include "local_logging/library_log.h"
#include "persistence/current_schema_version.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"

#include <QtDebug>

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

// Every step writes its backup and its temporary copies beside the project file. A folder
// that takes no new file is found out before any step begins, so that the refusal can say
// truthfully that nothing was changed.
void require_writable_folder(const QString& path, FileOperations& files) {
  const std::filesystem::path probe = temporary_path_beside(to_fs_path(path));
  const auto remove_probe = [&] {
    try {
      remove_database_files(probe, files);
    } catch (const std::filesystem::filesystem_error& failure) {
      // Harmless: the next open removes it once this process has ended.
      qCWarning(library_log).noquote() << "Ideiglenes fájl nem törölhető:" << failure.what();
    }
  };
  try {
    files.open_database(from_fs_path(probe), false).execute("PRAGMA user_version");
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    remove_probe();
    if (is_write_refusal(failure)) throw_folder_not_writable(probe.parent_path(), failure);
    // A disk without room for the copies is named as such.
    if (const std::optional<QString> reason = write_failure_reason(failure, probe, WriteAlternative::SaveAs)) {
      throw PersistenceError(*reason, failure);
    }
    throw;
  }
  remove_probe();
}

// A later step's backup holds only a version the file passed on its way: once the step has
// succeeded, nothing restores from it, and the file as it was stays in the first step's backup.
// A backup that cannot be removed is harmless beside the upgraded file.
void remove_passed_backup(const QString& backup, FileOperations& files) {
  try {
    remove_database_files(to_fs_path(backup), files);
  } catch (const std::filesystem::filesystem_error& failure) {
    qCWarning(library_log).noquote() << "Egy köztes biztonsági másolat nem törölhető:" << failure.what();
  }
}

}  // namespace

int upgrade_step_for_version(int version) {
  if (version <= 0 || version >= CURRENT_SCHEMA_VERSION) {
    throw UnsupportedSchemaError(version);
  }
  return version == 7 ? 7 : version + 1;
}

std::vector<UpgradeStepReport> upgrade_to_current(const SQLiteProjectRepository& repository,
                                                  const QString& given_path, const UpgradeStepObserver& on_step,
                                                  FileOperations& files) {
  // The real file behind a link: its backups, copies and journals stand beside it.
  const QString path = real_file_name(given_path);
  int version = repository.schema_version(path);
  if (version > CURRENT_SCHEMA_VERSION) {
    throw UnsupportedSchemaError(version);
  }
  // The copies that one step verified are the next step's source: the loop shares what it
  // has verified across its calls.
  upgrades::VerifiedContents verified;
  const upgrades::UpgradeContext context{.repository = &repository, .files = &files, .verified = &verified};
  std::vector<UpgradeStepReport> reports;
  if (version < CURRENT_SCHEMA_VERSION && !upgrades::upgrade_names_fit(path)) {
    throw PersistenceError(
        QStringLiteral("A(z) „%1” projektfájl neve túl hosszú: a frissítés biztonsági másolatainak neve nem fér el "
                       "a mappájában, ezért a ZORVEK semmit sem változtatott. Nevezd át a fájlt rövidebbre, majd "
                       "nyisd meg újra.")
            .arg(shown_path(to_fs_path(path).filename())));
  }
  if (version < CURRENT_SCHEMA_VERSION) require_writable_folder(path, files);
  // The backup of the first step holds the file as it was before the upgrade: it alone is kept.
  const int first_step = version + 1;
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
      if (step == first_step) {
        report.backup_paths.append(upgrades::backup_path_for(path, step));
      } else {
        remove_passed_backup(upgrades::backup_path_for(path, step), files);
      }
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
