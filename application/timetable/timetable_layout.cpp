/*
 * Turns the ordered bell periods of a profile into the rows of a timetable grid and answers
 * questions about them. The row list is built in one place, and both lookups between row and
 * period rebuild it on each call, so the two directions share one numbering. The test for an
 * immediately following lesson leaves rows aside and works on the clock minutes of the ordered
 * periods.
 */
#include "application/timetable/timetable_layout.h"

#include "domain/timetable_spans.h"

namespace zorvek {
namespace {

// The minute of a clock text that the ordering of its profile has already read.
int ordered_minute(const QString& clock_text) { return clock_minute(clock_text).value(); }

}  // namespace

std::optional<std::vector<TimetableRow>> profile_timetable_rows(const ProjectAggregate& project,
                                                                const QString& profile_id) {
  const std::optional<std::vector<BellPeriod>> periods = ordered_profile_periods(project, profile_id);
  if (!periods) return std::nullopt;
  std::vector<TimetableRow> rows;
  // Points into the periods list, which outlives the loop. It moves on with every period, so a
  // lunch slot between two lessons keeps them from being neighbours and no break row is inserted.
  const BellPeriod* previous = nullptr;
  for (const BellPeriod& period : *periods) {
    // One break row marks a gap in the stored rows of two consecutive lessons, however wide.
    if (previous != nullptr && previous->slot_type == u"lesson" && period.slot_type == u"lesson" &&
        previous->timetable_row && period.timetable_row &&
        *period.timetable_row > *previous->timetable_row + 1) {
      // Lessons stored in rows 2 and 5 get one inserted row here, those in rows 2 and 3 none. The
      // list size before the push is the new index, so an index equals the position in the list.
      rows.push_back({.index = static_cast<int>(rows.size()),
                      .slot_type = QStringLiteral("break"),
                      .label = QStringLiteral("Szünet"),
                      .start_time = previous->end_time,
                      .end_time = period.start_time,
                      .synthetic = true});
    }
    rows.push_back({.index = static_cast<int>(rows.size()),
                    .period_id = period.id,
                    .slot_type = period.slot_type,
                    .label = period.label,
                    .start_time = period.start_time,
                    .end_time = period.end_time,
                    .lesson_number = period.lesson_number});
    previous = &period;
  }
  return rows;
}

std::optional<int> timetable_row_for_period(const ProjectAggregate& project,
                                            const QString& profile_id,
                                            const QString& period_id) {
  const std::optional<std::vector<TimetableRow>> rows = profile_timetable_rows(project, profile_id);
  if (!rows) return std::nullopt;
  for (const TimetableRow& row : *rows) {
    // An inserted row has a null period_id, which equals no text, so it cannot match.
    if (row.period_id == period_id) return row.index;
  }
  return std::nullopt;
}

std::optional<BellPeriod> timetable_period_for_row(const ProjectAggregate& project,
                                                   const QString& profile_id, int row_index) {
  const std::optional<std::vector<TimetableRow>> rows = profile_timetable_rows(project, profile_id);
  if (!rows || row_index < 0 || row_index >= static_cast<int>(rows->size())) return std::nullopt;
  const TimetableRow& row = (*rows)[static_cast<std::size_t>(row_index)];
  if (!row.accepts_lessons()) return std::nullopt;
  // accepts_lessons has found period_id set, so it can be dereferenced here.
  const BellPeriod* period = project.bell_periods.find(*row.period_id);
  return period ? std::optional<BellPeriod>(*period) : std::nullopt;
}

bool lesson_start_immediately_follows(const ProjectAggregate& project, const ImmediateFollow& query) {
  const std::optional<int> first_end = clock_minute(query.first_end_time);
  const std::optional<int> second_start = clock_minute(query.follower_start_time);
  if (!first_end || !second_start || *second_start < *first_end) return false;

  const std::optional<std::vector<BellPeriod>> periods =
      ordered_profile_periods(project, query.follower_profile_id);
  if (!periods) return false;
  const BellPeriod* next_lesson = nullptr;
  for (const BellPeriod& period : *periods) {
    // The first hit counts as the next lesson, which relies on the periods coming in time order.
    // With a first end of 08:45 and lessons at 08:55 and 09:50, only a follower at 08:55 passes.
    if (period.slot_type == u"lesson" && ordered_minute(period.start_time) >= *first_end) {
      next_lesson = &period;
      break;
    }
  }
  if (next_lesson == nullptr || ordered_minute(next_lesson->start_time) != *second_start) return false;
  if (!query.allowed_break_ids) return true;

  for (const BellPeriod& period : *periods) {
    if (period.slot_type == u"lesson") continue;
    // Only a slot lying wholly within the gap is checked against the allowed ids.
    const bool between = ordered_minute(period.start_time) >= *first_end &&
                         ordered_minute(period.end_time) <= *second_start;
    if (between && !query.allowed_break_ids->contains(period.id)) return false;
  }
  return true;
}

}  // namespace zorvek
