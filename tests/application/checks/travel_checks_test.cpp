/*
 * Sets up one Monday trip between two sites with a ten-minute break and checks what travel_issues
 * reports for it. The tests vary the recorded travel time, its direction, the rooms' sites, or the
 * validity of a room or a clock text. They change the project first and then call issues(), which
 * derives fresh placement facts from the current state.
 */
#include "application/checks/check_service.h"
#include "application/checks/travel_checks.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

// Teacher t1 teaches at site A until 10:45 and at site B from 10:55 on Monday.
class TravelChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    put(school.project.sites, Site{.id = "A", .name = "Alsó"});
    put(school.project.sites, Site{.id = "B", .name = "Felső"});
    school.project.rooms.mutable_at("r1").site_id = "A";
    school.project.rooms.mutable_at("r2").site_id = "B";
    // Times are minutes since midnight. x1 ends at 645 (10:45) and x2 starts at 655 (10:55), which
    // leaves the 10 minutes the tests rely on.
    school.add_lesson_slot("x1", 7, 10 * 60, 10 * 60 + 45);
    school.add_lesson_slot("x2", 8, 10 * 60 + 55, 11 * 60 + 40);
    school.add_card("first", {.room = "r1"});
    school.add_card("second", {.room = "r2", .subject = "art"});
    school.place("first", "d1", "x1");
    school.place("second", "d1", "x2");
  }

  // The id joins both ends in order, so A to B is stored as AB and the way back would be a
  // separate record, BA.
  void travel(const char* from, const char* to, int minutes) {
    put(school.project.site_travel_times,
        SiteTravelTime{.id = QString(from) + to, .from_site_id = from, .to_site_id = to, .travel_minutes = minutes});
  }

  std::vector<CheckIssue> issues() const {
    return travel_issues(school.project, placement_facts(school.project));
  }

  CheckProject school;
};

TEST_F(TravelChecksTest, TooShortATripGivesOneErrorPerWeek) {
  travel("A", "B", 15);
  const std::vector<CheckIssue> found = issues();
  ASSERT_EQ(found.size(), 2u);
  for (const CheckIssue& issue : found) {
    EXPECT_EQ(issue.check_type, "teacher_site_travel_time_insufficient");
    EXPECT_EQ(issue.severity, "error");
    // 15 minutes needed minus 10 available.
    EXPECT_EQ(issue.violation_value, 5);
    EXPECT_EQ(issue.affected_ids, (QStringList{"A", "B", "t1"}));
    EXPECT_EQ(issue.placement_ids, (QStringList{"p-first", "p-second"}));
    EXPECT_EQ(issue.description,
              "T1: Alsó → Felső. Előző óra: K1 – Matematika, 10:00–10:45. Következő óra: K1 – Rajz, 10:55–11:40. "
              "Elérhető idő: 10 perc. Szükséges idő: 15 perc. Hiány: 5 perc.");
  }
  // The two issues agree in the fields compared above, so the fingerprint has to keep the weeks
  // apart.
  EXPECT_NE(found[0].fingerprint, found[1].fingerprint);
}

TEST_F(TravelChecksTest, OnlyTheOtherDirectionRecordedLeavesTheTripUnknown) {
  // A time for B to A is not reused for A to B. The trip counts as unknown and yields a warning,
  // not an error.
  travel("B", "A", 15);
  const std::vector<CheckIssue> found = issues();
  ASSERT_EQ(found.size(), 2u);
  for (const CheckIssue& issue : found) {
    EXPECT_EQ(issue.check_type, "teacher_site_travel_time_missing");
    EXPECT_EQ(issue.severity, "warning");
    EXPECT_TRUE(issue.description.endsWith(u"a megvalósíthatóság nem ellenőrizhető."));
  }
}

TEST_F(TravelChecksTest, EnoughTimeOrOneSiteGivesNothing) {
  // Exactly the available 10 minutes, so this is the boundary: equal time is enough.
  travel("A", "B", 10);
  EXPECT_TRUE(issues().empty());
  school.project.rooms.mutable_at("r2").site_id = "A";
  // With both rooms at site A there is no trip, so even an empty travel table raises no
  // missing-time warning.
  school.project.site_travel_times.clear();
  EXPECT_TRUE(issues().empty());
}

TEST_F(TravelChecksTest, AnUnresolvableSiteIsReportedOnceAndBreaksNoTrip) {
  school.project.rooms.mutable_at("r2").active = false;
  // A second teacher on the card would expose an issue reported once per teacher instead of once
  // per lesson.
  school.project.lesson_cards.mutable_at("second").set_teachers({"t1", "t2"});
  // 60 minutes could not fit into the break, so a travel error would show up if the trip were
  // still evaluated.
  travel("A", "B", 60);
  const std::vector<CheckIssue> found = issues();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].check_type, "lesson_site_unresolved");
  EXPECT_EQ(found[0].severity, "error");
  EXPECT_EQ(found[0].description, "Az óra helyszínhivatkozása érvénytelen vagy inaktív.");
}

TEST_F(TravelChecksTest, AnUnreadableClockTextLeavesTheOtherProfilesChecked) {
  travel("A", "B", 15);
  // The broken period belongs to profile q. The two issues for the ordinary trip must still
  // appear, so one unparsable time may not abort the whole check.
  school.project.bell_periods.insert_or_assign(
      "bad", BellPeriod{.id = "bad", .schedule_profile_id = "q", .slot_type = "lesson", .start_time = "??"});
  EXPECT_EQ(issues().size(), 2u);
}

}  // namespace
}  // namespace zorvek
