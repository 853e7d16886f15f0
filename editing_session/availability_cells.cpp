/*
 * Turns weekly availability between clock intervals and grid cells. One direction marks the lesson
 * slots an interval overlaps; the other merges marked cells back into labelled intervals, one
 * weekday at a time. Both share the (weekday, slot id) key, so neither depends on grid positions.
 */
#include "editing_session/availability_cells.h"

namespace zorvek {

QString availability_day_header(const TeachingDay& day) {
  return day.name.isEmpty() ? weekday_name(day.weekday_key) : day.name;
}

QString availability_day_name(const TeachingDay& day) {
  const QString header = availability_day_header(day);
  return header.isEmpty() ? QStringLiteral("%1. nap").arg(day.weekday_key) : header;
}

void mark_overlapping_cells(const std::vector<BellPeriod>& lessons, int weekday, const QString& start_time,
                            const QString& end_time, AvailabilityKeySet& cells) {
  for (const BellPeriod& slot : lessons) {
    // Both comparisons are strict: with a slot from 08:00 to 08:45, a rule starting at 08:45
    // leaves it unmarked, while one starting at 08:44 marks it.
    if (start_time < slot.end_time && slot.start_time < end_time) cells.insert({weekday, slot.id});
  }
}

std::vector<UnavailableInterval> blocked_time_runs(const std::vector<TeachingDay>& days,
                                                   const std::vector<BellPeriod>& lessons,
                                                   const AvailabilityKeySet& blocked) {
  // The map gives weekday order whatever the input order; emplace keeps the first day if a weekday
  // key repeats.
  std::map<int, const TeachingDay*> by_weekday;
  for (const TeachingDay& day : days) by_weekday.emplace(day.weekday_key, &day);
  std::vector<UnavailableInterval> runs;
  for (const auto& [weekday, day] : by_weekday) {
    const QString day_name = availability_day_name(*day);
    std::size_t first = 0;
    std::size_t last = 0;
    bool open = false;
    const auto close_run = [&] {
      if (!open) return;
      QString label = day_name + QStringLiteral(", ") + lessons[first].label;
      if (last > first) label += QChar(0x2013) + lessons[last].label;
      runs.push_back({.weekday = weekday, .start_time = lessons[first].start_time,
                      .end_time = lessons[last].end_time, .label = label});
      open = false;
    };
    for (std::size_t position = 0; position < lessons.size(); ++position) {
      if (!blocked.contains({weekday, lessons[position].id})) continue;
      // Blocked positions 0, 1 and 3 give two runs, 0 to 1 and 3 alone.
      if (open && position == last + 1) {
        last = position;
        continue;
      }
      close_run();
      first = last = position;
      open = true;
    }
    // A run reaching the final slot has no later blocked slot to close it.
    close_run();
  }
  return runs;
}

}  // namespace zorvek
