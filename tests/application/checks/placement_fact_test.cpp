/*
 * Checks how a placement is turned into a fact with clock times, occupied slots and date ranges,
 * and how facts are then compared for collisions and for parallel or alternating groups. The
 * fixture's tests build a small school and derive facts from it; the overlap tests write their
 * facts by hand and so do not depend on that step. Bad input is expected to show as a flag or an
 * empty list on the fact, not as a failure.
 */
#include "application/checks/placement_fact.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

class PlacementFactTest : public ::testing::Test {
 protected:
  PlacementFact fact_of(const QString& card_id) {
    return placement_fact(school.project, card_id, school.project.placements.at(card_id));
  }
  CheckProject school;
};

TEST_F(PlacementFactTest, AMissingCardGivesAnEmptyButSafeFact) {
  school.place("ghost", "d1", "l1");
  const PlacementFact fact = fact_of("ghost");
  EXPECT_EQ(fact.card, nullptr);
  EXPECT_EQ(fact.week_mode, "every");
  EXPECT_TRUE(fact.occupied_slots.empty());
  // An empty slot list does not by itself mean a bad span: with no card there is no length to fit,
  // and the flag stays off.
  EXPECT_FALSE(fact.invalid_span);
  EXPECT_EQ(fact.start, "08:00");
  EXPECT_TRUE(fact_class_ids(school.project, fact).isEmpty());
}

TEST_F(PlacementFactTest, SpansSkipBreaksAndNeverRunPastTheLastLesson) {
  put(school.project.bell_periods, BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break",
                                              .start_time = "08:45", .end_time = "08:55"});
  school.add_card("double", {.duration = 2});
  school.add_card("late", {.duration = 2});
  school.place("double", "d1", "l1");
  school.place("late", "d1", "l6");
  const PlacementFact across = fact_of("double");
  // The break between l1 and l2 is not counted as one of the two lessons, so the card ends with l2
  // at 09:40.
  ASSERT_EQ(across.occupied_slots.size(), 2u);
  EXPECT_EQ(across.occupied_slots.back()->id, "l2");
  EXPECT_EQ(across.end, "09:40");
  EXPECT_FALSE(across.invalid_span);
  const PlacementFact last = fact_of("late");
  // Nothing follows l6, so a length of two does not fit: no slot is listed, not even l6, and the
  // flag is set, but end still holds a time.
  EXPECT_TRUE(last.occupied_slots.empty());
  EXPECT_TRUE(last.invalid_span);
  EXPECT_EQ(last.end, "13:20");
}

TEST_F(PlacementFactTest, AnUnreadableClockTextGivesNoSpanInsteadOfAFailure) {
  // The bad text is in l3 while the card sits in l1, so an unreadable start in another slot is
  // enough to void the span. The call for the whole project must still return the fact.
  school.project.bell_periods.mutable_at("l3").start_time = "kilenc";
  school.add_card("c", {});
  school.place("c", "d1", "l1");
  const PlacementFact fact = fact_of("c");
  EXPECT_TRUE(fact.invalid_span);
  EXPECT_EQ(placement_facts(school.project).size(), 1u);
}

TEST_F(PlacementFactTest, TeachingPeriodsComeFromThePlacementOrTheDaysProfile) {
  put(school.project.teaching_periods, TeachingPeriod{.id = "autumn", .schedule_profile_id = "p",
                                                      .start_date = "2025-09-01", .end_date = "2026-01-23"});
  put(school.project.teaching_periods, TeachingPeriod{.id = "open"});  // counts for the selected profile
  put(school.project.teaching_periods, TeachingPeriod{.id = "other", .schedule_profile_id = "q"});
  school.add_card("c", {});
  school.place("c", "d1", "l1");
  PlacementFact fact = fact_of("c");
  EXPECT_EQ(fact.teaching_period_ids, (QSet<QString>{"year", "autumn", "open"}));
  // A period without dates becomes the widest range, 0001-01-01 to 9999-12-31. The one that
  // belongs to profile q is left out.
  EXPECT_EQ(fact.teaching_period_ranges,
            (std::vector<DateRange>{{"2025-09-01", "2026-06-19"}, {"2025-09-01", "2026-01-23"}, {"0001-01-01", "9999-12-31"}}));
  // An id that is not found gives no ranges instead of falling back to the profile's periods. The
  // fact is built again because the earlier one keeps the ranges it was given.
  school.project.placements.mutable_at("c").teaching_period_id = "missing";
  EXPECT_TRUE(fact_of("c").teaching_period_ranges.empty());
}

