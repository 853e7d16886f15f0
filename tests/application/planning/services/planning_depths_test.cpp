/*
 * Derives mandatory teacher limits from a planted timetable, adds them to the cleared copy of the
 * same school and plans that copy at two depths. The planted placements are only counted, never
 * copied into the project that is planned. Both runs read one snapshot, so the search budget is
 * the only input that differs between them, and the comparison is between card counts rather than
 * between the plans themselves.
 */
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "tools/tight_school/tight_school.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zorvek {
namespace {

// A small tight school whose teachers may teach on no more days, and no more lessons a day,
// than the planted timetable gives them: rules the construction does not see ahead and the
// global model must hold, so the depths differ in what they find, while a complete placement
// still exists.
ProjectAggregate tight_school_with_weekly_days() {
  const tight_school::TightSchool school = tight_school::build_tight_school(
      {.key = QStringLiteral("depths-test"), .seed = 23, .lower_classes = 2, .upper_classes = 3, .card_count = 190});
  // Keyed by weekday and not by teaching day: placements on two teaching days with the same
  // weekday key add up in one count.
  std::map<QString, std::map<int, int>> lessons;  // teacher → weekday → lessons
  for (const auto& [card_id, placement] : school.planted.placements) {
    const LessonCard& card = school.planted.lesson_cards.at(card_id);
    const int weekday = school.planted.teaching_days.at(placement.teaching_day_id).weekday_key;
    // A card counts in full for each of its teachers, so a two-unit card shared by two teachers
    // adds 2 to that weekday for both.
    for (const QString& teacher : card.all_teacher_ids()) lessons[teacher][weekday] += card.duration_units;
  }
  ProjectAggregate project = school.cleared;
  const auto add_rule = [&](const QString& id, const QString& type, const QJsonObject& config, const QString& teacher) {
    // The callers put the teacher into the ID, since a repeated ID would replace the earlier rule
    // instead of adding one.
    project.timetable_rules.insert_or_assign(id, TimetableRule{.id = id,
                                                               .name = id,
                                                               .rule_type = type,
                                                               .requirement_level = QStringLiteral("mandatory"),
                                                               .config = config,
                                                               .targets = RuleTargets{.teachers = {teacher}}.normalized()});
  };
  for (const auto& [teacher, by_day] : lessons) {
    int most = 0;
    for (const auto& [weekday, count] : by_day) most = std::max(most, count);
    // A teacher with 2, 5 and 3 lessons on three weekdays gets at most 3 days a week and at most 5
    // lessons a day. Lessons on five or more weekdays add no days rule, only the daily one.
    if (by_day.size() < 5) {
      add_rule(QStringLiteral("rule-days-%1").arg(teacher), QStringLiteral("teacher_weekly_days_max"),
               {{"max_days_per_week", static_cast<int>(by_day.size())}}, teacher);
    }
    add_rule(QStringLiteral("rule-daily-%1").arg(teacher), QStringLiteral("teacher_daily_max"),
             {{"max_lessons_per_day", most}}, teacher);
  }
  return project;
}

TEST(PlanningDepths, ThoroughNeverPlacesFewerCardsThanNormalOnATightSchool) {
  const ProjectAggregate project = tight_school_with_weekly_days();
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const FeasibilityResult normal = FeasibilityService().run(snapshot, {.budget = SearchBudget::normal()});
  const FeasibilityResult thorough = FeasibilityService().run(snapshot, {.budget = SearchBudget::thorough()});
  // Without this check two runs that place nothing would pass the comparison below as 0 >= 0.
  EXPECT_GT(normal.breakdown.planned_now, 0);
  EXPECT_GE(thorough.breakdown.planned_now, normal.breakdown.planned_now)
      << "normal " << normal.breakdown.planned_now << ", thorough " << thorough.breakdown.planned_now << " of "
      << normal.breakdown.eligible_total;
}

}  // namespace
}  // namespace zorvek
