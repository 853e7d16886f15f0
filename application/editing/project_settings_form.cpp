/*
 * Reads the selected schedule profile into the values and limits of the settings form. It first
 * gathers and sorts the lesson periods, then counts the active days, then goes through the
 * placements on the profile's days to find how far the week and the day are already filled. The
 * limits come last, as they depend on both the sorted periods and the placements.
 */
#include "application/editing/project_settings_form.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace zorvek {

ProjectSettingsForm project_settings_form(const ProjectAggregate& project) {
  const QString profile_id = project.selected_schedule_profile_id;
  ProjectSettingsForm form{.institution_name = project.metadata.institution_name,
                           .display_name = project.metadata.display_name,
                           .school_year = project.metadata.school_year,
                           .ab_week = project.metadata.ab_week_enabled};

  for (const auto& [id, period] : project.bell_periods) {
    if (period.schedule_profile_id == profile_id && period.slot_type == u"lesson") form.lesson_periods.push_back(period);
  }
  std::sort(form.lesson_periods.begin(), form.lesson_periods.end(), [](const BellPeriod& a, const BellPeriod& b) {
    const auto key = [](const BellPeriod& period) {
      // False sorts before true, so periods with an index come first; those without one follow by
      // sort_order.
      return std::make_tuple(!period.period_index.has_value(), period.period_index.value_or(period.sort_order),
                             period.sort_order, period.start_time, period.id);
    };
    return key(a) < key(b);
  });

  QSet<QString> profile_days;
  int active_days = 0;
  for (const auto& [id, day] : project.teaching_days) {
    if (day.schedule_profile_id != profile_id) continue;
    // Inactive days are kept as well, so a placement on an inactive Saturday still raises the
    // minimum to 6.
    profile_days.insert(id);
    if (!day.active) continue;
    ++active_days;
    if (day.weekday_key > 5) form.weekend_teaching = true;
  }
  QSet<QString> placed_periods;
  bool profile_has_placements = false;
  for (const auto& [card_id, placement] : project.placements) {
    if (!profile_days.contains(placement.teaching_day_id)) continue;
    profile_has_placements = true;
    placed_periods.insert(placement.bell_period_id);
    if (const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id)) {
      form.teaching_days_minimum = std::max(form.teaching_days_minimum, day->weekday_key);
    }
  }
  // Keeps the lower bound of the clamp below from passing its upper bound of 7. Three active days
  // with a placement on Friday give 5.
  form.teaching_days_minimum = std::min(form.teaching_days_minimum, 7);
  form.teaching_days = std::clamp(active_days, form.teaching_days_minimum, 7);

  int last_placed_position = 0;
  for (std::size_t index = 0; index < form.lesson_periods.size(); ++index) {
    const BellPeriod& period = form.lesson_periods[index];
    // Positions start at 1 and rise, so the last match is the highest.
    if (placed_periods.contains(period.id)) last_placed_position = static_cast<int>(index) + 1;
    // An empty optional does not equal 0, so a period without a number or index does not count.
    if (period.lesson_number == 0 || period.period_index == 0) form.zero_period = true;
  }
  const int lesson_count = static_cast<int>(form.lesson_periods.size());
  form.periods_minimum = std::max(3, last_placed_position);
  form.periods_maximum = std::max(9, lesson_count);
  // The last placed position cannot exceed the lesson count, so the minimum stays within the
  // maximum. Eleven periods with the fourth placed last give the range 4 to 11 and the value 11.
  form.periods_per_day = std::clamp(lesson_count, form.periods_minimum, form.periods_maximum);
  form.ab_week_locked = form.ab_week && profile_has_placements;
  return form;
}

}  // namespace zorvek