TEST(PlacementFactOverlapTest, WeeksTimesAndDatesOverlapAsDefined) {
  const auto fact = [](const char* start, const char* end, const char* week, std::vector<DateRange> ranges) {
    return PlacementFact{.start = start, .end = end, .week_mode = week, .teaching_period_ranges = std::move(ranges)};
  };
  const std::vector<DateRange> year{{"2025-09-01", "2026-06-19"}};
  struct Case {
    const char* name;
    PlacementFact first;
    PlacementFact second;
    bool collide;
  };
  // Facts collide when times, weeks and dates all overlap. Clock intervals leave out their end, so
  // 08:45 can end one lesson and start the next; date ranges include both ends, so two that share
  // only 2025-12-01 overlap. A fact without ranges does not collide even at the same time.
  const std::vector<Case> cases{
      {"same lesson", fact("08:00", "08:45", "every", year), fact("08:00", "08:45", "every", year), true},
      {"touching intervals", fact("08:00", "08:45", "every", year), fact("08:45", "09:30", "every", year), false},
      {"week A and week B", fact("08:00", "08:45", "A", year), fact("08:00", "08:45", "B", year), false},
      {"every and pending", fact("08:00", "08:45", "every", year), fact("08:00", "08:45", "pending", year), true},
      {"dates sharing one day", fact("08:00", "08:45", "A", {{"2025-09-01", "2025-12-01"}}),
       fact("08:00", "08:45", "A", {{"2025-12-01", "2026-01-01"}}), true},
      {"disjoint dates", fact("08:00", "08:45", "A", {{"2025-09-01", "2025-11-30"}}),
       fact("08:00", "08:45", "A", {{"2025-12-01", "2026-01-01"}}), false},
      {"no ranges", fact("08:00", "08:45", "every", {}), fact("08:00", "08:45", "every", year), false},
  };
  for (const Case& test : cases) EXPECT_EQ(facts_collide(test.first, test.second), test.collide) << test.name;
  // Pending has no weeks here, yet it collides with "every" above, so a collision cannot be read
  // from these sets alone.
  EXPECT_TRUE(effective_weeks("pending").isEmpty());
}

TEST(PlacementFactOverlapTest, ParallelAndAlternatingGroupsMeetInRealTime) {
  const std::vector<DateRange> year{{"2025-09-01", "2026-06-19"}};
  const auto at = [&year](int weekday, const char* start, const char* week) {
    return PlacementFact{.weekday = weekday, .start = start, .end = "08:45", .week_mode = week,
                         .teaching_period_ranges = year};
  };
  const PlacementFact g_monday = at(1, "08:00", "every");
  const PlacementFact h_monday = at(1, "08:00", "every");
  const PlacementFact i_tuesday = at(2, "08:00", "every");
  const PlacementFact a_week = at(1, "08:00", "A");
  const PlacementFact b_week = at(1, "08:00", "B");
  const PlacementFact broken{.weekday = 1, .start = "x", .end = "y", .teaching_period_ranges = year};
  // No groups at all are not parallel, but one group alone is; alternating, checked further down,
  // needs a second group.
  EXPECT_FALSE(groups_share_parallel_time({}));
  EXPECT_TRUE(groups_share_parallel_time({{"g", {&g_monday}}}));
  EXPECT_TRUE(groups_share_parallel_time({{"g", {&g_monday}}, {"h", {&h_monday}}}));
  EXPECT_FALSE(groups_share_parallel_time({{"g", {&g_monday}}, {"h", {&h_monday}}, {"i", {&i_tuesday}}}));
  EXPECT_FALSE(groups_share_parallel_time({{"g", {&broken}}}));
  EXPECT_TRUE(groups_share_alternating_time({{"g", {&a_week}}, {"h", {&b_week}}}));
  // The lesson held every week also runs in week A, so the two meet there and do not alternate.
  EXPECT_FALSE(groups_share_alternating_time({{"g", {&a_week}}, {"h", {&h_monday}}}));
  EXPECT_FALSE(groups_share_alternating_time({{"g", {&a_week}}}));
}

TEST_F(PlacementFactTest, ClassesOfAFactJoinTheCardAndItsGroupSources) {
  school.add_class("ky");
  school.add_class("kz");
  school.add_group("g", "Angol", {"kz", "ky"});
  school.add_card("c", {.class_id = "kz", .group = "g"});
  school.place("c", "d1", "l1");
  const PlacementFact fact = fact_of("c");
  // kz comes from both the card and the group but is listed once, and the result is sorted.
  EXPECT_EQ(fact_class_ids(school.project, fact), (QStringList{"ky", "kz"}));
}

TEST_F(PlacementFactTest, DailyMaximumSkipsExtracurricularAndEndOfDayLessons) {
  put(school.project.subjects, NamedEntity{.id = "nk", .name = " Napközi "});
  put(school.project.subjects, NamedEntity{.id = "nks", .name = "napközis"});
  put(school.project.subjects, NamedEntity{.id = "sz", .name = "Szakkör"});
  school.add_group("after", "Angol");
  school.add_rule("pol", "group_placement_policy", {.groups = {"after"}}, "recommended",
                  QJsonObject{{"mode", "after_source_classes"}});
  struct Case {
    const char* subject;
    std::optional<QString> group;
    bool counts;
  };
  // Blanks around a subject name do not matter, but the name must match whole: " Napközi " is
  // skipped while "napközis" still counts. The last row repeats the subject of the first and is
  // left out through its group's policy alone.
  for (const Case& test : std::vector<Case>{{"math", {}, true}, {"nk", {}, false}, {"nks", {}, true},
                                           {"sz", {}, false}, {"math", QString("after"), false}}) {
    const LessonCard& card = school.add_card("c", {.subject = test.subject, .group = test.group});
    EXPECT_EQ(counts_towards_class_daily_max(school.project, card), test.counts) << test.subject;
  }
  LessonCard& opted_out = school.add_card("o", {});
  // The card's own flag is enough, without a special subject or group.
  opted_out.counts_towards_class_daily_max = false;
  EXPECT_FALSE(counts_towards_class_daily_max(school.project, opted_out));
}

}  // namespace
}  // namespace zorvek
