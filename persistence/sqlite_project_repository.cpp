#include "persistence/sqlite_project_repository.h"

#include "domain/error_wrapping.h"
#include "domain/errors.h"
#include "persistence/aggregate_from_rows.h"
#include "persistence/atomic_file.h"
#include "persistence/file_failure.h"
#include "persistence/interrupted_save_recovery.h"
#include "persistence/journal_in_the_way.h"
#include "persistence/new_schema.h"
#include "persistence/project_file_for_reading.h"
#include "persistence/project_file_write_lock.h"
#include "persistence/project_writer.h"
#include "persistence/schema_gate.h"
#include "persistence/schema_verification.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/online_copy.h"
#include "persistence/sqlite/transaction.h"
#include "persistence/sqlite_project_repository_read_back.h"
#include "persistence/stamped_read.h"
#include "persistence/unstorable_text.h"

#include <exception>
#include <optional>
#include <system_error>

namespace zorvek {
namespace {

const char* const CREATE_FAILED = "A projektfájl létrehozása nem sikerült.";
const char* const SAVE_FAILED = "A projekt mentése nem sikerült; a korábbi állapot megmaradt.";
const char* const BACKUP_FAILED = "A projekt biztonságos másolása nem sikerült.";
const char* const LOAD_FAILED = "A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú.";
const char* const SUMMARY_FAILED = "A projektfájl nem olvasható vagy nem ZORVEK Ridevuz formátumú.";
const char* const NOT_SQLITE = "A kiválasztott fájl nem olvasható SQLite projektként.";

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

void require_regular_file(const QString& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(to_fs_path(path), error)) {
    throw InvalidProjectFileError(QStringLiteral("A projektfájl nem található."));
  }
}

// A new file in the folder: a refusal of the folder itself is told as such, naming it.
Connection open_new_file(FileOperations& files, const std::filesystem::path& file) {
  try {
    return files.open_database(from_fs_path(file), false);
  } catch (...) {
    if (is_write_refusal(std::current_exception())) {
      throw_folder_not_writable(file.parent_path(), std::current_exception());
    }
    throw;
  }
}

// A file put in the place of a file with other names would leave them the old content.
void refuse_other_names(const std::filesystem::path& target, const FileIdentity& identity) {
  if (identity.names <= 1) return;
  throw PersistenceError(
      QStringLiteral("A(z) „%1” fájlnak más neve is van ugyanarra a fájlra. Ilyen hosszú nevű fájlt a ZORVEK csak úgy "
                     "menthet, hogy új fájlt tesz a helyére, és akkor a többi név a régi tartalmat mutatná, ezért "
                     "semmit sem változtatott. A módosításaidat a Mentés másként paranccsal mentheted rövidebb nevű "
                     "fájlba.")
          .arg(shown_path(target)));
}

// The new file takes the owner, group and permission bits of the one it replaces, or it does
// not replace it.
void keep_identity(const std::filesystem::path& temporary, const FileIdentity& identity,
                   const std::filesystem::path& target) {
  try {
    give_file_identity(temporary, identity);
  } catch (const std::filesystem::filesystem_error&) {
    throw PersistenceError(
        QStringLiteral("A(z) „%1” fájl tulajdonosa vagy csoportja nem maradhatna meg. Ilyen hosszú nevű fájlt a ZORVEK "
                       "csak úgy menthet, hogy új fájlt tesz a helyére, és azt nem adhatja a mostani tulajdonosának, "
                       "ezért semmit sem változtatott. A módosításaidat a Mentés másként paranccsal mentheted "
                       "rövidebb nevű fájlba.")
            .arg(shown_path(target)),
        std::current_exception());
  }
}

// Whether the first result of an integrity or quick check is "ok".
bool passes_check(Connection& connection, std::string_view pragma) {
  Statement check = connection.prepare(pragma);
  return check.step() && check.text_at(0) == QStringLiteral("ok");
}

// Rows of another project are never replaced silently; save-as asks the user first. A file
// without its one project row is damaged and is not written over either.
void refuse_other_project(Connection& connection, const ProjectAggregate& project) {
  Statement stored = connection.prepare("SELECT id FROM project LIMIT 2");
  if (!stored.step()) throw InvalidProjectFileError(QStringLiteral("A projekt metaadatai hiányoznak."));
  const QString stored_id = stored.text_at(0);
  if (stored.step()) throw InvalidProjectFileError(QStringLiteral("A projektfájl sérült."));
  if (stored_id != project.metadata.id) {
    throw PersistenceError(QStringLiteral(
        "A célfájl egy másik projektet tartalmaz; felülírni csak a Mentés másként "
        "paranccsal, megerősítés után lehet."));
  }
}

}  // namespace

