#include "application/planning/engine/hard_limit_tally.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

using Kind = QualityBucket::Kind;

struct LimitCase {
  const char* name;
  Kind kind;
  int limit;
  std::uint32_t fixed;                    // orders held by lessons that never move
  std::vector<std::uint32_t> placed;      // orders of the units placed before
  std::vector<std::uint32_t> candidate;   // what the unit's start adds, one entry per lesson
  int expected;
};

// One bucket; unit k < placed.size() is placed at its only start, the last unit is the candidate.
int breaks_of(const LimitCase& limit_case) {
  CompactnessModel model{.buckets = {{.kind = limit_case.kind, .limit = limit_case.limit}}};
  if (limit_case.fixed != 0) model.fixed.push_back({.bucket = 0, .orders = limit_case.fixed});
  for (const std::uint32_t orders : limit_case.placed) {
    model.contributions.push_back({{{.bucket = 0, .orders = orders}}});
  }
  std::vector<QualityContribution> candidate;
  for (const std::uint32_t orders : limit_case.candidate) candidate.push_back({.bucket = 0, .orders = orders});
  model.contributions.push_back({candidate});
  HardLimitTally tally(model);
  for (std::size_t unit = 0; unit < limit_case.placed.size(); ++unit) tally.place(static_cast<int>(unit), 0);
  return tally.breaks_added(static_cast<int>(limit_case.placed.size()), 0);
}

TEST(HardLimitTallyTest, AStartBreaksTheLimitsAsTheCheckCountsThem) {
  const std::vector<LimitCase> cases = {
      {"a teacher's third day over two", Kind::TeacherWeekDays, 2, 0, {0b001, 0b010}, {0b100}, 1},
      {"a day she teaches already", Kind::TeacherWeekDays, 2, 0, {0b001, 0b010}, {0b010}, 0},
      {"a fixed lesson's day counts too", Kind::TeacherWeekDays, 1, 0b001, {}, {0b010}, 1},
      {"a teacher's fifth lesson over four", Kind::TeacherDailyMaxDay, 4, 0b1111, {}, {0b10000}, 1},
      {"a double lesson over four, both lessons", Kind::TeacherDailyMaxDay, 4, 0b111, {}, {0b1000, 0b10000}, 1},
      {"a double lesson past a free fourth", Kind::TeacherDailyMaxDay, 3, 0b11, {}, {0b100, 0b1000}, 1},
      {"a run of four over three", Kind::TeacherConsecutiveDay, 3, 0b0111, {}, {0b1000}, 1},
      {"a lesson after a break", Kind::TeacherConsecutiveDay, 3, 0b0111, {}, {0b10000}, 0},
      {"a teacher's second empty lesson over one", Kind::TeacherGapLimitDay, 1, 0b0101, {}, {0b10000}, 1},
      {"a lesson that fills her empty one breaks nothing", Kind::TeacherGapLimitDay, 0, 0b0101, {}, {0b0010}, 0},
      {"a teacher's first empty lesson within one", Kind::TeacherGapLimitDay, 1, 0b0011, {}, {0b1000}, 0},
      {"a class's sixth order over five", Kind::ClassDailyMaxDay, 5, 0b11111, {}, {0b100000}, 1},
      {"a parallel group in a taken order", Kind::ClassDailyMaxDay, 5, 0b11111, {}, {0b00100}, 0},
      {"a first day", Kind::TeacherWeekDays, 1, 0, {}, {0b100}, 0},
      {"a bucket the limits do not know", Kind::TeacherDay, 0, 0b1, {}, {0b100}, 0},
  };
  for (const LimitCase& limit_case : cases) EXPECT_EQ(breaks_of(limit_case), limit_case.expected) << limit_case.name;
}

