#pragma once

#include <spdlog/logger.h>

#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace zorvek {

inline constexpr const char* ROOT_LOGGER_NAME = "zorvek_v2";
inline constexpr const char* LOG_FILE_NAME = "zorvek_v2.log";
inline constexpr std::uintmax_t LOG_MAX_BYTES = 2'097'152;
inline constexpr int LOG_BACKUP_COUNT = 4;

// Sets up the diagnostics log "zorvek_v2.log" in log_folder(base): level INFO, rotated by
// size, every line redacted. Replaces the file writer of an earlier call, so calling it again
// never doubles lines. Qt's own messages (qInfo, qWarning, qCritical) go to the same file,
// under "zorvek_v2" or "zorvek_v2.<category>". Returns the file's path, or nothing when the
// file cannot be set up; then records are discarded, and the program starts anyway.
std::optional<QString> configure_local_logging(const std::optional<QString>& base = std::nullopt,
                                               std::uintmax_t max_bytes = LOG_MAX_BYTES,
                                               int backup_count = LOG_BACKUP_COUNT);

// The logger of a unit: "zorvek_v2" itself, or a dotted name below it such as
// "zorvek_v2.application.project_service". Every such logger writes through the writers of
// "zorvek_v2", at its level. A failure to write a record never reaches the caller.
std::shared_ptr<spdlog::logger> unit_logger(const QString& name = QString::fromLatin1(ROOT_LOGGER_NAME));

// Writes a record under a library's category (local_logging/library_log.h) that carries a
// failure: the message, then on the following lines the failure's kind and text and those of
// every cause it wraps. The whole record is redacted when it is written.
void log_failure(const QLoggingCategory& category, QtMsgType level, const QString& message,
                 std::exception_ptr failure);

}  // namespace zorvek
