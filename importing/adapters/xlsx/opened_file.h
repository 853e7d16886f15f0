#pragma once

#include <QString>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace zorvek {

// A workbook file opened once for reading. Its status, its digest and the archive reader all
// go through this one open file, so the bytes that were checked are the bytes that are read,
// even when the name is pointed at another file meanwhile.
class OpenedFile {
 public:
  struct Status {
    qint64 size_bytes = 0;
    qint64 mtime_ns = 0;
  };

  // Nothing when the file cannot be opened for reading or is not a regular file; a FIFO or a
  // device is refused at once, without waiting for it.
  static std::unique_ptr<OpenedFile> open(const std::filesystem::path& path);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // The status of the open file; nothing when it cannot be read.
  std::optional<Status> status() const;
  // The SHA-256 of the whole file as 64 lower-case hexadecimal digits, read from the start in
  // pieces of 1 MiB; nothing on a read error.
  std::optional<QString> sha256_hex() const;
  // Reads up to `size` bytes at `offset`; the number read, nothing on an error.
  std::optional<qint64> read_at(qint64 offset, char* buffer, qint64 size) const;

  std::FILE* stream() const { return file_; }

 private:
  explicit OpenedFile(std::FILE* file) : file_(file) {}
  std::FILE* file_{};
};

// The status of the file a path names now; nothing when it cannot be examined.
std::optional<OpenedFile::Status> path_status(const std::filesystem::path& path);

}  // namespace zorvek
