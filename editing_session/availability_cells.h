#pragma once

#include "application/editing/entity_constraint_planner.h"
#include "data/project_factory.h"
#include "domain/records/calendar.h"
#include "domain/weekday_names.h"

#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace zorvek {

// One cell of an availability grid: (weekday key 1 to 7, bell period id). A key does not
// depend on row or column positions, so a key set outlives a rebuilt grid.
using AvailabilityKey = std::pair<int, QString>;
using AvailabilityKeySet = std::set<AvailabilityKey>;

// The day's own name, else its weekday name, else empty.
QString availability_day_header(const TeachingDay& day);
// The day's own name, else its weekday name, else "{weekday}. nap".
QString availability_day_name(const TeachingDay& day);

// Adds the key of every lesson slot whose time overlaps start..end on the weekday (rule start
// before slot end and slot start before rule end, compared as five-character clock texts).
// A slot that only touches the interval at one end is not marked.
void mark_overlapping_cells(const std::vector<BellPeriod>& lessons, int weekday, const QString& start_time,
                            const QString& end_time, AvailabilityKeySet& cells);

// The blocked times of one profile: for each active day in weekday order, the blocked lesson
// slots cut into runs of slots adjacent in the profile's ordered lesson list (breaks are not
// in that list and so never cut a run); a run spans its first slot's start to its last slot's
// end and is labelled "{day}, {first}" or "{day}, {first}–{last}". Keys of other weekdays or
// unknown slots are left out.
std::vector<UnavailableInterval> blocked_time_runs(const std::vector<TeachingDay>& days,
                                                   const std::vector<BellPeriod>& lessons,
                                                   const AvailabilityKeySet& blocked);

}  // namespace zorvek