SQLiteProjectRepository::SQLiteProjectRepository() : files_(&FileOperations::standard()) {}

SQLiteProjectRepository::SQLiteProjectRepository(FileOperations& files) : files_(&files) {}

void SQLiteProjectRepository::create(const QString& path, const ProjectAggregate& project) const {
  create_file(path, project, false);
}

void SQLiteProjectRepository::create_validated(const QString& path, const ProjectAggregate& project) const {
  create_file(path, project, true);
}

void SQLiteProjectRepository::create_file(const QString& path, const ProjectAggregate& project,
                                          bool read_back) const {
  project.validate();
  // A name that is a link is written through: the real file is replaced, the link stays.
  const std::filesystem::path target = real_file_path(path);
  // A file the person made read-only is not replaced, even where the system would allow it.
  if (const std::optional<QString> refusal = read_only_target_reason(target, WriteAlternative::SaveAs)) {
    throw PersistenceError(*refusal);
  }
  create_folder(target.parent_path(), *files_);
  try {
    // A file replaced by save-as may be another program's that is saving it just now.
    const std::unique_ptr<ProjectFileWriteLock> lock = lock_file_being_replaced(target, *files_);
    write_new_file(target, project, read_back);
  } catch (...) {
    rethrow_plain_file_failure<PersistenceError>();
    rethrow_write_failure<PersistenceError>(target, WriteAlternative::SaveAs);
    rethrow_passed_or_wrap<PersistenceError, PersistenceError, InvalidProjectFileError>(text(CREATE_FAILED));
  }
}

void SQLiteProjectRepository::write_new_file(const std::filesystem::path& target, const ProjectAggregate& project,
                                             bool read_back, const std::optional<FileIdentity>& identity) const {
  write_atomically(
      target,
      [&](const std::filesystem::path& temporary) {
        const QString temporary_path = from_fs_path(temporary);
        {
          Connection connection = open_new_file(*files_, temporary);
          copy_new_schema(connection);
          Transaction transaction(connection);
          replace_all(connection, project);
          transaction.commit();
        }
        // The reader already returns its own shape; only the aggregate being saved needs it.
        if (read_back && !(load(temporary_path) == read_back_shape(project))) {
          throw PersistenceError(
              QStringLiteral("A célprojekt visszaolvasott tartalma eltér a mentendő állapottól."));
        }
        if (identity) keep_identity(temporary, *identity, target);
      },
      *files_);
}

void SQLiteProjectRepository::save(const QString& path, const ProjectAggregate& project,
                                   const std::optional<FileStamp>& unchanged_since) const {
  project.validate();
  // The real file, once: SQLite keeps its journal beside the real file, not beside a link,
  // and a link must never be replaced by a regular file.
  const std::filesystem::path target = real_file_path(path);
  const QString file = from_fs_path(target);
  try {
    // A read-write connection would create a missing file and leave an empty database.
    require_regular_file(file);
    if (const std::optional<QString> refusal = read_only_target_reason(target, WriteAlternative::SaveAs)) {
      throw PersistenceError(*refusal);
    }
    remove_abandoned_temporaries(target.parent_path(), *files_);
    // SQLite would meet what blocks its journal only in the middle of the write, or at the
    // commit, which removes the journal: a journal that stays would undo the saved content.
    refuse_journal_in_the_way(target, JournalUse::Write);
    // A read-write connection would also roll a journal left beside the file back into it.
    recover_interrupted_save(file, *files_);
    if (companion_names_fit(target)) {
      Connection connection = files_->open_database(file, false);
      // The write lock comes first: from the comparison to the commit no other program can
      // write the file, so a save that started while another was writing sees that one.
      Transaction transaction(connection, Transaction::Mode::Immediate);
      if (unchanged_since && read_file_stamp(target, connection) != *unchanged_since) {
        throw FileChangedElsewhereError(file_changed_elsewhere_message(shown_path(target)));
      }
      validate_open_file(connection);
      verify_current_schema(connection);
      refuse_other_project(connection, project);
      replace_all(connection, project);
      transaction.commit();
    } else {
      // No journal can stand beside a name this long, so the file is written anew beside it
      // and moved over it in one step, after the same checks, under the same write lock
      // from the comparison of the stamps to the move. The new file keeps what the person
      // sees of the old one; its other names, if any, could not follow it.
      ProjectFileWriteLock lock(target, *files_);
      Connection& connection = lock.connection();
      if (unchanged_since && read_file_stamp(target, connection) != *unchanged_since) {
        throw FileChangedElsewhereError(file_changed_elsewhere_message(shown_path(target)));
      }
      validate_open_file(connection);
      verify_current_schema(connection);
      refuse_other_project(connection, project);
      const std::optional<FileIdentity> identity = read_file_identity(target);
      if (identity) refuse_other_names(target, *identity);
      write_new_file(target, project, false, identity);
    }
  } catch (...) {
    rethrow_plain_file_failure<PersistenceError>();
    rethrow_write_failure<PersistenceError>(target, WriteAlternative::SaveAs);
    rethrow_passed_or_wrap<PersistenceError, MigrationRequiredError, UnsupportedSchemaError, PersistenceError>(
        text(SAVE_FAILED));
  }
}

