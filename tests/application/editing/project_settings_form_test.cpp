// What the basic-settings dialog reads from the project: values and limits, case by case.
#include "application/editing/project_settings_form.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using testing::put;
using testing::rich_project;

// The day minimum is the latest weekday with a placement, or 1 without placements. The lesson
// minimum is the highest placed lesson but at least three, and the maximum is nine or the present
// number of lessons if that is greater. A dialog value below these minimums would cut off lessons
// that are already placed.
TEST(ProjectSettingsForm, LimitsKeepEveryPlacedLessonInsideTheWeekAndTheDay) {
  const struct Case {
    const char* name;
    std::function<void(ProjectAggregate&)> change;
    int days;
    int days_minimum;
    int periods;
    int periods_minimum;
    int periods_maximum;
  } cases[] = {
      // Placements of pr1: Monday l1, Tuesday l2, Wednesday l6.
      {"the rich project as it stands", [](ProjectAggregate&) {}, 5, 3, 6, 6, 9},
      {"a Friday placement makes the day minimum 5",
       [](ProjectAggregate& p) { p.placements.mutable_at("c1").teaching_day_id = "d5"; }, 5, 5, 6, 6, 9},
      {"without placements the day needs three lessons",
       [](ProjectAggregate& p) {
         // With no placements left, only the floor of three lessons holds, and the three remaining
         // periods just meet it.
         p.placements.clear();
         for (const char* id : {"l4", "l5", "l6"}) p.bell_periods.erase(id);
         p.schedule_profiles.mutable_at("pr1").afternoon_start_period_id.reset();
       },
       5, 1, 3, 3, 9},
      {"a fifth-lesson placement keeps five lessons",
       [](ProjectAggregate& p) {
         // c4 held the Wednesday l6 placement. Without it, c2 on Tuesday is the latest, so the day
         // minimum drops to 2 while its move to l5 sets the lesson minimum to 5.
         p.placements.erase("c4");
         p.placements.mutable_at("c2").bell_period_id = "l5";
       },
       5, 2, 6, 5, 9},
      {"more than nine lessons raise the maximum",
       [](ProjectAggregate& p) {
         // Five more lessons on top of six make eleven, which lifts the maximum from 9 to 11. The
         // minimum stays at 6, since no placement uses the new periods.
         for (int number = 7; number <= 11; ++number) {
           put(p.bell_periods, BellPeriod{.id = QStringLiteral("x%1").arg(number), .schedule_profile_id = "pr1",
                                          .slot_type = "lesson", .lesson_number = number, .period_index = number,
                                          .start_time = "14:00", .end_time = "14:45", .sort_order = number});
         }
       },
       5, 3, 11, 6, 11},
      {"fewer active days than the placements reach open at the minimum",
       [](ProjectAggregate& p) {
         // Only Monday stays active, but the Wednesday placement needs three days, so the form
         // opens at 3 and not at 1.
         for (const char* id : {"d2", "d3", "d4", "d5"}) p.teaching_days.mutable_at(id).active = false;
       },
       3, 3, 6, 6, 9},
  };
  for (const Case& sample : cases) {
    // Rebuilt for each case, because change edits the project in place.
    ProjectAggregate project = rich_project();
    sample.change(project);
    const ProjectSettingsForm form = project_settings_form(project);
    EXPECT_EQ(form.teaching_days, sample.days) << sample.name;
    EXPECT_EQ(form.teaching_days_minimum, sample.days_minimum) << sample.name;
    EXPECT_EQ(form.periods_per_day, sample.periods) << sample.name;
    EXPECT_EQ(form.periods_minimum, sample.periods_minimum) << sample.name;
    EXPECT_EQ(form.periods_maximum, sample.periods_maximum) << sample.name;
  }
}

TEST(ProjectSettingsForm, TheBellTableFollowsThePeriodIndexAndTheFlagsAreRead) {
  ProjectAggregate project = rich_project();
  // Without an index l1 moves from the front of the table to its end.
  project.bell_periods.mutable_at("l1").period_index.reset();
  project.metadata.ab_week_enabled = true;
  ProjectSettingsForm form = project_settings_form(project);
  QStringList order;
  for (const BellPeriod& period : form.lesson_periods) order.push_back(period.id);
  EXPECT_EQ(order, (QStringList{"l2", "l3", "l4", "l5", "l6", "l1"})) << "periods without an index come last";
  EXPECT_TRUE(form.ab_week_locked) << "placements keep the A/B week on";
  EXPECT_FALSE(form.zero_period);
  EXPECT_FALSE(form.weekend_teaching);
  // Clearing the placements releases the A/B lock although the week itself stays enabled. A lesson
  // numbered 0 and a teaching day with weekday key 6 then switch on the other two flags.
  project.placements.clear();
  project.bell_periods.mutable_at("l2").lesson_number = 0;
  put(project.teaching_days, TeachingDay{.id = "d6", .schedule_profile_id = "pr1", .weekday_key = 6, .name = "Szombat"});
  form = project_settings_form(project);
  EXPECT_FALSE(form.ab_week_locked);
  EXPECT_TRUE(form.zero_period);
  EXPECT_TRUE(form.weekend_teaching);
  EXPECT_EQ(form.institution_name, project.metadata.institution_name);
}

}  // namespace
}  // namespace zorvek
