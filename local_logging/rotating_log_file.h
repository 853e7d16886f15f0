#pragma once

#include <spdlog/sinks/base_sink.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace zorvek {

// The diagnostics log file, rotated by size: before a line that would bring a non-empty file
// to `max_bytes` or beyond, "name.3" becomes "name.4" (the old "name.4" goes), down to the
// file itself becoming "name.1", and a new empty file is opened. An empty file is never
// rotated, so one oversized line still gets a file of its own. Every line is flushed, so
// a crash right after it loses nothing.
class RotatingLogFile final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Opens the file for appending; throws spdlog::spdlog_ex when it cannot be opened.
  RotatingLogFile(std::filesystem::path path, std::uintmax_t max_bytes, int backup_count);
  ~RotatingLogFile() override;
  RotatingLogFile(const RotatingLogFile&) = delete;
  RotatingLogFile& operator=(const RotatingLogFile&) = delete;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override;
  void flush_() override;

 private:
  void open();
  void rotate();

  std::filesystem::path path_;
  std::uintmax_t max_bytes_;
  int backup_count_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
};

}  // namespace zorvek
