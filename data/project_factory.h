#pragma once

#include "domain/project_aggregate.h"
#include "domain/weekday_names.h"

#include <QString>

#include <array>
#include <optional>

namespace zorvek {

// One default lesson slot of a new project's day.
struct DefaultPeriod {
  int lesson_number;
  int timetable_row;
  const char* label;
  const char* start_time;
  const char* end_time;
};

// The six default lesson slots. Row 3 stays free for the break from 10:35 to 10:50: the
// timetable layout shows an inserted break row there, so no break slot is stored.
inline constexpr std::array<DefaultPeriod, 6> PERIODS = {{{1, 0, "1.", "08:00", "08:45"},
                                                         {2, 1, "2.", "08:55", "09:40"},
                                                         {3, 2, "3.", "09:50", "10:35"},
                                                         {4, 4, "4.", "10:50", "11:35"},
                                                         {5, 5, "5.", "11:45", "12:30"},
                                                         {6, 6, "6.", "12:40", "13:25"}}};


struct BlankProjectOptions {
  int teaching_day_count = 5;  // at most 7
  int periods_per_day = 6;     // more than six gives six
  std::optional<QString> project_id{};  // default: a new id
  std::optional<QString> timestamp{};   // default: now
};

// The project every new project starts from: one institution, site, schedule profile,
// education branch and whole-year teaching period, the teaching days and default lesson
// slots. Ids of the records follow from the project id. The texts are used unchanged
// (callers clean them first); the result is not validated. Raises ValidationError for a
// malformed school year or more than seven days ("Legfeljebb hét tanítási nap lehet.").
ProjectAggregate blank_project(const QString& institution_name, const QString& display_name,
                               const QString& school_year, const BlankProjectOptions& options = {});

}  // namespace zorvek
