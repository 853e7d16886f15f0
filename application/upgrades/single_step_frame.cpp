/*
 * Drives a plan through one upgrade: it validates the file as the previous version, records the
 * baselines, writes the backup, changes the file in one transaction and then checks the committed
 * result. The plan carries what read_baseline stored into its later checks, so the order of these
 * calls is fixed.
 */
#include "application/upgrades/single_step_frame.h"

#include "application/upgrades/checked_commit.h"
#include "application/upgrades/online_copy_backup.h"
#include "application/upgrades/step_checks.h"
#include "application/upgrades/upgrade_files.h"
#include "application/upgrades/upgrade_restore_error.h"
#include "application/upgrades/upgrade_validation.h"
#include "persistence/sqlite/transaction.h"

#include <exception>

namespace zorvek::upgrades {

CountMap SingleStepPlan::check_counts(Connection& connection, const CountMap& baseline) {
  return check_counts_unchanged(connection, baseline,
                                QStringLiteral("Domain count changed during schema-%1 migration: ").arg(step()));
}

SingleStepOutcome migrate_single_step(int step, const UpgradeContext& context, const QString& path) {
  if (!step_is_due(step, context, path)) {
    return {};
  }
  const FileValidation validate_source = [&](const QString& file) {
    validate_project_file(context, file, step - 1);
  };
  validate_source(path);
  const std::unique_ptr<SingleStepPlan> plan = make_single_step_plan(step, context);
  const CountMap baseline = user_table_counts(context, path);
  plan->read_baseline(path);

  const QString backup = backup_path_for(path, step);
  const bool full_form = plan->full_backup_form();
  write_online_backup(
      context, path, backup, validate_source,
      {.copy_failure_message = full_form ? std::optional<QString>(
                                               QStringLiteral("A schema-%1 biztonsági mentése nem sikerült.").arg(step))
                                         : std::nullopt,
       .validate_after_rename = full_form});

  CountMap deltas;
  {
    // The enclosing block closes this connection before the file is validated again and, if need
    // be, replaced by the restore.
    Connection connection = context.open_read_write(path);
    Transaction transaction(connection, Transaction::Mode::Immediate);
    plan->apply(connection);
    deltas = plan->check_counts(connection, baseline);
    plan->check_inside(connection);
    // The number is set inside the transaction, so a rollback takes back the schema change and the
    // version together.
    connection.set_user_version(step);
    const CheckedCommit checked(connection);
    transaction.commit();
    // Only a file whose integrity and foreign keys were both checked before the commit may be
    // remembered as verified.
    if (plan->checks_whole_file_inside()) {
      checked.remember(connection, context, path);
    }
  }
  try {
    validate_project_file(context, path, step);
    plan->check_after(path);
  } catch (...) {
    // Captured before the nested try, in whose handler current_exception names the restore failure
    // instead. After a successful restore the caller still receives this first failure.
    const std::exception_ptr failure = std::current_exception();
    try {
      // Every step restores through a verified temporary copy and one rename, so that an
      // interrupted restore never leaves a half-written project file.
      restore_online_backup(context, backup, path, validate_source, false);
    } catch (...) {
      throw_restore_error(step, failure, std::current_exception());
    }
    std::rethrow_exception(failure);
  }
  return {.migrated = true, .backup_path = backup, .count_deltas = deltas};
}

}  // namespace zorvek::upgrades
