#pragma once

#include "domain/errors.h"

#include <QString>

#include <exception>
#include <filesystem>
#include <optional>

namespace zorvek {

class FileOperations;

// "A projektfájlt egy másik program használja; …": SQLite waited its busy time-out for a
// lock that another program (or another copy of this one) holds.
QString file_in_use_message();

// The reason the user can act on when `failure` itself is one: another program holding the
// file, or the size refusal of a read-only connection ("A ZORVEK projektfájl túl nagy.").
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
// and saying that nothing was changed, with the file system's failure as its cause.
void create_folder(const std::filesystem::path& folder, FileOperations& files);

// PersistenceError naming the folder in which no new file can be made, saying that nothing
// was changed; `cause` is the failure that showed it.
[[noreturn]] void throw_folder_not_writable(const std::filesystem::path& folder, std::exception_ptr cause);

// Whether the failure says that a file could not be created or opened for writing: the
// file system's refusal, or SQLite's "cannot open" or read-only refusal.
bool is_write_refusal(const std::exception_ptr& failure);

}  // namespace zorvek
