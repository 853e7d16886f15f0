/*
 * Turns ids and grid positions into the texts the planning results show, looking each one up at
 * the time of the call. An id that no longer resolves gives a fixed "unknown" text instead of an
 * error, so a result can still be listed after the project has changed.
 */
#include "ui/planning/planning_result_texts.h"

#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_layout.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"

namespace zorvek {

namespace {

// Brings its own leading space, so callers append it directly to a label: "8:00" and "8:45" give "
// (8:00–8:45)", and a missing end gives nothing at all.
QString clock_interval(const QString& start, const QString& end) {
  if (start.isEmpty() || end.isEmpty()) return {};
  return QStringLiteral(" (%1–%2)").arg(start, end);
}

}  // namespace

QString PlanningResultTexts::card_label(const QString& card_id) const {
  const LessonDisplay* display = grid_.lessons().find(card_id);
  return display ? QStringLiteral("%1 · %2").arg(display->subject, display->group)
                 : QStringLiteral("Ismeretlen órakártya");
}

QString PlanningResultTexts::profile_name(const QString& profile_id) const {
  const ScheduleProfile* profile = commands_.project().schedule_profiles.find(profile_id);
  return profile && !profile->name.isEmpty() ? profile->name : QStringLiteral("Ismeretlen órarendi profil");
}

// Day and period fall back separately, so one missing record does not hide the other. A period
// without a label still shows its times.
QString PlanningResultTexts::placement_text(const std::optional<Placement>& placement) const {
  if (!placement) return QStringLiteral("Elhelyezetlen");
  const ProjectAggregate& project = commands_.project();
  const TeachingDay* day = project.teaching_days.find(placement->teaching_day_id);
  const BellPeriod* period = project.bell_periods.find(placement->bell_period_id);
  const QString day_name = day && !day->name.isEmpty() ? day->name : QStringLiteral("Ismeretlen tanítási nap");
  const QString period_label =
      period && !period->label.isEmpty() ? period->label : QStringLiteral("Ismeretlen tanítási óra");
  return QStringLiteral("%1 · %2%3")
      .arg(day_name, period_label, period ? clock_interval(period->start_time, period->end_time) : QString());
}

QString PlanningResultTexts::target_text(const std::optional<GridCell>& target, const QString& profile_id) const {
  if (!target) return QStringLiteral("—");
  // The planner's own grid of the profile, so a target reads as the cell it was computed for.
  const ProfileGrid grid(commands_.project(), profile_id);
  // Rows and columns count from zero: with five columns, 4 is the last valid one and 5 reads as an
  // unknown time. The check must precede the indexing below, where a negative value cast to size_t
  // would become a huge index.
  if (target->row < 0 || target->row >= grid.row_count() || target->column < 0 ||
      target->column >= grid.column_count()) {
    return QStringLiteral("Ismeretlen időpont");
  }
  const TimetableRow& row = grid.rows()[static_cast<size_t>(target->row)];
  const TeachingDay* day = grid.days()[static_cast<size_t>(target->column)];
  return QStringLiteral("%1 · %2%3").arg(day->name, row.label, clock_interval(row.start_time, row.end_time));
}

}  // namespace zorvek