// A weekly distribution's week, its orders the weekdays: the one measure a further lesson can
// mend, the days short of a minimum, counts only what the lessons still off the grid can no
// longer make up.
TEST(HardLimitTallyTest, AStartBreaksAWeeklyDistributionAsTheCheckJudgesIt) {
  using Spread = QualityBucket::Spread;
  struct DistributionCase {
    const char* name;
    Spread spread;
    int limit;
    int lessons_total;
    std::vector<std::uint32_t> placed;
    std::uint32_t candidate;
    int expected;
  };
  const std::vector<DistributionCase> cases = {
      {"the second of two lessons on the first one's day", Spread::DistinctDays, 2, 2, {0b01}, 0b01, 1},
      {"the second of two lessons on a day of its own", Spread::DistinctDays, 2, 2, {0b01}, 0b10, 0},
      {"a third lesson still off the grid may add the day", Spread::DistinctDays, 2, 3, {0b01}, 0b01, 0},
      {"the first lesson alone", Spread::DistinctDays, 3, 3, {}, 0b100, 0},
      {"a lesson the day after", Spread::DayGap, 1, 2, {0b010}, 0b100, 1},
      {"a lesson a free day later", Spread::DayGap, 1, 2, {0b010}, 0b1000, 0},
      {"a second lesson on one day", Spread::DailyMax, 1, 2, {0b010}, 0b010, 1},
      {"a second lesson on another day", Spread::DailyMax, 1, 2, {0b010}, 0b100, 0},
  };
  for (const DistributionCase& test : cases) {
    CompactnessModel model{.buckets = {{.kind = Kind::DistributionWeek,
                                        .limit = test.limit,
                                        .spread = test.spread,
                                        .lessons_total = test.lessons_total}}};
    for (const std::uint32_t orders : test.placed) model.contributions.push_back({{{.bucket = 0, .orders = orders}}});
    model.contributions.push_back({{{.bucket = 0, .orders = test.candidate}}});
    HardLimitTally tally(model);
    for (std::size_t unit = 0; unit < test.placed.size(); ++unit) tally.place(static_cast<int>(unit), 0);
    EXPECT_EQ(tally.breaks_added(static_cast<int>(test.placed.size()), 0), test.expected) << test.name;
  }
}

// A teacher's week under a weekly gap limit of one, Monday and Tuesday (buckets 0 and 1, each
// under the same limit, of week bucket 2): Monday holds its one gap already.
TEST(HardLimitTallyTest, AStartBreaksATeachersWeeklyGapLimitOverHerDaysTogether) {
  const struct {
    const char* name;
    int day;
    std::uint32_t orders;
    int expected;
  } cases[] = {{"a Tuesday gap beside Monday's", 1, 0b100, 1},
               {"a Tuesday lesson next to her first", 1, 0b010, 0},
               // the day over its own limit by one, and the week by two
               {"two more empty lessons on Tuesday", 1, 0b1000, 3},
               {"a Monday lesson filling Monday's gap mends, counted as none", 0, 0b010, 0},
               {"a lesson after Monday's last", 0, 0b1000, 0}};
  for (const auto& [name, day, orders, expected] : cases) {
    CompactnessModel model{.buckets = {{.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 2},
                                       {.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 2},
                                       {.kind = Kind::TeacherGapWeek, .limit = 1, .days = {0, 1}}}};
    model.fixed = {{.bucket = 0, .orders = 0b101}, {.bucket = 1, .orders = 0b001}};
    model.contributions = {{{{.bucket = day, .orders = orders}}}};
    HardLimitTally tally(model);
    EXPECT_EQ(tally.breaks_added(0, 0), expected) << name;
  }
  // The week follows the lessons that come and go: with Monday's gap filled, Tuesday may have one.
  CompactnessModel model{.buckets = {{.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 2},
                                     {.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 2},
                                     {.kind = Kind::TeacherGapWeek, .limit = 1, .days = {0, 1}}}};
  model.fixed = {{.bucket = 0, .orders = 0b101}, {.bucket = 1, .orders = 0b001}};
  model.contributions = {{{{.bucket = 0, .orders = 0b010}}}, {{{.bucket = 1, .orders = 0b100}}}};
  HardLimitTally tally(model);
  EXPECT_EQ(tally.breaks_added(1, 0), 1);
  tally.place(0, 0);
  EXPECT_EQ(tally.breaks_added(1, 0), 0);
  tally.remove(0, 0);
  EXPECT_EQ(tally.breaks_added(1, 0), 1);
}

