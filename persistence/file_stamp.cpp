#include "persistence/file_stamp.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zorvek {
namespace {

// Bytes 24 to 27 of a SQLite header: the big-endian file change counter.
std::uint32_t change_counter(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  unsigned char bytes[28] = {};
  if (!stream.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
  return (std::uint32_t{bytes[24]} << 24) | (std::uint32_t{bytes[25]} << 16) | (std::uint32_t{bytes[26]} << 8) |
         std::uint32_t{bytes[27]};
}

}  // namespace

FileStamp read_file_stamp(const std::filesystem::path& file) {
  FileStamp stamp{.size = std::filesystem::file_size(file),
                  .modified = std::filesystem::last_write_time(file),
                  .change_counter = change_counter(file)};
#ifndef _WIN32
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    throw std::filesystem::filesystem_error("stat", file, std::error_code(errno, std::generic_category()));
  }
  stamp.device = static_cast<std::uint64_t>(status.st_dev);
  stamp.inode = static_cast<std::uint64_t>(status.st_ino);
#endif
  return stamp;
}

std::optional<FileStamp> file_stamp_if_present(const std::filesystem::path& file) {
  try {
    return read_file_stamp(file);
  } catch (const std::filesystem::filesystem_error&) {
    return std::nullopt;
  }
}

}  // namespace zorvek
