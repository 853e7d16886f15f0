/*
 * Picks the member that fits the file's version and runs its step, with the rest of the chain
 * nested inside that member's checks after the commit. A failure deep in the chain therefore
 * unwinds outwards, and members whose restore condition holds put back their own backups on the
 * way. The result describes the first member that ran; the outcomes of later ones are dropped.
 */
#include "application/upgrades/chained_upgrade_frame.h"

#include "application/upgrades/checked_commit.h"
#include "application/upgrades/online_copy_backup.h"
#include "application/upgrades/upgrade_files.h"
#include "application/upgrades/upgrade_messages.h"
#include "application/upgrades/upgrade_restore_error.h"
#include "domain/errors.h"
#include "persistence/sqlite/transaction.h"

#include <exception>

namespace zorvek::upgrades {

namespace {

constexpr int CHAIN_END = 8;

ChainOutcome run_own_step(ChainMember& member, const UpgradeContext& context, const QString& path) {
  const int step = member.step();
  member.validate_project(path);
  const QString backup = backup_path_for(path, step);
  if (member.baseline_before_backup()) {
    member.read_baseline(path);
  }
  const FileValidation validate = [&member](const QString& file) { member.validate_source(file); };
  write_online_backup(context, path, backup, validate,
                      {.copy_failure_message = member.backup_failure_message(),
                       .keep_failed_copy = member.keeps_failed_backup_copy()});
  if (!member.baseline_before_backup()) {
    member.read_baseline(path);
  }
  {
    // The block closes this connection before the checks below open the file again. A throw in
    // here skips the restore, which guards only what follows the commit.
    Connection connection = context.open_read_write(path);
    member.prepare_connection(connection);
    Transaction transaction(connection, Transaction::Mode::Immediate);
    member.apply(connection);
    member.check_in_transaction(connection);
    connection.set_user_version(step);
    const CheckedCommit checked(connection);
    transaction.commit();
    checked.remember(connection, context, path);
  }
  try {
    member.verify_after_commit(path, [&] {
      if (step < CHAIN_END) {
        migrate_chain_member(step + 1, context, path);
      }
    });
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (member.restores_after(path)) {
      try {
        restore_online_backup(context, backup, path, validate, member.restores_in_place_when_refused());
      } catch (...) {
        // Receives both exceptions, so the failure that led to the restore is not lost behind the
        // restore's own.
        throw_restore_error(step, failure, std::current_exception());
      }
    }
    std::rethrow_exception(failure);
  }
  ChainOutcome outcome = member.outcome();
  outcome.migrated = true;
  outcome.backup_path = backup;
  return outcome;
}

}  // namespace

ChainOutcome migrate_chain_member(int step, const UpgradeContext& context, const QString& path) {
  const int version = context.repository->schema_version(path);
  if (version > CHAIN_END) {
    throw UnsupportedSchemaError(version);
  }
  if (version == CHAIN_END) {
    return {};
  }
  // With step 3 and a file at version 5, this calls step 6, whose gate then matches exactly.
  if (version >= step) {
    return migrate_chain_member(version + 1, context, path);
  }
  // Here the version is below step, so step 5 refuses a file at version 2.
  if (version != step - 1) {
    throw InvalidProjectFileError(gate_refusal_message(step));
  }
  const std::unique_ptr<ChainMember> member = make_chain_member(step, context);
  return run_own_step(*member, context, path);
}

}  // namespace zorvek::upgrades
