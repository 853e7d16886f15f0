#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zorvek {

// What a person sees of a file beyond its content: its owner, group and permission bits, and
// how many names it has. A save that puts a new file in the place of the old one must keep
// the first three and would silently split the names.
struct FileIdentity {
  unsigned owner = 0;
  unsigned group = 0;
  unsigned mode = 0;  // the permission bits, special bits included
  std::uintmax_t names = 1;
};

// The identity of the file the path names (links followed); nothing where the system keeps
// no such thing (Windows) or the file cannot be examined.
std::optional<FileIdentity> read_file_identity(const std::filesystem::path& file);

// Gives `file` the owner, group and permission bits of `identity`. Raises filesystem_error
// (EPERM) when this process may not give the file that owner or group.
void give_file_identity(const std::filesystem::path& file, const FileIdentity& identity);

}  // namespace zorvek
