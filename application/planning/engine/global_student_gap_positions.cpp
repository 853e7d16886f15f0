/*
 * Turns each readable mandatory teacher_unavailable_time rule that targets classes into grid
 * positions, collected by profile, class and weekday. The rule's clock interval is laid over the
 * lesson rows of each profile it covers, so the same rule can give different positions in
 * different profiles.
 */
#include "application/planning/engine/global_student_gap_positions.h"

#include "application/checks/clock_minutes.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/rule_config.h"
#include "application/timetable/profile_grid.h"
#include "domain/text_rules.h"

#include <QJsonValue>

#include <algorithm>

namespace zorvek {

StudentGapPositions mandatory_student_gap_positions(const ProjectAggregate& project) {
  QStringList all_profiles;
  for (const auto& [id, profile] : project.schedule_profiles) all_profiles.push_back(id);
  std::sort(all_profiles.begin(), all_profiles.end(), code_point_less);
  StudentGapPositions positions;
  for (const TimetableRule& rule : effective_planning_rules(project)) {
    if (rule.rule_type != u"teacher_unavailable_time" || rule.requirement_level != u"mandatory") continue;
    if (rule.targets.classes.isEmpty()) continue;
    const std::optional<int> start = clock_minutes(rule.config.value(u"start_time").toString());
    const std::optional<int> end = clock_minutes(rule.config.value(u"end_time").toString());
    const std::optional<int> weekday = json_integer(rule.config.value(u"weekday"));
    if (!start || !end || !weekday) continue;
    // A rule that names no profile applies to all of them; a named one that the project lacks is
    // skipped below.
    const QStringList profiles = rule.targets.schedule_profiles.isEmpty() ? all_profiles : rule.targets.schedule_profiles;
    for (const QString& profile_id : profiles) {
      if (!project.schedule_profiles.contains(profile_id)) continue;
      const ProfileGrid grid(project, profile_id);
      for (int row : grid.lesson_rows()) {
        const TimetableRow& timetable_row = grid.rows()[static_cast<std::size_t>(row)];
        const std::optional<int> row_start = clock_minutes(timetable_row.start_time);
        const std::optional<int> row_end = clock_minutes(timetable_row.end_time);
        // Both intervals are half-open: a row from 8:00 to 8:45 is hit by a rule from 8:30 to
        // 9:00, but not by one that starts at 8:45, since touching ends do not overlap.
        if (!row_start || !row_end || !(*row_start < *end && *start < *row_end)) continue;
        const int position = *grid.position_of_row(row);
        for (const QString& class_id : rule.targets.classes) positions[{profile_id, class_id, *weekday}].insert(position);
      }
    }
  }
  return positions;
}

}  // namespace zorvek
