/*
 * Turns a storage failure, caught elsewhere and handed over as an exception_ptr, into a Hungarian
 * message for the user, or into nothing when the cause is not recognised. The pointer is rethrown
 * locally so that the catch clauses can sort it by type: database errors by SQLite's code and the
 * system's errno, file errors by their error code. write_cause does this sorting for both
 * is_write_refusal and write_failure_reason, which must agree on what counts as a full disk or a
 * name too long. The messages for a refused write also depend on probing the target and its folder
 * at the time of the call, not on the failure alone.
 */
#include "persistence/file_failure.h"

#include "persistence/atomic_file.h"
#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zorvek {
namespace {

const char* const TOO_BIG = "A ZORVEK projektfájl túl nagy.";

enum class WriteCause { DiskFull, NameTooLong, Refused };

// A used-up quota has no std::errc name, so its raw value is compared, and only on platforms that
// define it.
bool is_no_space(const std::error_code& code) {
  return code == std::errc::no_space_on_device
#ifdef EDQUOT
         || code.value() == EDQUOT
#endif
      ;
}

bool is_permission(const std::error_code& code) {
  return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
         code == std::errc::read_only_file_system;
}

// A null pointer throws nothing and so ends as no cause, as does an exception of another type or
// with a code not listed here.
std::optional<WriteCause> write_cause(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const DatabaseError& error) {
    // SQLite's extended codes carry the primary code in the low byte: SQLITE_CANTOPEN_ISDIR is 526
    // (0x20e), and 526 & 0xff gives 14, SQLITE_CANTOPEN.
    const int primary = error.code() & 0xff;
    // A file that SQLite could not create (the database, a temporary, a journal) on a disk
    // without room or without a free inode is only "cannot open" in SQLite's own code.
    const std::error_code system_error(error.system_error(), std::generic_category());
    // Must come before the test for a refusal: SQLITE_CANTOPEN with ENOSPC as its system error is
    // a full disk, and would otherwise be blamed on permissions.
    if (primary == SQLITE_FULL || is_no_space(system_error)) return WriteCause::DiskFull;
    if (system_error == std::errc::filename_too_long) return WriteCause::NameTooLong;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN) return WriteCause::Refused;
  } catch (const std::filesystem::filesystem_error& error) {
    if (is_no_space(error.code())) return WriteCause::DiskFull;
    if (error.code() == std::errc::filename_too_long) return WriteCause::NameTooLong;
    if (is_permission(error.code())) return WriteCause::Refused;
  } catch (...) {
  }
  return std::nullopt;
}

// The folder itself, or the nearest one above it that exists: where a missing folder would be made.
std::filesystem::path nearest_existing_folder(const std::filesystem::path& folder) {
  std::filesystem::path existing = folder;
  std::error_code error;
  // A root has no relative part, which ends the climb even if nothing exists. With only /data
  // present, /data/a/b goes to /data/a and then stops at /data.
  while (existing.has_relative_path() && !std::filesystem::is_directory(existing, error)) {
    existing = existing.parent_path();
  }
  return existing;
}

// Whether this process may write the file or folder; false only when it is refused, so that
// a refusal is blamed on the file or folder only where they refuse it indeed.
bool refuses_writing(const std::filesystem::path& path) {
#ifndef _WIN32
  // errno is read only after access() has failed. A path that does not exist gives ENOENT and so
  // does not count as refusing.
  return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
#else
  std::error_code error;
  const auto permissions = std::filesystem::status(path, error).permissions();
  // A status that cannot be read is not taken as a refusal.
  return !error && (permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
#endif
}

// The name (or a folder's name on the way to it) is longer than the file system takes.
QString name_too_long_message(const std::filesystem::path& target) {
  return QStringLiteral(
             "A(z) „%1” fájl neve hosszabb, mint amit a fájlrendszer megenged, ezért a ZORVEK semmit sem "
             "változtatott. Válassz rövidebb nevet.")
      .arg(shown_path(target.filename()));
}

QString not_writable_file_message(const std::filesystem::path& file, WriteAlternative alternative) {
  const QString advice = alternative == WriteAlternative::SaveAs
                             ? QStringLiteral("A módosításaidat a Mentés másként paranccsal mentheted másik fájlba.")
                             : QStringLiteral("Válassz másik fájlt vagy mappát.");
  // Both values go into one arg() call, which fills the places in a single pass. With chained
  // calls, a file named "50%2.db" would have the advice inserted into its name.
  return QStringLiteral("A(z) „%1” fájl nem írható, ezért a ZORVEK semmit sem változtatott rajta. %2")
      .arg(shown_path(file), advice);
}

QString not_writable_folder_message(const std::filesystem::path& folder, WriteAlternative alternative) {
  const QString advice = alternative == WriteAlternative::SaveAs
                             ? QStringLiteral("A módosításaidat a Mentés másként paranccsal mentheted másik mappába.")
                             : QStringLiteral("Válassz másik mappát.");
  return QStringLiteral("A(z) „%1” mappa nem írható, ezért a ZORVEK semmit sem változtatott. %2")
      .arg(shown_path(folder), advice);
}

}  // namespace

