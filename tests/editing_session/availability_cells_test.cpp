// The cell marking and run cutting behind the availability editors.
#include "editing_session/availability_cells.h"

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

BellPeriod lesson(const char* id, const char* start, const char* end) {
  return BellPeriod{.id = id, .slot_type = "lesson", .label = QString(id) + ". óra", .start_time = start, .end_time = end};
}

// Lessons 1 to 4 with a break between 2 and 3 (breaks are not in the lesson list).
const std::vector<BellPeriod> LESSONS = {lesson("1", "08:00", "08:45"), lesson("2", "08:55", "09:40"),
                                         lesson("3", "10:00", "10:45"), lesson("4", "10:55", "11:40")};

TEST(AvailabilityCells, RunsFollowAdjacentLessonsAcrossBreaks) {
  const std::vector<TeachingDay> days = {TeachingDay{.id = "d1", .weekday_key = 1, .name = ""},
                                         TeachingDay{.id = "d2", .weekday_key = 2, .name = "Második"},
                                         TeachingDay{.id = "d9", .weekday_key = 9, .name = ""}};
  const struct {
    AvailabilityKeySet blocked;
    std::vector<UnavailableInterval> runs;
  } cases[] = {
      {{{1, "1"}, {1, "2"}, {1, "4"}},
       {{.weekday = 1, .start_time = "08:00", .end_time = "09:40", .label = "Hétfő, 1. óra–2. óra"},
        {.weekday = 1, .start_time = "10:55", .end_time = "11:40", .label = "Hétfő, 4. óra"}}},
      // 2 and 3 lie on both sides of the break: one run.
      {{{1, "2"}, {1, "3"}},
       {{.weekday = 1, .start_time = "08:55", .end_time = "10:45", .label = "Hétfő, 2. óra–3. óra"}}},
      {{{1, "1"}, {1, "3"}},
       {{.weekday = 1, .start_time = "08:00", .end_time = "08:45", .label = "Hétfő, 1. óra"},
        {.weekday = 1, .start_time = "10:00", .end_time = "10:45", .label = "Hétfő, 3. óra"}}},
      // Own day names win; weekdays come in key order; a key without a name reads "9. nap".
      {{{9, "4"}, {2, "1"}, {2, "2"}, {2, "3"}, {2, "4"}},
       {{.weekday = 2, .start_time = "08:00", .end_time = "11:40", .label = "Második, 1. óra–4. óra"},
        {.weekday = 9, .start_time = "10:55", .end_time = "11:40", .label = "9. nap, 4. óra"}}},
      // A weekday that is no listed day and a slot that is no lesson are left out.
      {{{3, "1"}, {1, "br"}}, {}},
      {{}, {}},
  };
  for (const auto& sample : cases) {
    EXPECT_EQ(blocked_time_runs(days, LESSONS, sample.blocked), sample.runs);
  }
}

TEST(AvailabilityCells, OverlapMarksSlotsButNotTouchingOnes) {
  const struct {
    const char* start;
    const char* end;
    AvailabilityKeySet marked;
  } cases[] = {
      {"08:00", "08:45", {{3, "1"}}},
      {"08:45", "08:55", {}},  // the break between 1 and 2 touches both
      {"08:44", "08:56", {{3, "1"}, {3, "2"}}},
      {"07:00", "12:00", {{3, "1"}, {3, "2"}, {3, "3"}, {3, "4"}}},
      {"09:40", "10:00", {}},
      {"10:30", "10:31", {{3, "3"}}},
  };
  for (const auto& sample : cases) {
    AvailabilityKeySet cells;
    mark_overlapping_cells(LESSONS, 3, sample.start, sample.end, cells);
    EXPECT_EQ(cells, sample.marked) << sample.start << "-" << sample.end;
  }
}

TEST(AvailabilityCells, DayNamesFallBackToTheTable) {
  EXPECT_EQ(availability_day_header(TeachingDay{.weekday_key = 4}), "Csütörtök");
  EXPECT_EQ(availability_day_header(TeachingDay{.weekday_key = 8}), "");
  EXPECT_EQ(availability_day_name(TeachingDay{.weekday_key = 8}), "8. nap");
  EXPECT_EQ(availability_day_name(TeachingDay{.weekday_key = 7, .name = "Vas"}), "Vas");
  EXPECT_EQ(weekday_name(1), "Hétfő");
  EXPECT_EQ(weekday_name(0), "");
}

}  // namespace
}  // namespace zorvek::testing
