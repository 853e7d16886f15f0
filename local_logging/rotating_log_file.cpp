/*
 * Writes formatted log lines to one append-mode stdio file and keeps its length in size_, so the
 * decision to rotate needs no file system query. sink_it_ tests the size before it writes, and
 * rotate closes, shifts and reopens through the same open that the constructor uses. base_sink
 * calls sink_it_ and flush_ with its mutex held, so the members need no lock of their own.
 */
#include "local_logging/rotating_log_file.h"

#include <spdlog/common.h>

#include <string>
#include <system_error>

namespace zorvek {

namespace {

std::filesystem::path numbered(const std::filesystem::path& path, int number) {
  std::filesystem::path result = path;
  result += "." + std::to_string(number);
  return result;
}

}  // namespace

RotatingLogFile::RotatingLogFile(std::filesystem::path path, std::uintmax_t max_bytes, int backup_count)
    : path_(std::move(path)), max_bytes_(max_bytes), backup_count_(backup_count) {
  open();
}

RotatingLogFile::~RotatingLogFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void RotatingLogFile::open() {
  file_ = std::fopen(path_.c_str(), "ab");
  if (file_ == nullptr) throw spdlog::spdlog_ex("cannot open the diagnostics log", errno);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  // Append mode keeps the lines of an earlier run, so the count starts at the existing length; a
  // failed query counts as 0.
  size_ = error ? 0 : size;
}

void RotatingLogFile::rotate() {
  std::fclose(file_);
  file_ = nullptr;
  // A step that fails (a file held open elsewhere) leaves that file where it is; logging goes on.
  std::error_code ignored;
  std::filesystem::remove(numbered(path_, backup_count_), ignored);
  // Runs from the oldest down so that each target name is free: with backup_count_ 3, .2 moves to
  // .3 before .1 moves to .2.
  for (int number = backup_count_ - 1; number >= 1; --number) {
    if (std::filesystem::exists(numbered(path_, number), ignored)) {
      std::filesystem::rename(numbered(path_, number), numbered(path_, number + 1), ignored);
    }
  }
  std::filesystem::rename(path_, numbered(path_, 1), ignored);
  open();
}

void RotatingLogFile::sink_it_(const spdlog::details::log_msg& message) {
  spdlog::memory_buf_t line;
  formatter_->format(message, line);
  if (backup_count_ > 0 && max_bytes_ > 0 && size_ > 0 && size_ + line.size() >= max_bytes_) rotate();
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
    throw spdlog::spdlog_ex("cannot write the diagnostics log", errno);
  }
  std::fflush(file_);
  size_ += line.size();
}

void RotatingLogFile::flush_() { std::fflush(file_); }

}  // namespace zorvek
