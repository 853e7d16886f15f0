/*
 * Checks how clock texts become minutes of the day, how the bell periods of one profile are put in
 * order, and which lessons a card of several slots occupies. The span tests fill the bell_periods
 * of a default ProjectAggregate, keyed by period id, and compare returned ids with a literal list.
 * A time that cannot be read is expected to leave the whole requested order undefined, while a
 * span that cannot be filled comes back as an empty vector.
 */
#include "domain/timetable_spans.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The one number also fills period_index, timetable_row and sort_order, so a test that needs these
// to differ has to edit the result. The profile is fixed to p.
BellPeriod lesson(const char* id, int number, const char* start, const char* end, bool active = true) {
  return {.id = id, .schedule_profile_id = "p", .slot_type = "lesson", .lesson_number = number,
          .period_index = number, .timetable_row = number, .label = id, .start_time = start,
          .end_time = end, .sort_order = number, .active = active};
}

QStringList ids(const std::vector<BellPeriod>& periods) {
  QStringList result;
  for (const BellPeriod& period : periods) result << period.id;
  return result;
}

// No period here has the id unordered, so a missing order cannot be mistaken for an empty list.
QStringList ids(const std::optional<std::vector<BellPeriod>>& periods) {
  return periods ? ids(*periods) : QStringList{"unordered"};
}

TEST(ClockMinute, ReadsClockTextsWithOrWithoutLeadingZero) {
  // The value is hours times 60 plus minutes: 8 * 60 + 5 = 485, and 23 * 60 + 59 = 1439 is the
  // last minute of the day.
  EXPECT_EQ(clock_minute("8:05"), 485);
  EXPECT_EQ(clock_minute("08:05"), 485);
  EXPECT_EQ(clock_minute("00:00"), 0);
  EXPECT_EQ(clock_minute("23:59"), 1439);
  for (const char* bad : {"0805", "", "8:xx", "a:05", "8:05:00", ":", "8:", ":05"}) {
    EXPECT_EQ(clock_minute(bad), std::nullopt) << bad;
  }
}

TEST(OccupiedSpans, AnUnreadableClockTextLeavesItsProfileUnordered) {
  ProjectAggregate project;
  BellPeriod lunch{.id = "lunch", .schedule_profile_id = "p", .slot_type = "lunch", .label = "Ebéd",
                   .start_time = "9:40", .end_time = "10 óra"};
  BellPeriod broken_other = lesson("q1", 1, "7:00", "7:4x");
  broken_other.schedule_profile_id = "q";
  for (const BellPeriod& period : {lesson("l1", 1, "08:00", "08:45"), lesson("l2", 2, "08:55", "09:40"),
                                   lesson("off", 3, "x", "y", false), lunch, broken_other}) {
    project.bell_periods.insert_or_assign(period.id, period);
  }
  EXPECT_EQ(ids(ordered_profile_periods(project, "p")), QStringList{"unordered"});
  // Only the periods asked for are read: neither the lunch, nor an inactive slot, nor another profile.
  EXPECT_EQ(ids(ordered_profile_periods(project, "p", true)), QStringList({"l1", "l2"}));
  EXPECT_EQ(ids(occupied_lesson_periods(project, "p", "l1", 2)), QStringList({"l1", "l2"}));
  EXPECT_EQ(ids(ordered_profile_periods(project, "q", true)), QStringList{"unordered"});
  // q2 has readable times itself, but q1 in the same profile still ends at 7:4x. The span from q2
  // is therefore empty, although it would need no other lesson.
  project.bell_periods.insert_or_assign("q2", [] {
    BellPeriod second = lesson("q2", 2, "8:00", "8:45");
    second.schedule_profile_id = "q";
    return second;
  }());
  EXPECT_TRUE(occupied_lesson_periods(project, "q", "q2", 1).empty());
}

TEST(OccupiedSpans, ExpandsOverLessonsOnlyAndNeverCutsShort) {
  ProjectAggregate project;
  for (BellPeriod period : {lesson("l1", 1, "08:00", "08:45"), lesson("l2", 2, "08:55", "09:40"),
                            lesson("l3", 3, "10:40", "11:25"), lesson("off", 4, "11:35", "12:20", false),
                            BellPeriod{.id = "lunch", .schedule_profile_id = "p", .slot_type = "lunch",
                                       .label = "Ebéd", .start_time = "09:40", .end_time = "10:40"},
                            lesson("other", 1, "07:00", "07:45")}) {
    // The loop takes each period by value so that this one can be moved to profile q before it is
    // stored.
    if (period.id == u"other") period.schedule_profile_id = "q";
    project.bell_periods.insert_or_assign(period.id, period);
  }
  EXPECT_EQ(ids(ordered_profile_periods(project, "p")), QStringList({"l1", "l2", "lunch", "l3"}));
  EXPECT_EQ(ids(ordered_profile_periods(project, "p", true)), QStringList({"l1", "l2", "l3"}));
  // A two-slot card from the last lesson before lunch also takes the first one after it.
  EXPECT_EQ(ids(occupied_lesson_periods(project, "p", "l2", 2)), QStringList({"l2", "l3"}));
  EXPECT_EQ(ids(occupied_lesson_periods(project, "p", "l1", 3)), QStringList({"l1", "l2", "l3"}));
  EXPECT_TRUE(occupied_lesson_periods(project, "p", "l3", 2).empty());  // last lesson
  EXPECT_TRUE(occupied_lesson_periods(project, "p", "l1", 0).empty());
  EXPECT_TRUE(occupied_lesson_periods(project, "p", "lunch", 1).empty());
  EXPECT_TRUE(occupied_lesson_periods(project, "p", "off", 1).empty());   // inactive
  EXPECT_TRUE(occupied_lesson_periods(project, "p", "other", 1).empty()); // another profile
}

TEST(OccupiedSpans, OrdersEqualStartsBySortOrderEndAndId) {
  ProjectAggregate project;
  BellPeriod b = lesson("b", 2, "9:00", "9:45");
  BellPeriod a = lesson("a", 2, "09:00", "09:45");
  BellPeriod shorter = lesson("z", 2, "09:00", "09:30");
  BellPeriod first = lesson("y", 1, "09:00", "10:00");
  BellPeriod late = lesson("x", 0, "10:00", "10:45");  // 10:00 after 9:00 despite its text
  for (const BellPeriod& period : {b, a, shorter, first, late}) project.bell_periods.insert_or_assign(period.id, period);
  // Four periods start at minute 540. y leads by sort order 1 although it ends last; z ends at
  // 570, before a and b at 585; those two differ only by id. x has the lowest sort order, 0, but
  // starts at 600, so the start outranks it.
  EXPECT_EQ(ids(ordered_profile_periods(project, "p")), QStringList({"y", "z", "a", "b", "x"}));
}

}  // namespace
}  // namespace zorvek
