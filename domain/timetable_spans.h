#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The minute of the day of a clock text "H:MM" or "HH:MM" (hours times 60 plus minutes, a
// leading zero or not), or null for text without ":" or with parts that are not whole numbers.
std::optional<int> clock_minute(const QString& clock_text);

// The profile's active bell periods in chronological order (start minute, sort order, end
// minute, id); with lessons_only, only the lesson slots. Null when a start or end of one of
// those periods cannot be read: such a profile has no order its slots could be trusted in.
std::optional<std::vector<BellPeriod>> ordered_profile_periods(const ProjectAggregate& project,
                                                               const QString& profile_id,
                                                               bool lessons_only = false);

// The slots that a card of `duration` lesson slots occupies when it starts at `start_id`,
// taken from an ordered sequence of lesson slots (any record with a text `id`). A span is
// never cut short: too few slots left, an unknown start or a duration below 1 give none.
// Breaks are not among the slots, so they never interrupt a span.
template <class Slot>
std::vector<Slot> occupied_from_ordered_lessons(const std::vector<Slot>& ordered_lessons,
                                                const QString& start_id, int duration) {
  if (duration < 1) return {};
  std::size_t start = 0;
  while (start < ordered_lessons.size() && ordered_lessons[start].id != start_id) ++start;
  if (start == ordered_lessons.size()) return {};
  if (ordered_lessons.size() - start < static_cast<std::size_t>(duration)) return {};
  return std::vector<Slot>(ordered_lessons.begin() + static_cast<std::ptrdiff_t>(start),
                           ordered_lessons.begin() + static_cast<std::ptrdiff_t>(start) + duration);
}

// The lesson slots of the profile that a card starting at `start_period_id` occupies, in
// order; empty when the span does not fit or the profile's lesson times cannot be read.
std::vector<BellPeriod> occupied_lesson_periods(const ProjectAggregate& project,
                                                const QString& profile_id,
                                                const QString& start_period_id, int duration);

}  // namespace zorvek
