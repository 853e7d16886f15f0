/*
 * Collects pointers into the project's own teaching days, so the result is usable only while that
 * collection lives unchanged.
 */
#include "application/timetable/profile_days.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

std::vector<const TeachingDay*> profile_active_days(const ProjectAggregate& project, const QString& profile_id) {
  std::vector<const TeachingDay*> days;
  for (const auto& [id, day] : project.teaching_days) {
    if (day.schedule_profile_id == profile_id && day.active) days.push_back(&day);
  }
  // Ids break the last ties; std::sort may swap equal elements, which would renumber columns.
  std::sort(days.begin(), days.end(), [](const TeachingDay* a, const TeachingDay* b) {
    if (a->weekday_key != b->weekday_key) return a->weekday_key < b->weekday_key;
    if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
    return code_point_less(a->id, b->id);
  });
  return days;
}

}  // namespace zorvek
