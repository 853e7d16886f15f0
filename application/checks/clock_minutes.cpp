/*
 * Parses clock texts into minutes of the day through one process-wide memo, created on first use;
 * clock_minute is the parser that the memo is given.
 */
#include "application/checks/clock_minutes.h"

#include "application/checks/recent_text_memo.h"
#include "domain/timetable_spans.h"

namespace zorvek {
namespace {

RecentTextMemo<std::optional<int>>& memo() {
  static RecentTextMemo<std::optional<int>> shared(CLOCK_MINUTES_MEMO_SIZE);
  return shared;
}

}  // namespace

std::optional<int> clock_minutes(const QString& clock_text) {
  return memo().get(clock_text, [](const QString& text) { return clock_minute(text); });
}

std::size_t clock_minutes_memo_size() { return memo().size(); }

}  // namespace zorvek
