/*
 * Builds a FileStamp from file system metadata and the change counter in the SQLite header. The
 * counter comes either through a stream of its own or through an open connection, and both routes
 * meet in stamp_with_counter. A counter that cannot be read becomes 0, while metadata that cannot
 * be read raises filesystem_error.
 */
#include "persistence/file_stamp.h"

#include "persistence/sqlite/connection.h"

#include <sqlite3.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zorvek {
namespace {

constexpr int HEADER_BYTES = 28;

// Bytes 24 to 27 of a SQLite header: the big-endian file change counter.
std::uint32_t counter_in(const unsigned char (&bytes)[HEADER_BYTES]) {
  // Each byte is widened before its shift, since a plain byte would become a signed int, which
  // 0x80 << 24 overflows. Bytes 0, 0, 1, 2 give 258.
  return (std::uint32_t{bytes[24]} << 24) | (std::uint32_t{bytes[25]} << 16) | (std::uint32_t{bytes[26]} << 8) |
         std::uint32_t{bytes[27]};
}

std::uint32_t change_counter(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  unsigned char bytes[HEADER_BYTES] = {};
  // Fewer than 28 bytes fail the whole read. A missing file also ends here as 0; it is file_size
  // in stamp_with_counter that raises for it.
  if (!stream.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
  return counter_in(bytes);
}

// A header too short to hold the counter reads as 0, as through a stream.
std::uint32_t change_counter(Connection& connection) {
  sqlite3_file* handle = nullptr;
  if (sqlite3_file_control(connection.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK ||
      handle == nullptr || handle->pMethods == nullptr) {
    return 0;
  }
  unsigned char bytes[HEADER_BYTES] = {};
  // A short read returns its own error code, not SQLITE_OK, so the partly filled buffer is never
  // decoded.
  if (handle->pMethods->xRead(handle, bytes, HEADER_BYTES, 0) != SQLITE_OK) return 0;
  return counter_in(bytes);
}

FileStamp stamp_with_counter(const std::filesystem::path& file, std::uint32_t counter) {
  FileStamp stamp{.size = std::filesystem::file_size(file),
                  .modified = std::filesystem::last_write_time(file),
                  .change_counter = counter};
#ifndef _WIN32
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    throw std::filesystem::filesystem_error("stat", file, std::error_code(errno, std::generic_category()));
  }
  // On Windows both fields stay 0 and so never make two stamps differ.
  stamp.device = static_cast<std::uint64_t>(status.st_dev);
  stamp.inode = static_cast<std::uint64_t>(status.st_ino);
#endif
  return stamp;
}

}  // namespace

FileStamp read_file_stamp(const std::filesystem::path& file) { return stamp_with_counter(file, change_counter(file)); }

FileStamp read_file_stamp(const std::filesystem::path& file, Connection& holding_it) {
  return stamp_with_counter(file, change_counter(holding_it));
}

std::optional<FileStamp> file_stamp_if_present(const std::filesystem::path& file) {
  try {
    return read_file_stamp(file);
  } catch (const std::filesystem::filesystem_error&) {
    return std::nullopt;
  }
}

}  // namespace zorvek