StampedProject SQLiteProjectRepository::load_stamped(const QString& path) const {
  const std::filesystem::path real = real_file_path(path);
  const QString file = from_fs_path(real);
  require_regular_file(file);
  try {
    remove_abandoned_temporaries(real.parent_path(), *files_);
    std::optional<ProjectAggregate> project;
    const FileStamp stamp =
        read_with_stamp(real, *files_, [&](Connection& connection) { project = load_checked(connection); });
    return {std::move(*project), stamp};
  } catch (...) {
    rethrow_plain_file_failure<InvalidProjectFileError>();
    rethrow_passed_or_wrap<InvalidProjectFileError, UnsupportedSchemaError, MigrationRequiredError,
                           InvalidProjectFileError, ValidationError>(text(LOAD_FAILED));
  }
}

StampedProject SQLiteProjectRepository::load_replacing_unstorable_text(const QString& path) const {
  const std::filesystem::path real = real_file_path(path);
  require_regular_file(from_fs_path(real));
  try {
    std::optional<Connection> copy;
    const FileStamp stamp = read_with_stamp(real, *files_, [&](Connection& source) {
      validate_open_file(source);
      verify_current_schema(source);
      copy = Connection::open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
      copy_database(source, *copy);
    });
    replace_unstorable_text(*copy);
    return {read_verified_project(*copy), stamp};
  } catch (...) {
    rethrow_plain_file_failure<InvalidProjectFileError>();
    rethrow_passed_or_wrap<InvalidProjectFileError, UnsupportedSchemaError, MigrationRequiredError,
                           InvalidProjectFileError, ValidationError>(text(LOAD_FAILED));
  }
}

ProjectAggregate SQLiteProjectRepository::load_checked(Connection& connection) const {
  return read_verified_project(connection);
}

ProjectAggregate read_verified_project(Connection& connection) {
  validate_open_file(connection);
  verify_current_schema(connection);
  try {
    verify_check_constraints(connection);
    ProjectAggregate project = read_all(connection, false);
    if (!passes_check(connection, "PRAGMA integrity_check")) {
      throw InvalidProjectFileError(QStringLiteral("A projektfájl sérült."));
    }
    Statement foreign_keys = connection.prepare("PRAGMA foreign_key_check");
    if (foreign_keys.step()) throw InvalidProjectFileError(QStringLiteral("A projekt idegen kulcsai sérültek."));
    project.validate();
    return project;
  } catch (const std::exception&) {
    // A text that no project may hold (a noncharacter an older build stored, bytes that are
    // not UTF-8) is named where it stands, so that the person can choose to open the
    // otherwise sound file with it replaced.
    std::optional<UnstorableText> found;
    try {
      found = find_unstorable_text(connection);
    } catch (const std::exception&) {
      // The failure that brought us here is the one to tell.
    }
    if (found) throw UnstorableTextError(std::move(*found));
    throw;
  }
}

