#pragma once

#include <QString>

#include <cstddef>
#include <optional>

namespace zorvek {

// How many clock texts the memo of clock_minutes keeps: a school's timetable uses a few
// dozen distinct times, so this holds them all.
inline constexpr std::size_t CLOCK_MINUTES_MEMO_SIZE = 128;

// The minute of the day of "H:MM" or "HH:MM", or null for an unreadable text. The rule
// evaluation parses the same few clock texts for every fact, so the results of the most
// recently used texts are kept. Safe to call from several threads at once.
std::optional<int> clock_minutes(const QString& clock_text);

// How many texts the memo holds now (at most CLOCK_MINUTES_MEMO_SIZE).
std::size_t clock_minutes_memo_size();

}  // namespace zorvek