TEST(HardLimitTallyTest, TheTallyNamesWhatBreaksNowAndTheUnitsThatHoldIt) {
  // A teacher on one day a week (bucket 0) and under a weekly gap limit of one over Monday and
  // Tuesday (buckets 1 and 2 of week 3). Monday has a fixed lesson in its first order.
  CompactnessModel model{.buckets = {{.kind = Kind::TeacherWeekDays, .limit = 1},
                                     {.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 3},
                                     {.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 3},
                                     {.kind = Kind::TeacherGapWeek, .limit = 1, .days = {1, 2}}}};
  model.fixed = {{.bucket = 0, .orders = 0b01}, {.bucket = 1, .orders = 0b0001}};
  // Unit 0: Monday's fourth order; unit 1: Tuesday's first and third.
  model.contributions = {{{{.bucket = 0, .orders = 0b01}, {.bucket = 1, .orders = 0b1000}}},
                         {{{.bucket = 0, .orders = 0b10}, {.bucket = 2, .orders = 0b0001}, {.bucket = 2, .orders = 0b0100}}}};
  HardLimitTally tally(model);
  std::vector<int> broken;
  EXPECT_EQ(tally.broken(), 0);
  tally.place(0, 0);  // Monday: two empty lessons, one over the day's limit and the week's
  EXPECT_EQ(tally.broken(), 2);
  tally.broken_buckets(broken);
  EXPECT_EQ(broken, (std::vector<int>{1}));
  tally.place(1, 0);  // a second day, and Tuesday's gap puts the week two over
  EXPECT_EQ(tally.broken(), 4);
  tally.broken_buckets(broken);
  EXPECT_EQ(broken, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(tally.holders(2).size(), 2u);  // one entry per lesson group of the unit
  EXPECT_EQ(tally.holders(2)[0].unit, 1);
  EXPECT_TRUE(tally.counts_weekdays(0));
  EXPECT_FALSE(tally.counts_weekdays(2));
  tally.remove(0, 0);  // Monday whole again: only the second day and Tuesday's gap (within the week) are left
  EXPECT_EQ(tally.broken(), 1);
  tally.broken_buckets(broken);
  EXPECT_EQ(broken, (std::vector<int>{0}));
  tally.remove(1, 0);
  EXPECT_EQ(tally.broken(), 0);
  EXPECT_TRUE(tally.holders(2).empty());
}

TEST(HardLimitTallyTest, AUnitThatLeavesTakesItsLessonsAlong) {
  // Two units of a teacher on one day a week: Monday and Tuesday; with Tuesday's gone, a
  // Tuesday start breaks nothing more than Monday's would.
  CompactnessModel model{.buckets = {{.kind = Kind::TeacherWeekDays, .limit = 1}}};
  model.contributions = {{{{.bucket = 0, .orders = 0b01}}}, {{{.bucket = 0, .orders = 0b10}}},
                         {{{.bucket = 0, .orders = 0b10}}}};
  HardLimitTally tally(model);
  tally.place(0, 0);
  tally.place(1, 0);
  EXPECT_EQ(tally.breaks_added(2, 0), 0);  // Tuesday is already her second day
  tally.remove(1, 0);
  EXPECT_EQ(tally.breaks_added(2, 0), 1);
  tally.remove(0, 0);
  EXPECT_EQ(tally.breaks_added(2, 0), 0);
}

}  // namespace
}  // namespace zorvek
