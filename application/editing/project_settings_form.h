#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <vector>

namespace zorvek {

// What the basic-settings dialog shows and allows for the selected schedule profile, read
// once from the project: the limits keep every placed lesson inside the week and the day
// that the dialog would save.
struct ProjectSettingsForm {
  QString institution_name{};
  QString display_name{};
  QString school_year{};
  int teaching_days = 5;          // the active days, pulled into [teaching_days_minimum, 7]
  int teaching_days_minimum = 1;  // the highest weekday that holds a placement, 1 without
  int periods_per_day = 3;        // the lesson periods, pulled into the range below
  int periods_minimum = 3;        // 3, or the last placed lesson's position when higher
  int periods_maximum = 9;        // 9, or the number of lesson periods when higher
  bool zero_period = false;       // a lesson numbered or indexed 0
  bool ab_week = false;
  bool ab_week_locked = false;    // on while the profile holds placements: it cannot go off
  bool weekend_teaching = false;  // an active day after Friday
  // The profile's lesson periods, active or not, in the order of the bell table.
  std::vector<BellPeriod> lesson_periods{};
};

ProjectSettingsForm project_settings_form(const ProjectAggregate& project);

}  // namespace zorvek
