#include "application/upgrades/exact_copy_frame.h"

#include "application/upgrades/checked_commit.h"
#include "application/upgrades/upgrade_files.h"
#include "application/upgrades/upgrade_restore_error.h"
#include "application/upgrades/upgrade_sql.h"
#include "application/upgrades/upgrade_validation.h"
#include "domain/errors.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/database_error.h"

#include <QUuid>

#include <array>
#include <exception>
#include <optional>

namespace zorvek::upgrades {

namespace {

using Apply = void (*)(Connection&);

constexpr std::array<Apply, 10> SCHEMA_STEPS = {
    &migrations::migration_018_lesson_card_lock::apply,
    &migrations::migration_019_group_placement_policy::apply,
    &migrations::migration_020_institution_om_identifier::apply,
    &migrations::migration_021_timetable_principles::apply,
    &migrations::migration_022_room_preferences::apply,
    &migrations::migration_023_teacher_colors::apply,
    &migrations::migration_024_lesson_card_classes::apply,
    &migrations::migration_025_lesson_card_planning::apply,
    &migrations::migration_026_grade_preferences::apply,
    &migrations::migration_027_class_daily_gaps::apply,
};

constexpr int FIRST_STEP = 18;
constexpr int LAST_STEP = 27;
// Steps up to 20 report a damaged source as a project-file error and check the upgraded
// file's references after its load; later steps report both as database integrity errors.
constexpr int LAST_STEP_WITH_FILE_ERRORS = 20;

void check_references_and_integrity(Connection& connection, int version) {
  if (foreign_key_error_count(connection) != 0) {
    throw IntegrityError(QStringLiteral("A schema-%1 migráció után idegenkulcs-hiba maradt.").arg(version));
  }
  if (!integrity_ok(connection)) {
    throw IntegrityError(QStringLiteral("A schema-%1 migráció után sérült az SQLite projekt.").arg(version));
  }
}

void check_version_and_format(Connection& connection, int version) {
  if (connection.user_version() != version) {
    throw InvalidProjectFileError(QStringLiteral("A projekt séma-verziója nem megfelelő."));
  }
  validate_format(connection);
}

class ExactCopyStep {
 public:
  ExactCopyStep(int step, const UpgradeContext& context) : step_(step), context_(context) {}

  // The full validation of a file at the source version: the project file before the step,
  // the backup and both temporary copies, and the restored file.
  void validate_source(const QString& path) const {
    {
      Connection connection = context_.open_read_only(path);
      check_version_and_format(connection, step_ - 1);
      context_.check_once(path, ContentCheck::IntegrityAndReferences, [&] {
        if (step_ > LAST_STEP_WITH_FILE_ERRORS) {
          check_references_and_integrity(connection, step_ - 1);
          return;
        }
        if (foreign_key_error_count(connection) != 0) {
          throw InvalidProjectFileError(QStringLiteral("A projekt idegen kulcsai sérültek."));
        }
        if (!integrity_ok(connection)) {
          throw InvalidProjectFileError(QStringLiteral("A projektfájl sérült."));
        }
      });
    }
    context_.load_for_migration_once(path);
  }

  void validate_upgraded(const QString& path) const {
    if (step_ <= LAST_STEP_WITH_FILE_ERRORS) {
      {
        Connection connection = context_.open_read_only(path);
        check_version_and_format(connection, step_);
      }
      context_.load_for_migration_once(path);
      Connection connection = context_.open_read_only(path);
      context_.check_once(path, ContentCheck::IntegrityAndReferences,
                          [&] { check_references_and_integrity(connection, step_); });
      if (connection.user_version() != step_) {
        throw InvalidProjectFileError(QStringLiteral("A projekt séma-verziója nem megfelelő."));
      }
      return;
    }
    {
      Connection connection = context_.open_read_only(path);
      check_version_and_format(connection, step_);
      context_.check_once(path, ContentCheck::IntegrityAndReferences,
                          [&] { check_references_and_integrity(connection, step_); });
    }
    if (step_ == LAST_STEP) {
      // The last step proves its result with the load that opens a current project.
      context_.repository->load(path);
    } else {
      context_.load_for_migration_once(path);
    }
  }

  // Copies `from` exactly to a fresh temporary file beside `to`, validates the copy and moves
  // it over `to`; the temporary file never outlives the call.
  void replace_with_verified_copy(const QString& from, const QString& to,
                                  const std::filesystem::path& temporary) const {
    try {
      copy_file_exactly(to_fs_path(from), temporary);
      validate_source(from_fs_path(temporary));
      context_.files->rename_over(temporary, to_fs_path(to));
    } catch (...) {
      remove_quietly(temporary);
      throw;
    }
  }

  void restore(const QString& backup, const QString& project) const {
    if (step_ <= 21) {
      validate_source(backup);
    }
    const std::filesystem::path target = to_fs_path(project);
    replace_with_verified_copy(backup, project,
                               restore_copy_path(target, step_, QUuid::createUuid().toString(QUuid::Id128)));
    validate_source(project);
  }

 private:
  void remove_quietly(const std::filesystem::path& file) const {
    try {
      context_.files->remove_file(file);
    } catch (const std::filesystem::filesystem_error&) {
      // The failure that brought us here is the one the caller must see.
    }
  }

  int step_;
  UpgradeContext context_;
};

}  // namespace

ExactCopyOutcome migrate_exact_copy_step(int step, const UpgradeContext& context, const QString& path) {
  if (!step_is_due(step, context, path)) {
    return {};
  }
  const ExactCopyStep frame(step, context);
  frame.validate_source(path);
  const QString backup = backup_path_for(path, step);
  frame.replace_with_verified_copy(path, backup, temporary_path_beside(to_fs_path(backup)));

  // Opening the connection and taking the write lock change nothing in the file, so their
  // failure needs no restore; a restore then could even overwrite another writer's work.
  std::optional<Connection> connection(context.open_read_write(path));
  connection->execute("BEGIN IMMEDIATE");
  try {
    try {
      SCHEMA_STEPS[static_cast<std::size_t>(step - FIRST_STEP)](*connection);
      connection->set_user_version(step);
      check_references_and_integrity(*connection, step);
      const CheckedCommit checked(*connection);
      connection->execute("COMMIT");
      checked.remember(*connection, context, path);
    } catch (...) {
      // A failed rollback changes nothing for the restore that follows.
      connection->rollback_quietly();
      throw;
    }
    connection.reset();
    frame.validate_upgraded(path);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    connection.reset();
    try {
      frame.restore(backup, path);
    } catch (...) {
      throw_restore_error(step, failure, std::current_exception());
    }
    std::rethrow_exception(failure);
  }
  return {.migrated = true, .backup_path = backup};
}

}  // namespace zorvek::upgrades