void SQLiteProjectRepository::backup(const QString& source, const QString& destination) const {
  const std::filesystem::path target = std::filesystem::absolute(to_fs_path(destination));
  create_folder(target.parent_path(), *files_);
  try {
    const ProjectFileForReading readable(real_file_name(source), *files_);
    write_atomically(
        target,
        [&](const std::filesystem::path& temporary) {
          const QString temporary_path = from_fs_path(temporary);
          {
            Connection from = files_->open_database(readable.path(), true);
            Connection to = open_new_file(*files_, temporary);
            validate_open_file(from);
            verify_current_schema(from);
            copy_database(from, to);
          }
          Connection copied = files_->open_database(temporary_path, true);
          validate_open_file(copied);
          if (!passes_check(copied, "PRAGMA integrity_check")) {
            throw PersistenceError(QStringLiteral("A létrehozott projektmásolat sérült."));
          }
        },
        *files_);
  } catch (...) {
    rethrow_plain_file_failure<PersistenceError>();
    rethrow_write_failure<PersistenceError>(target, WriteAlternative::AnotherTarget);
    rethrow_passed_or_wrap<PersistenceError, PersistenceError>(text(BACKUP_FAILED));
  }
}

int SQLiteProjectRepository::schema_version(const QString& path) const {
  try {
    const ProjectFileForReading readable(real_file_name(path), *files_);
    return ::zorvek::schema_version(readable.path());
  } catch (...) {
    rethrow_passed_or_wrap<InvalidProjectFileError, InvalidProjectFileError>(text(NOT_SQLITE));
  }
}

ProjectSummary SQLiteProjectRepository::read_summary(const QString& path) const {
  const QString file = real_file_name(path);
  require_regular_file(file);
  try {
    const ProjectFileForReading readable(file, *files_);
    Connection connection = files_->open_database(readable.path(), true);
    ProjectSummary summary;
    summary.schema_version = validate_summary_file(connection);
    summary.migration_required = summary.schema_version < CURRENT_SCHEMA_VERSION;
    Statement header = connection.prepare(
        "SELECT id, institution_name, display_name, school_year, state, updated_at FROM project LIMIT 2");
    if (!header.step()) throw InvalidProjectFileError(QStringLiteral("A projekt metaadatai hiányoznak."));
    summary.project_id = header.text_at(0);
    summary.institution_name = header.text_at(1);
    summary.display_name = header.text_at(2);
    summary.school_year = header.text_at(3);
    summary.workflow_state = header.text_at(4);
    summary.updated_at = header.text_at(5);
    // Which of two project rows the file is about is not for the summary to guess.
    if (header.step()) throw InvalidProjectFileError(QStringLiteral("A projektfájl sérült."));
    const bool planning_column = connection.column_names(QStringLiteral("lesson_cards"))
                                     .contains(QStringLiteral("planning_enabled"));
    Statement counts = connection.prepare(
        planning_column
            ? "SELECT (SELECT count(*) FROM placements), (SELECT count(*) FROM lesson_cards c WHERE "
              "c.planning_enabled = 1 AND c.id NOT IN (SELECT lesson_card_id FROM placements)), "
              "(SELECT count(*) FROM teachers), (SELECT count(*) FROM classes), "
              "(SELECT count(*) FROM groups), (SELECT count(*) FROM subjects), (SELECT count(*) FROM rooms)"
            : "SELECT (SELECT count(*) FROM placements), (SELECT count(*) FROM lesson_cards c WHERE "
              "c.id NOT IN (SELECT lesson_card_id FROM placements)), "
              "(SELECT count(*) FROM teachers), (SELECT count(*) FROM classes), "
              "(SELECT count(*) FROM groups), (SELECT count(*) FROM subjects), (SELECT count(*) FROM rooms)");
    counts.step();
    summary.placed_lessons = counts.int_at(0);
    summary.unplaced_lessons = counts.int_at(1);
    summary.teachers = counts.int_at(2);
    summary.classes = counts.int_at(3);
    summary.groups = counts.int_at(4);
    summary.subjects = counts.int_at(5);
    summary.rooms = counts.int_at(6);
    if (!passes_check(connection, "PRAGMA quick_check")) {
      throw InvalidProjectFileError(QStringLiteral("A projektfájl sérült."));
    }
    return summary;
  } catch (...) {
    rethrow_plain_file_failure<InvalidProjectFileError>();
    rethrow_passed_or_wrap<InvalidProjectFileError, UnsupportedSchemaError, InvalidProjectFileError>(
        text(SUMMARY_FAILED));
  }
}

ProjectAggregate SQLiteProjectRepository::load_for_migration(const QString& path) const {
  const ProjectFileForReading readable(real_file_name(path), *files_);
  Connection connection = files_->open_database(readable.path(), true);
  validate_format(connection);
  ProjectAggregate project = read_all(connection, true);
  project.validate();
  return project;
}

}  // namespace zorvek
