/*
 * Reads a file's owner, group, permission bits and link count into a FileIdentity, and applies the
 * first three to another file. On Windows the read yields nothing and the write does nothing.
 */
#include "persistence/file_identity.h"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvek {

std::optional<FileIdentity> read_file_identity(const std::filesystem::path& file) {
#ifndef _WIN32
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  // The mask drops the file type from st_mode but keeps the set-id and sticky bits: 0100644
  // becomes 0644.
  return FileIdentity{.owner = info.st_uid,
                      .group = info.st_gid,
                      .mode = static_cast<unsigned>(info.st_mode & 07777),
                      .names = static_cast<std::uintmax_t>(info.st_nlink)};
#else
  (void)file;
  return std::nullopt;
#endif
}

void give_file_identity(const std::filesystem::path& file, const FileIdentity& identity) {
#ifndef _WIN32
  // Takes errno as it stands, so it must run directly after the call that failed.
  const auto fail = [&](const char* step) {
    throw std::filesystem::filesystem_error(step, file, std::error_code(errno, std::generic_category()));
  };
  // The present owner is read first so that chown, which may need privileges, is skipped when
  // owner and group already match.
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) fail("stat");
  // A change of owner clears the set-id bits, so the bits come after it.
  if ((info.st_uid != identity.owner || info.st_gid != identity.group) &&
      ::chown(file.c_str(), identity.owner, identity.group) != 0) {
    fail("chown");
  }
  if (::chmod(file.c_str(), identity.mode) != 0) fail("chmod");
#else
  (void)file;
  (void)identity;
#endif
}

}  // namespace zorvek
