#pragma once

// The older combined settings of a project in one change: its names, school year, and the
// day and lesson counts, A/B weeks and bell times of the selected profile.

#include "domain/project_aggregate.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// The older combined settings of the selected profile and the project's names.
struct ProjectSettingsUpdate {
  QString institution_name{};
  QString display_name{};
  QString school_year{};
  int teaching_days = 5;    // 1 to 7
  int periods_per_day = 6;  // at least 1
  bool ab_week_enabled = false;
  // (start, end) of the lessons in lesson order, as far as both lists reach.
  std::optional<std::vector<std::pair<QString, QString>>> bell_schedule{};
};

// The changed copy of the project, not yet validated. Days with a weekday above the count are
// switched off and days 1 to the count switched on (or added); lessons beyond the count are
// deleted and missing ones added with the default bell times. A change that would strand a
// placement or a referenced slot, or bad bell times, is refused before the copy is made.
ProjectAggregate combined_settings_candidate(const ProjectAggregate& live, const ProjectSettingsUpdate& settings);

}  // namespace zorvek
