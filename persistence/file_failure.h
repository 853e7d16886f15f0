#pragma once

#include "domain/errors.h"

#include <QString>

#include <exception>
#include <filesystem>
#include <optional>

namespace zorvek {

class FileOperations;

// The file on disk is no longer the one the caller read: another program (or another copy
// of this one) saved it since. Nothing was written.
class FileChangedElsewhereError : public PersistenceError {
 public:
  using PersistenceError::PersistenceError;
};

// Something under the name of the project file's journal that keeps SQLite from reading or
// writing the file (journal_in_the_way.h); the message names it. Nothing was changed.
class JournalInTheWayError : public ProjectFileError {
 public:
  using ProjectFileError::ProjectFileError;
};

// "A(z) „…” projektfájlt a megnyitása óta egy másik program módosította, …": the refusal to
// write over a file that changed since it was opened, with the way out (save as).
QString file_changed_elsewhere_message(const QString& shown_name);

// "A projektfájlt egy másik program használja; …": SQLite waited its busy time-out for a
// lock that another program (or another copy of this one) holds.
QString file_in_use_message();

// The reason the user can act on when `failure` itself is one: another program holding the
// file, the size refusal of a read-only connection ("A ZORVEK projektfájl túl nagy."), or
// a file in the place of the project file's journal.
// Nothing for any other failure, which the operation reports in its own words.
std::optional<QString> plain_file_failure_reason(const std::exception_ptr& failure);

// For the catch-all handler of a file operation: when the failure being handled has a
// plain reason, it becomes `Kind` with that reason and the failure as its cause.
template <class Kind>
void rethrow_plain_file_failure() {
  const std::exception_ptr failure = std::current_exception();
  if (const std::optional<QString> reason = plain_file_failure_reason(failure)) throw Kind(*reason, failure);
}

// A path as the user reads it in a message; bytes of a name that are not UTF-8 show as
// replacement characters.
QString shown_path(const std::filesystem::path& path);

// Creates the folder with its missing parents (an existing folder is fine). A folder that
// cannot be made (no permission, or a file in the way) raises PersistenceError naming it
// and saying that nothing was changed, with the file system's failure as its cause; a disk
// without room or without a free inode (ENOSPC, EDQUOT) is told as disk_full_message of the
// nearest folder that exists, where the new one would stand.
void create_folder(const std::filesystem::path& folder, FileOperations& files);

// PersistenceError naming the folder in which no new file can be made, saying that nothing
// was changed; `cause` is the failure that showed it.
[[noreturn]] void throw_folder_not_writable(const std::filesystem::path& folder, std::exception_ptr cause);

// Whether the failure says that a file could not be created or opened for writing: the
// file system's refusal, or SQLite's "cannot open" or read-only refusal; never a disk that
// has no room for the file (ENOSPC, EDQUOT) or a name longer than the file system takes,
// which write_failure_reason names as such.
bool is_write_refusal(const std::exception_ptr& failure);

// "A(z) „…” mappában nincs több szabad hely, …": the refusal of a write for want of room,
// naming the folder, saying that nothing was changed and what to do.
QString disk_full_message(const std::filesystem::path& folder);

// What the person can do instead when a file cannot be written: a project is kept by saving
// it elsewhere ("Mentés másként"), an output by choosing another target.
enum class WriteAlternative { SaveAs, AnotherTarget };

// The sentence for a write to `target` that failed for want of room or of permission, when
// the failure itself (SQLite's or the file system's, not one already told in words) says so:
// the folder has no room left (SQLITE_FULL, ENOSPC, EDQUOT, also where SQLite could not
// create a file for it), the file's name is longer than the file system takes, or the file or its folder is
// not writable (a refusal of the write, and the file or the folder refusing it to this
// process). Each sentence says that nothing was changed and what to do. Nothing for any
// other failure, which the operation reports in its own words.
std::optional<QString> write_failure_reason(const std::exception_ptr& failure, const std::filesystem::path& target,
                                            WriteAlternative alternative);

// The refusal to replace an existing file that is read-only: one this process may not write,
// or one that nobody may, since the person took its write permission away (root writes any
// file, but a file made read-only is still not for replacing). Nothing for any other target.
std::optional<QString> read_only_target_reason(const std::filesystem::path& target, WriteAlternative alternative);

// For the catch-all handler of a write: a failure with such a reason becomes `Kind` with
// that reason and the failure as its cause.
template <class Kind>
void rethrow_write_failure(const std::filesystem::path& target, WriteAlternative alternative) {
  const std::exception_ptr failure = std::current_exception();
  if (const std::optional<QString> reason = write_failure_reason(failure, target, alternative)) {
    throw Kind(*reason, failure);
  }
}

}  // namespace zorvek
