/*
 * Checks that ProfileShapes gives the same rows, lesson periods and days as the plain functions
 * work out afresh, even when the project changes between two questions. Each case asks one
 * ProfileShapes object, changes the project and asks the same object again. A shape that outlived
 * the change would differ from the plain one and fail.
 */
#include "application/timetable/profile_shapes.h"

#include "application/timetable/profile_days.h"
#include "data/project_factory.h"
#include "domain/timetable_spans.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace zorvek {
namespace {

// The shape as the plain functions give it for the project as it stands.
ProfileShapes::Shape plain_shape(const ProjectAggregate& project, const QString& profile_id) {
  ProfileShapes::Shape shape{.rows = profile_timetable_rows(project, profile_id),
                             .lesson_periods = ordered_profile_periods(project, profile_id, true)};
  // The days come as pointers into the project; copying them keeps the shape usable after the
  // project changes.
  for (const TeachingDay* day : profile_active_days(project, profile_id)) shape.days.push_back(*day);
  return shape;
}

// The rows, lesson slots and days as one readable line.
std::string describe(const ProfileShapes::Shape& shape) {
  QStringList parts;
  // A missing list is named, while an empty list prints nothing, so the two states stay distinct
  // in the text.
  if (!shape.rows) parts << QStringLiteral("unordered rows");
  for (const TimetableRow& row : shape.rows.value_or(std::vector<TimetableRow>{})) {
    parts << QStringLiteral("row %1 %2-%3").arg(row.period_id.value_or(row.label), row.start_time, row.end_time);
  }
  if (!shape.lesson_periods) parts << QStringLiteral("unordered lessons");
  for (const BellPeriod& period : shape.lesson_periods.value_or(std::vector<BellPeriod>{})) {
    parts << QStringLiteral("lesson %1 %2-%3").arg(period.id, period.start_time, period.end_time);
  }
  for (const TeachingDay& day : shape.days) parts << QStringLiteral("day %1").arg(day.id);
  return parts.join(u", ").toStdString();
}

void expect_plain(const ProfileShapes::Shape& kept, const ProjectAggregate& project, const QString& profile_id,
                  const char* name) {
  const ProfileShapes::Shape plain = plain_shape(project, profile_id);
  EXPECT_EQ(describe(kept), describe(plain)) << name;
  // The text comparison above makes a failure readable; this one also covers the fields that the
  // text leaves out.
  EXPECT_TRUE(kept.rows == plain.rows && kept.lesson_periods == plain.lesson_periods && kept.days == plain.days)
      << name;
}

// The loop gives read access, so the match is fetched again by id for writing. It returns at once,
// so the loop never continues after that write access. The active flag is not looked at, so a
// lesson that was switched off is still found.
BellPeriod& first_lesson(ProjectAggregate& project) {
  for (const auto& [id, period] : project.bell_periods) {
    if (period.slot_type == u"lesson") return *project.bell_periods.mutable_find(id);
  }
  throw std::logic_error("the blank project has lessons");
}

// Whatever changes the profile's layout between two questions, in place or by a new project
// with the same ids, the kept shape is the one the plain functions give afterwards.
TEST(ProfileShapes, FollowEveryChangeOfThePeriodsAndDays) {
  struct Case {
    const char* name;
    std::function<void(ProjectAggregate&)> change;
  };
  // Some changes alter the order or the number of entries, others just a text. The unreadable "8h"
  // is the case where the rows can no longer be ordered and the optional list becomes empty.
  const Case cases[] = {
      {"nothing changes", [](ProjectAggregate&) {}},
      {"the first lesson moves after the last", [](ProjectAggregate& project) {
         // The blank project's last lesson ends at 13:25, so 18:00 changes the order of the rows
         // and not merely one time.
         first_lesson(project).start_time = QStringLiteral("18:00");
         first_lesson(project).end_time = QStringLiteral("18:45");
       }},
      {"the first lesson is switched off", [](ProjectAggregate& project) { first_lesson(project).active = false; }},
      {"a clock text becomes unreadable",
       [](ProjectAggregate& project) { first_lesson(project).start_time = QStringLiteral("8h"); }},
      {"a teaching day is switched off", [](ProjectAggregate& project) {
         project.teaching_days.mutable_find(project.teaching_days.begin()->first)->active = false;
       }},
      {"a new project with the same ids and other times", [](ProjectAggregate& project) {
         ProjectAggregate other = blank_project("I", "D", "2026/2027", {.project_id = "p"});
         first_lesson(other).start_time = QStringLiteral("07:10");
         // Assigned into the same variable, so neither the address of the project nor its ids
         // reveal that the content is new.
         project = other;
       }},
  };
  for (const Case& c : cases) {
    ProjectAggregate project = blank_project("I", "D", "2026/2027", {.project_id = "p"});
    const QString profile = project.selected_schedule_profile_id;
    // New for each case, so nothing kept from one case can affect the next.
    const ProfileShapes shapes;
    // Without this first question nothing would be kept yet, and the check after the change would
    // prove nothing.
    expect_plain(shapes.of(project, profile), project, profile, c.name);
    c.change(project);
    expect_plain(shapes.of(project, profile), project, profile, c.name);
    // An unknown profile must give no days, and not those of the profile asked just before.
    EXPECT_EQ(shapes.of(project, QStringLiteral("no such profile")).days.size(), 0U) << c.name;
  }
}

}  // namespace
}  // namespace zorvek
