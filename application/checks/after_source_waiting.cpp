/*
 * Measures how many lesson slots a group would wait between the end of its source classes and a
 * target cell. latest_class_lesson_end finds when one source class ends its last placed lesson on
 * the target's weekday; after_source_waiting_slots takes the latest of these ends, looks up the
 * first lesson start not before it, adds the buffer and compares the sum with the target row.
 */
#include "application/checks/after_source_waiting.h"

#include "application/checks/timetable_principles_indexes.h"

#include <QVarLengthArray>

#include <algorithm>

namespace zorvek::principles {

namespace {

using Indexes = PrincipleIndexes;

// The end of the latest class lesson of one source class on the weekday, or null when the
// class has none there.
std::optional<QString> latest_class_lesson_end(const Indexes& indexes, const PrincipleCard& card, int source_class,
                                               int weekday) {
  std::optional<QString> latest;
  if (source_class >= static_cast<int>(indexes.class_lessons.size())) return latest;
  for (const int number : indexes.class_lessons[static_cast<std::size_t>(source_class)]) {
    const PrincipleCard& lesson = indexes.cards[static_cast<std::size_t>(number)];
    // The weeks are bit sets: a lesson held only in weeks without the card says nothing about its
    // wait.
    if (!(lesson.weeks & card.weeks)) continue;
    const Placement* placement = indexes.project.placements.find(lesson.id);
    if (!placement) continue;
    const TeachingDay* day = indexes.project.teaching_days.find(placement->teaching_day_id);
    const PrincipleProfile* own = indexes.profile_of(lesson);
    if (!day || day->weekday_key != weekday || !own) continue;
    const auto start = own->span_position_of_period.find(placement->bell_period_id);
    const int duration = lesson.record->duration_units;
    if (start == own->span_position_of_period.end() || duration < 1 ||
        start->second + duration > static_cast<int>(own->span_slots.size())) {
      continue;
    }
    // A lesson starting at position 1 with 2 units ends with the slot at position 2.
    const QString& end = own->span_slots[static_cast<std::size_t>(start->second + duration - 1)].end_time;
    // Times are compared as text, which follows the clock only while all have the same width, such
    // as "09:45".
    if (!latest || *latest < end) latest = end;
  }
  return latest;
}

}  // namespace

int after_source_waiting_slots(const PrincipleIndexes& indexes, const QString& card_id, GridCell target,
                               const std::optional<QString>& profile_id) {
  const PrincipleCard* card = indexes.card(card_id);
  if (!card || !card->has_group || card->after_source_buffer < 0) return 0;
  const PrincipleProfile* profile = profile_id ? indexes.profile(*profile_id) : indexes.profile_of(*card);
  if (!profile || target.column < 0 || target.column >= static_cast<int>(profile->day_ids.size()) || target.row < 0 ||
      target.row >= static_cast<int>(profile->rows.size())) {
    return 0;
  }
  const PrincipleRow& row = profile->rows[static_cast<std::size_t>(target.row)];
  if (!row.lesson || card->source_classes.empty()) return 0;
  const int weekday = profile->day_weekdays[static_cast<std::size_t>(target.column)];

  std::optional<QString> reference_end;
  for (const int source_class : card->source_classes) {
    const std::optional<QString> end = latest_class_lesson_end(indexes, *card, source_class, weekday);
    // One source class without a lesson that day makes the whole measure void.
    if (!end) return 0;
    if (!reference_end || *reference_end < *end) reference_end = end;
  }
  const std::vector<QString>& starts = profile->lesson_start_times;
  const auto first_permitted = std::find_if(starts.begin(), starts.end(),
                                            [&reference_end](const QString& start) { return !(start < *reference_end); });
  // With starts 08:00, 08:55, 09:50, 10:45 and 11:40, an end of 09:40 gives index 2 and a buffer
  // of 1 makes 3, so lesson_order 4 waits one slot. If no start is late enough, the index is the
  // number of starts.
  const int required = static_cast<int>(first_permitted - starts.begin()) + card->after_source_buffer;
  return std::max(0, row.lesson_order - required);
}

}  // namespace zorvek::principles
