#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace zorvek {

inline constexpr const char* CRASH_LOG_FILE_NAME = "crash.log";
inline constexpr std::uintmax_t CRASH_LOG_MAX_BYTES = 1'000'000;

// Opens "crash.log" in log_folder(base) for the rest of the run, appends the start line
// "--- ZORVEK Ridevuz {version} indítás YYYY-MM-DD HH:MM:SS ---" and installs the crash dump
// writer on it. Before that, the home folder left in an earlier dump is replaced by
// "%USERPROFILE%", and a file over CRASH_LOG_MAX_BYTES is moved to "crash.log.1". Returns the
// path, or nothing when any step fails; the program then runs without a crash log.
std::optional<QString> enable_crash_log(const std::optional<QString>& base = std::nullopt);

}  // namespace zorvek
