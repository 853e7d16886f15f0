#include "domain/timetable_spans.h"

#include "domain/text_rules.h"

#include <algorithm>
#include <stdexcept>

namespace zorvek {
namespace {

int whole_number(QStringView text, const QString& clock_text) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (!ok) {
    throw std::invalid_argument(
        QStringLiteral("Érvénytelen időpont: „%1”.").arg(clock_text).toStdString());
  }
  return number;
}

}  // namespace

int clock_minute(const QString& clock_text) {
  const qsizetype colon = clock_text.indexOf(u':');
  if (colon < 0) {
    throw std::invalid_argument(
        QStringLiteral("Érvénytelen időpont: „%1”.").arg(clock_text).toStdString());
  }
  const QStringView text(clock_text);
  return whole_number(text.left(colon), clock_text) * 60 +
         whole_number(text.mid(colon + 1), clock_text);
}

std::vector<BellPeriod> ordered_profile_periods(const ProjectAggregate& project,
                                                const QString& profile_id, bool lessons_only) {
  struct Keyed {
    int start;
    int end;
    const BellPeriod* period;
  };
  std::vector<Keyed> keyed;
  for (const auto& [id, period] : project.bell_periods) {
    if (period.schedule_profile_id != profile_id || !period.active) continue;
    if (lessons_only && period.slot_type != u"lesson") continue;
    keyed.push_back({clock_minute(period.start_time), clock_minute(period.end_time), &period});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.period->sort_order != b.period->sort_order) return a.period->sort_order < b.period->sort_order;
    if (a.end != b.end) return a.end < b.end;
    return code_point_less(a.period->id, b.period->id);
  });
  std::vector<BellPeriod> ordered;
  ordered.reserve(keyed.size());
  for (const Keyed& entry : keyed) ordered.push_back(*entry.period);
  return ordered;
}

std::vector<BellPeriod> occupied_lesson_periods(const ProjectAggregate& project,
                                                const QString& profile_id,
                                                const QString& start_period_id, int duration) {
  return occupied_from_ordered_lessons(ordered_profile_periods(project, profile_id, true),
                                       start_period_id, duration);
}

}  // namespace zorvek
