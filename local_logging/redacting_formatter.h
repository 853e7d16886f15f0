#pragma once

#include <spdlog/formatter.h>

#include <memory>

namespace zorvek {

// The line of the diagnostics log: local time "YYYY-MM-DD HH:MM:SS,mmm", the level name
// (DEBUG, INFO, WARNING, ERROR, CRITICAL), the logger name and the message, separated by
// single blanks, then an end-of-line. The whole line, continuation lines included, passes
// through redact_diagnostic_text before it is written.
class RedactingFormatter final : public spdlog::formatter {
 public:
  void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& destination) override;
  std::unique_ptr<spdlog::formatter> clone() const override;
};

}  // namespace zorvek
