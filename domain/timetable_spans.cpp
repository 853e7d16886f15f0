/*
 * Converts clock texts to minutes of the day and uses them to put a profile's bell periods in time
 * order. clock_minute reports unreadable text as nullopt, ordered_profile_periods passes that on
 * for the whole profile, and occupied_lesson_periods turns it into an empty list.
 */
#include "domain/timetable_spans.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {
namespace {

std::optional<int> whole_number(QStringView text) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

}  // namespace

std::optional<int> clock_minute(const QString& clock_text) {
  const qsizetype colon = clock_text.indexOf(u':');
  if (colon < 0) return std::nullopt;
  const QStringView text(clock_text);
  const std::optional<int> hours = whole_number(text.left(colon));
  const std::optional<int> minutes = whole_number(text.mid(colon + 1));
  if (!hours || !minutes) return std::nullopt;
  // "07:45" gives 7 * 60 + 45 = 465. "07:45:00" is unreadable, because everything after the first
  // colon, "45:00", has to be one number.
  return *hours * 60 + *minutes;
}

std::optional<std::vector<BellPeriod>> ordered_profile_periods(const ProjectAggregate& project,
                                                               const QString& profile_id,
                                                               bool lessons_only) {
  struct Keyed {
    int start;
    int end;
    const BellPeriod* period;
  };
  std::vector<Keyed> keyed;
  for (const auto& [id, period] : project.bell_periods) {
    // Filtering comes before parsing, so an unreadable time in another profile, an inactive period
    // or a skipped slot type does no harm.
    if (period.schedule_profile_id != profile_id || !period.active) continue;
    if (lessons_only && period.slot_type != u"lesson") continue;
    const std::optional<int> start = clock_minute(period.start_time);
    const std::optional<int> end = clock_minute(period.end_time);
    // One unreadable time voids the whole result, so callers never get an order with a period
    // silently left out.
    if (!start || !end) return std::nullopt;
    keyed.push_back({*start, *end, &period});
  }
  // std::sort is not stable, so the comparison ends with the id: periods that tie on start,
  // sort_order and end still come out in the same order every time.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.period->sort_order != b.period->sort_order) return a.period->sort_order < b.period->sort_order;
    if (a.end != b.end) return a.end < b.end;
    return code_point_less(a.period->id, b.period->id);
  });
  std::vector<BellPeriod> ordered;
  ordered.reserve(keyed.size());
  // The sort moved only keys and pointers into the project; the records are copied here, so the
  // result does not depend on the project's lifetime.
  for (const Keyed& entry : keyed) ordered.push_back(*entry.period);
  return ordered;
}

std::vector<BellPeriod> occupied_lesson_periods(const ProjectAggregate& project,
                                                const QString& profile_id,
                                                const QString& start_period_id, int duration) {
  const std::optional<std::vector<BellPeriod>> lessons = ordered_profile_periods(project, profile_id, true);
  if (!lessons) return {};
  // The lessons are passed on already filtered and in time order, so breaks and other slot types
  // are not in the list from which the span is taken.
  return occupied_from_ordered_lessons(*lessons, start_period_id, duration);
}

}  // namespace zorvek
