/*
 * Builds each log line as one string, redacts it and hands it to spdlog as UTF-8. Redaction comes
 * after the parts are joined, so the logger name is covered as well as the message. The formatter
 * holds no state.
 */
#include "local_logging/redacting_formatter.h"

#include "local_logging/redaction.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zorvek {

namespace {

// Trace shares "DEBUG"; critical and whatever else is left fall to the default.
const char* level_name(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
      return "DEBUG";
    case spdlog::level::info:
      return "INFO";
    case spdlog::level::warn:
      return "WARNING";
    case spdlog::level::err:
      return "ERROR";
    default:
      return "CRITICAL";
  }
}

QString local_time_stamp(spdlog::log_clock::time_point time) {
  const auto since_epoch = time.time_since_epoch();
  const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  // The remainder keeps the part below one second: 1,700,000,000,123 ms gives 123, printed as
  // ",123".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000;
  std::tm local{};
  // Fills the caller's own struct, whereas localtime shares one buffer between threads.
  localtime_r(&seconds, &local);
  char text[96];
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as "2025-01".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d,%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
  return QString::fromLatin1(text);
}

}  // namespace

void RedactingFormatter::format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& destination) {
  const QString line = local_time_stamp(message.time) + QLatin1Char(' ') + QLatin1String(level_name(message.level)) +
                       QLatin1Char(' ') +
                       QString::fromUtf8(message.logger_name.data(), static_cast<qsizetype>(message.logger_name.size())) +
                       QLatin1Char(' ') +
                       QString::fromUtf8(message.payload.data(), static_cast<qsizetype>(message.payload.size()));
  // Converted before measuring: an accented letter is one QChar but two bytes in UTF-8.
  const QByteArray bytes = redact_diagnostic_text(line).toUtf8();
  destination.append(bytes.constData(), bytes.constData() + bytes.size());
  destination.push_back('\n');
}

// With no state to copy, a new object equals this one.
std::unique_ptr<spdlog::formatter> RedactingFormatter::clone() const { return std::make_unique<RedactingFormatter>(); }

}  // namespace zorvek