QString file_in_use_message() {
  return QStringLiteral(
      "A projektfájlt egy másik program használja, ezért most nem érhető el; a ZORVEK semmit sem "
      "változtatott rajta. Zárd be a másik programot, majd próbáld újra.");
}

QString file_changed_elsewhere_message(const QString& shown_name) {
  return QStringLiteral(
             "A(z) „%1” projektfájlt a megnyitása óta egy másik program módosította, ezért a ZORVEK nem írja "
             "felül, és semmit sem változtatott rajta. A módosításaidat a Mentés másként paranccsal "
             "mentheted új fájlba.")
      .arg(shown_name);
}

std::optional<QString> plain_file_failure_reason(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const DatabaseError& error) {
    const int primary = error.code() & 0xff;
    // Extended forms count too: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff is 5, SQLITE_BUSY.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return file_in_use_message();
    // SQLite itself also uses SQLITE_TOOBIG, for a string or blob over its limit, so the code
    // alone is not enough. The text must equal TOO_BIG exactly; a change of wording where the
    // error is raised has to be made here as well.
    if (primary == SQLITE_TOOBIG && error.message() == QString::fromUtf8(TOO_BIG)) return error.message();
  } catch (const JournalInTheWayError& error) {
    return error.message();
  } catch (...) {
  }
  return std::nullopt;
}

QString shown_path(const std::filesystem::path& path) { return shown_text(from_fs_path(path)); }

void create_folder(const std::filesystem::path& folder, FileOperations& files) {
  try {
    files.create_directories(folder);
  } catch (const std::filesystem::filesystem_error& failure) {
    // A folder is a new file too: a disk without room or without a free inode refuses it.
    if (is_no_space(failure.code())) {
      // The requested folder may not exist yet, so the message names the one that ran out of room.
      throw PersistenceError(disk_full_message(nearest_existing_folder(folder)), std::current_exception());
    }
    throw PersistenceError(
        QStringLiteral("A(z) „%1” mappa nem hozható létre; a ZORVEK semmit sem változtatott.").arg(shown_path(folder)),
        std::current_exception());
  }
}

void throw_folder_not_writable(const std::filesystem::path& folder, std::exception_ptr cause) {
  throw PersistenceError(
      QStringLiteral("A(z) „%1” mappába nem lehet új fájlt írni; a ZORVEK semmit sem változtatott.")
          .arg(shown_path(folder)),
      std::move(cause));
}

bool is_write_refusal(const std::exception_ptr& failure) {
  // A disk without room refuses every new file alike, and a name too long is the name's
  // fault; the folder is not to blame for either.
  if (const std::optional<WriteCause> cause = write_cause(failure);
      cause == WriteCause::DiskFull || cause == WriteCause::NameTooLong) {
    return false;
  }
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const DatabaseError& error) {
    const int primary = error.code() & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM;
  } catch (const std::filesystem::filesystem_error&) {
    // Wider than write_cause: a file error that it cannot classify, such as EIO, still counts as a
    // refusal here, while a database error needs one of the three codes above.
    return true;
  } catch (...) {
  }
  return false;
}

QString disk_full_message(const std::filesystem::path& folder) {
  return QStringLiteral(
             "A(z) „%1” mappában nincs több szabad hely, ezért a ZORVEK semmit sem változtatott. Szabadíts fel helyet, "
             "vagy válassz másik mappát.")
      .arg(shown_path(folder));
}

// Checks before any write is tried. A target that is missing or is not a regular file gives no
// reason.
std::optional<QString> read_only_target_reason(const std::filesystem::path& target, WriteAlternative alternative) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(target, error);
  if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
  constexpr auto ANY_WRITE =
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write;
  // Both tests are needed. The mode bits catch a file marked read-only (0444) even for a
  // privileged user whom access() lets through; access() catches a 0644 file of another owner. On
  // POSIX systems a rename over the target needs write permission only on the folder, so it would
  // not stop at a read-only file by itself.
  if ((status.permissions() & ANY_WRITE) != std::filesystem::perms::none && !refuses_writing(target)) {
    return std::nullopt;
  }
  return not_writable_file_message(target, alternative);
}

std::optional<QString> write_failure_reason(const std::exception_ptr& failure, const std::filesystem::path& target,
                                            WriteAlternative alternative) {
  const std::optional<WriteCause> cause = write_cause(failure);
  if (!cause) return std::nullopt;
  const std::filesystem::path folder = target.parent_path();
  if (*cause == WriteCause::DiskFull) return disk_full_message(folder);
  if (*cause == WriteCause::NameTooLong) return name_too_long_message(target);
  std::error_code error;
  // The file is asked before the folder, so when both refuse, the message names the file.
  if (std::filesystem::exists(target, error) && refuses_writing(target)) {
    return not_writable_file_message(target, alternative);
  }
  if (refuses_writing(folder)) return not_writable_folder_message(folder, alternative);
  // The write was refused, but neither the file nor the folder refuses now, so neither is blamed
  // and the caller gets no reason.
  return std::nullopt;
}

}  // namespace zorvek
