#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zorvek {

class Connection;

// What tells that another program wrote a project file: its size, modification time, file
// identity (a file moved over it is another file) and SQLite's file change counter, which
// every committed write raises, even one within the same clock tick.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t change_counter = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file as it lies on disk. Raises std::filesystem::filesystem_error for a
// file that cannot be examined.
FileStamp read_file_stamp(const std::filesystem::path& file);
// The stamp of the file that `holding_it` has open, read while it holds a lock on it: the
// change counter comes through the connection's own file handle, since opening and closing
// another handle on the file would drop every lock this process holds on it (POSIX record
// locks belong to the process, not to the handle). Raises filesystem_error as above.
FileStamp read_file_stamp(const std::filesystem::path& file, Connection& holding_it);
// The same as the first, or nothing when the file cannot be examined (it is missing, for example).
std::optional<FileStamp> file_stamp_if_present(const std::filesystem::path& file);

}  // namespace zorvek
