#pragma once

#include "application/timetable/timetable_layout.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The parsed layout of each schedule profile of one project: its grid rows, its lesson slots
// in order and its active days in column order, each read once per profile. A planner asks
// for them with every target it tries, and parsing the clock texts again each time cost more
// than the judgement itself. They stay while the project's bell periods and teaching days
// are the very collections they were read from; holding those keeps their storage alive, so
// an edited or replaced collection is never taken for them. One thread at a time.
class ProfileShapes {
 public:
  struct Shape {
    std::optional<std::vector<TimetableRow>> rows{};            // as profile_timetable_rows gives them
    std::optional<std::vector<BellPeriod>> lesson_periods{};   // as ordered_profile_periods(…, true)
    std::vector<TeachingDay> days{};                            // as profile_active_days gives them
  };

  const Shape& of(const ProjectAggregate& project, const QString& profile_id) const;

 private:
  mutable OrderedMap<QString, BellPeriod> bell_periods_{};
  mutable OrderedMap<QString, TeachingDay> teaching_days_{};
  mutable QHash<QString, Shape> shapes_{};
};

}  // namespace zorvek
