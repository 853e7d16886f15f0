/*
 * Fills a per-profile cache on demand. The returned reference holds only until the next call,
 * which may clear or grow the hash.
 */
#include "application/timetable/profile_shapes.h"

#include "application/timetable/profile_days.h"
#include "domain/timetable_spans.h"

namespace zorvek {

const ProfileShapes::Shape& ProfileShapes::of(const ProjectAggregate& project, const QString& profile_id) const {
  // A change in either collection drops every profile, because a shape draws on both.
  if (!bell_periods_.shares_storage_with(project.bell_periods) ||
      !teaching_days_.shares_storage_with(project.teaching_days)) {
    shapes_.clear();
    bell_periods_ = project.bell_periods;
    teaching_days_ = project.teaching_days;
  }
  auto found = shapes_.find(profile_id);
  if (found == shapes_.end()) {
    Shape shape{.rows = profile_timetable_rows(project, profile_id),
                .lesson_periods = ordered_profile_periods(project, profile_id, true)};
    // Days are copied, so a cached shape holds no pointers into the project.
    for (const TeachingDay* day : profile_active_days(project, profile_id)) shape.days.push_back(*day);
    found = shapes_.insert(profile_id, std::move(shape));
  }
  return found.value();
}

}  // namespace zorvek
