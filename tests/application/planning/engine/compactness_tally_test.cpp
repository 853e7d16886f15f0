#include "application/planning/engine/compactness_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zorvek {
namespace {

using Kind = QualityBucket::Kind;

struct TallyChange {
  std::uint32_t orders;
  int sign;
};

struct TallyCase {
  const char* name;
  Kind kind;
  int daily_cap;
  std::vector<TallyChange> changes;  // in this order, on bucket 0
  CompactnessTier tier;
  int expected;
};

// Bucket 0 of the case's kind beside a class day and a teacher day that get the same lessons,
// so that a tally whose buckets share what they keep would show it.
int tally_cost_after(const TallyCase& tally_case) {
  const CompactnessModel model{.buckets = {{.kind = tally_case.kind, .daily_cap = tally_case.daily_cap},
                                           {.kind = Kind::ClassDay},
                                           {.kind = Kind::TeacherDay}}};
  CompactnessTally tally(model);
  for (const TallyChange& change : tally_case.changes) {
    for (const int bucket : {0, 1, 2}) tally.add({.bucket = bucket, .orders = change.orders}, change.sign);
  }
  for (const int bucket : {0, 1, 2}) tally.measure(bucket);
  return tally.cost(0)[tally_case.tier];
}

TEST(CompactnessTallyTest, ABucketsCostFollowsTheLessonsAddedAndTakenAway) {
  const std::vector<TallyCase> cases = {
      {"two touching lessons of a subject crowd its day", Kind::SubjectDay, 2, {{0b01, +1}, {0b10, +1}},
       SubjectCrowdingTier, 4},
      {"a subject's lessons apart do not", Kind::SubjectDay, 2, {{0b001, +1}, {0b100, +1}}, SubjectCrowdingTier, 0},
      {"a later lesson added first still touches", Kind::SubjectDay, 3, {{0b100, +1}, {0b001, +1}, {0b010, +1}},
       SubjectCrowdingTier, 8},
      {"a double lesson is one lesson, not two touching", Kind::SubjectDay, 2, {{0b11, +1}}, SubjectCrowdingTier, 0},
      {"a lesson taken away no longer touches", Kind::SubjectDay, 2, {{0b01, +1}, {0b10, +1}, {0b10, -1}},
       SubjectCrowdingTier, 0},
      {"of two parallel lessons one taken away, the other touches still", Kind::SubjectDay, 3,
       {{0b01, +1}, {0b10, +1}, {0b10, +1}, {0b10, -1}}, SubjectCrowdingTier, 4},
      {"a lesson beyond the day's cap", Kind::SubjectDay, 1, {{0b001, +1}, {0b100, +1}}, SubjectCrowdingTier, 3},
      {"a class's empty lesson between two", Kind::ClassDay, 1, {{0b001, +1}, {0b100, +1}}, ClassGapTier, 1},
      {"a class's gap closed by a parallel lesson", Kind::ClassDay, 1, {{0b001, +1}, {0b100, +1}, {0b010, +1}},
       ClassGapTier, 0},
      {"a teacher's gap opened when a lesson leaves", Kind::TeacherDay, 1,
       {{0b001, +1}, {0b010, +1}, {0b100, +1}, {0b010, -1}}, TeacherGapTier, 1},
  };
  for (const TallyCase& tally_case : cases) EXPECT_EQ(tally_cost_after(tally_case), tally_case.expected) << tally_case.name;
}

// A teacher's week under a weekly gap limit counts her days' empty lessons together, as the
// check does, and follows her days as lessons come and go.
TEST(CompactnessTallyTest, ATeachersGapWeekCountsTheEmptyLessonsOfAllHerDays) {
  const CompactnessModel model{.buckets = {{.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 2},
                                           {.kind = Kind::TeacherGapLimitDay, .limit = 1, .week = 2},
                                           {.kind = Kind::TeacherGapWeek, .limit = 1, .days = {0, 1}}}};
  CompactnessTally tally(model);
  const auto week_cost = [&] {
    for (const int bucket : {0, 1, 2}) tally.measure(bucket);
    return tally.cost(2)[HardLimitTier];
  };
  tally.add({.bucket = 0, .orders = 0b101}, +1);
  EXPECT_EQ(week_cost(), 0);  // one gap, within the limit
  tally.add({.bucket = 1, .orders = 0b1001}, +1);
  EXPECT_EQ(week_cost(), 2);  // and two on Tuesday, though neither day alone is over by two
  EXPECT_EQ(tally.cost(0)[HardLimitTier] + tally.cost(1)[HardLimitTier], 1);
  tally.add({.bucket = 1, .orders = 0b0110}, +1);
  EXPECT_EQ(week_cost(), 0);  // Tuesday filled
}

// A walk that weighs the mandatory tiers alone keeps the members only of the buckets said to
// measure them: a kind whose measure reached one unannounced would go unmended there.
TEST(CompactnessTallyTest, OnlyTheBucketsSaidToMeasureMandatoryTiersEverDo) {
  const std::vector<std::uint32_t> days = {0b1, 0b101, 0b1000001, 0b110, 0b1111111, 0b11111111111};
  for (int k = 0; k <= static_cast<int>(Kind::TeacherGapWeek); ++k) {
    const auto kind = static_cast<Kind>(k);
    bool reached = false;
    for (const int limit : {0, 1, 3}) {
      for (const std::uint32_t orders : days) {
        // The bucket, and two class days that a week's measure reads.
        const CompactnessModel model{.buckets = {{.kind = kind, .limit = limit, .days = {1, 2}},
                                                 {.kind = Kind::ClassDay},
                                                 {.kind = Kind::ClassDay}}};
        CompactnessTally tally(model);
        tally.add({.bucket = 0, .orders = orders}, +1);
        tally.add({.bucket = 1, .orders = orders}, +1);
        tally.add({.bucket = 2, .orders = 0b1}, +1);
        for (const int bucket : {1, 2, 0}) tally.measure(bucket);
        const CompactnessMeasures& cost = tally.cost(0);
        reached = reached || std::any_of(cost.begin(), cost.begin() + MANDATORY_TIER_COUNT, [](int v) { return v != 0; });
      }
    }
    EXPECT_EQ(reached, measures_mandatory_tiers(kind)) << "kind " << k;
  }
}

}  // namespace
}  // namespace zorvek
