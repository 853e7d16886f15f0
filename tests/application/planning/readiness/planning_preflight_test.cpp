/*
 * Checks run_planning_preflight on small schools built by hand: which obstacles it finds before
 * planning, with which Hungarian texts, card ids and rule ids. The fixture starts each test with a
 * fresh check school; a test adds cards and rules, runs the preflight and looks its issues up by
 * code. Several tests then change the same project and run again, so the order of edits and runs
 * matters. The numbers are chosen to sit just beyond a limit, so a lesson or rule added to a
 * scenario can easily change its outcome.
 */
#include "application/editing/class_weekly_slot_demand.h"
#include "application/planning/readiness/planning_preflight.h"

#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::CheckProject;

// Returns the first issue with the code, or null if there is none. The pointer leads into the
// report's own list, so a caller that reads the issue must keep the report in a variable; a
// temporary report is enough only for a comparison with null in the same expression.
const PlanningPreflightIssue* find_issue(const PlanningPreflightReport& report, const QString& code) {
  const auto found = std::find_if(report.issues.begin(), report.issues.end(),
                                  [&](const PlanningPreflightIssue& issue) { return issue.code == code; });
  return found == report.issues.end() ? nullptr : &*found;
}

// Class k1 of the check school has 5 days of 6 lessons: 30 slots a week.
class PreflightTest : public ::testing::Test {
 protected:
  void thirty_cards_and_a_parallel_pair() {
    // Teachers alternate by index, 15 cards for each, so with g1 and h1 each has 16 lessons in a
    // week of 30 slots and only the class runs short. The ids are padded to two digits, c00 to
    // c29, which lets a test erase "c00" by name.
    for (int index = 0; index < 30; ++index) {
      school.add_card(QStringLiteral("c%1").arg(index, 2, 10, QChar(u'0')), {.teacher = index % 2 ? "t1" : "t2"});
    }
    school.add_group("g", "Angol A");
    school.add_group("h", "Angol B");
    school.add_card("g1", {.teacher = "t1", .group = "g"});
    school.add_card("h1", {.teacher = "t2", .group = "h"});
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  }
  CheckProject school;
};

TEST_F(PreflightTest, AParallelPairTakesOneSlotOfTheClassAndThirtyOneDoNotFitIntoThirty) {
  thirty_cards_and_a_parallel_pair();
  const PlanningPreflightReport report = run_planning_preflight(school.project);
  // The demand adds up both weeks even for a school of one week: 30 single cards and one slot for
  // the pair make 31 a week, and 2 * 31 = 62. Counted apart, g1 and h1 would give 64.
  EXPECT_EQ(class_weekly_slot_demand(school.project, report.selected_card_ids, &report.graph).at("k1"), 62);

  // A school of one week has the one week to tell: one issue, which names no week.
  std::vector<const PlanningPreflightIssue*> capacity;
  for (const PlanningPreflightIssue& issue : report.issues) {
    if (issue.code == "class_weekly_capacity_insufficient") capacity.push_back(&issue);
  }
  ASSERT_EQ(capacity.size(), 1u);
  EXPECT_EQ(capacity[0]->what_happened_hu, "K1: a heti óraszám nem fér el.");
  EXPECT_EQ(capacity[0]->blocker_hu, "31 külön idősáv szükséges, de csak 30 aktív idősáv áll rendelkezésre.");
  EXPECT_EQ(capacity[0]->target_kind, "groups");
  EXPECT_EQ(capacity[0]->target_id, "k1");
  // Cards and slots are counted differently: the issue lists all 32 cards, g1 and h1 included,
  // while its text speaks of 31 slots.
  EXPECT_EQ(capacity[0]->card_ids.size(), 32);
  EXPECT_EQ(report.blocked_card_ids.size(), 32);

  // With A and B weeks, each week is judged and named.
  school.project.metadata.ab_week_enabled = true;
  const PlanningPreflightReport weeks = run_planning_preflight(school.project);
  // The pointers collected so far lead into the first report. Without clearing them the count
  // below would be three, not two.
  capacity.clear();
  for (const PlanningPreflightIssue& issue : weeks.issues) {
    if (issue.code == "class_weekly_capacity_insufficient") capacity.push_back(&issue);
  }
  ASSERT_EQ(capacity.size(), 2u);  // week A before week B, otherwise alike
  EXPECT_EQ(capacity[0]->blocker_hu, "31 külön idősáv szükséges, de csak 30 aktív idősáv áll rendelkezésre (A hét).");
  EXPECT_EQ(capacity[1]->blocker_hu, "31 külön idősáv szükséges, de csak 30 aktív idősáv áll rendelkezésre (B hét).");
  EXPECT_EQ(capacity[1]->card_ids.size(), 32);
  // Back to one week for the last step, which asks only whether the smaller load fits.
  school.project.metadata.ab_week_enabled = false;

  // Thirty slots for thirty of them is no issue.
  school.project.lesson_cards.erase("c00");
  // Without c00 the class needs 29 + 1 = 30 slots, exactly what it has, so a full week is accepted
  // and only a larger demand is an issue.
  EXPECT_EQ(find_issue(run_planning_preflight(school.project), "class_weekly_capacity_insufficient"), nullptr);
}

TEST_F(PreflightTest, AClassWithoutAUsableProfileHasNoSlotsAndEachCardNamesTheMissingProfile) {
  // The branch "nobranch" gives the class no profile, hence 0 slots, and any lesson is too many.
  // x1 runs in both weeks and x2 only in week A, which makes 2 lessons in A and 1 in B. The card's
  // week mode is enough for the texts to name the weeks; the test sets no A/B flag.
  school.add_class("k9", "nobranch");
  school.add_card("x1", {.class_id = "k9"});
  school.add_card("x2", {.class_id = "k9", .week_mode = "A"});
  const PlanningPreflightReport report = run_planning_preflight(school.project);
  QStringList blockers;
  for (const PlanningPreflightIssue& issue : report.issues) {
    if (issue.code == "class_weekly_capacity_insufficient") blockers.push_back(issue.blocker_hu);
  }
  // Issues sort by their cards: week B names only x1 and comes first.
  EXPECT_EQ(blockers, (QStringList{"1 külön idősáv szükséges, de csak 0 aktív idősáv áll rendelkezésre (B hét).",
                                   "2 külön idősáv szükséges, de csak 0 aktív idősáv áll rendelkezésre (A hét)."}));
  int profile_missing = 0;
  // The comparison adds 1 or 0, so this counts the issues: one for each of the two cards, unlike
  // the capacity issue, which gathers the cards of a week.
  for (const PlanningPreflightIssue& issue : report.issues) profile_missing += issue.code == "profile_missing";
  EXPECT_EQ(profile_missing, 2);
}

TEST_F(PreflightTest, ABrokenCardBlocksItsWholeLinkedUnitButOnlyTheSelectedCardsAreReported) {
  school.add_group("g", "Angol A");
  school.add_group("h", "Angol B");
  school.add_group("i", "Angol C");
  school.add_card("g1", {.teacher = "t1", .subject = "nope", .group = "g"});
  school.add_card("h1", {.teacher = "t2", .group = "h"});
  school.add_card("i1", {.teacher = "t2", .subject = "art", .group = "i"});
  school.add_card("free", {.teacher = "t1"});
  // The rule links all three groups into one unit. Only g1 has a missing subject, yet h1 and i1
  // cannot be placed without it and are blocked too. The card "free" belongs to no linked group
  // and stays out of the blocked list.
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h", "i"}});

  const PlanningPreflightReport all = run_planning_preflight(school.project);
  EXPECT_EQ(all.blocked_card_ids, (QStringList{"g1", "h1", "i1"}));
  const PlanningPreflightIssue* subject = find_issue(all, "subject_missing");
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(subject->what_happened_hu, "Az órakártya adatai hiányosak vagy nem használhatók.");
  EXPECT_EQ(subject->blocker_hu, "Az órakártyához tartozó tantárgy nem található.");
  EXPECT_EQ(subject->card_ids, QStringList{"g1"});

  // The selection is unsorted and has g1 twice; the report holds it sorted and without the
  // duplicate. h1 is in the blocked unit but was not selected, so it is missing from the blocked
  // cards.
  const PlanningPreflightReport partial = run_planning_preflight(school.project, QStringList{"i1", "g1", "free", "g1"});
  EXPECT_EQ(partial.selected_card_ids, (QStringList{"free", "g1", "i1"}));
  EXPECT_EQ(partial.blocked_card_ids, (QStringList{"g1", "i1"}));
}

TEST_F(PreflightTest, AMissingIdAndAPendingCardAreBlockedWithTheirOwnTexts) {
  school.add_card("p1", {.week_mode = "pending"});
  // "ghost" is an id with no card behind it. It is not dropped but reported as an issue of its own
  // and counted as blocked. The issues come in the order of their cards, so ghost precedes p1.
  const PlanningPreflightReport report = run_planning_preflight(school.project, QStringList{"ghost", "p1"});
  EXPECT_EQ(report.blocked_card_ids, (QStringList{"ghost", "p1"}));
  ASSERT_EQ(report.issues.size(), 2u);
  EXPECT_EQ(report.issues[0].code, "lesson_card_missing");
  EXPECT_EQ(report.issues[0].blocker_hu, "A szabály olyan órakártyára hivatkozik, amely már nincs a projektben.");
  EXPECT_EQ(report.issues[1].code, "pending_week");
  EXPECT_EQ(report.issues[1].guidance_hu, "Nyisd meg az órakártyát, és válaszd ki az A vagy B hetet.");
  // A pending card runs in neither week.
  EXPECT_EQ(class_weekly_slot_demand(school.project, {"p1"}).at("k1"), 0);
}

TEST_F(PreflightTest, ATeachersUnavailableMorningIsComparedByClockMinutes) {
  // 28 lessons of t1 in 30 slots; Monday from 8:00 to 10:00 takes the first three lessons
  // (08:00, 08:55 and 09:50 start before ten). As texts "08:45" would sort before "8:00".
  for (int index = 0; index < 28; ++index) school.add_card(QStringLiteral("c%1").arg(index), {.teacher = "t1"});
  // The third lesson starts at 09:50 and only its first ten minutes fall under the ban, yet the
  // whole slot is lost: 30 - 3 = 27 for 28 lessons. The times are written without a leading zero
  // on purpose, since that is where comparing texts and comparing minutes part ways.
  school.add_rule("u1", "teacher_unavailable_time", {.teachers = {"t1"}}, "mandatory",
                  QJsonObject{{"weekday", 1}, {"start_time", "8:00"}, {"end_time", "10:00"}});
  const PlanningPreflightReport report = run_planning_preflight(school.project);
  const PlanningPreflightIssue* window = find_issue(report, "teacher_time_window_capacity_insufficient");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->what_happened_hu, "T1: a kötelező időablak túl szűk.");
  EXPECT_EQ(window->blocker_hu,
            "28 órányi foglalkozást kell elhelyezni, de a kötelező időablakok és tiltások után csak 27 idősáv "
            "marad. Érintett szabály: Szabály u1.");
  EXPECT_EQ(window->rule_ids, QStringList{"u1"});
  EXPECT_EQ(window->card_ids.size(), 28);

  // Made recommended, the rule no longer narrows the teacher's week.
  school.project.timetable_rules.mutable_at("u1").requirement_level = "recommended";
  EXPECT_EQ(find_issue(run_planning_preflight(school.project), "teacher_time_window_capacity_insufficient"), nullptr);
}

TEST_F(PreflightTest, ASubjectWindowTooNarrowForItsLessonsIsNamedWithItsRule) {
  // Art only in the first lesson of each day: five slots for six art lessons of t2, whose
  // week as a whole (with ten mathematics lessons) still fits.
  for (int index = 0; index < 6; ++index) {
    school.add_card(QStringLiteral("art%1").arg(index), {.teacher = "t2", .subject = "art"});
  }
  for (int index = 0; index < 10; ++index) school.add_card(QStringLiteral("m%1").arg(index), {.teacher = "t2"});
  // The first lesson, 08:00 to 08:45, exactly fills the window, so both ends are inclusive. Five
  // days give 5 slots for 6 lessons. All 16 lessons of t2 fit into 30 slots, so the shortage shows
  // only when the art lessons are counted by themselves.
  school.add_rule("w1", "subject_time_window", {.subjects = {"art"}}, "mandatory",
                  QJsonObject{{"earliest_time", "8:00"}, {"latest_time", "8:45"}});
  const PlanningPreflightReport report = run_planning_preflight(school.project);
  const PlanningPreflightIssue* window = find_issue(report, "teacher_time_window_capacity_insufficient");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->blocker_hu,
            "6 érintett foglalkozást kell elhelyezni, de csak 5 megfelelő idősáv marad. Érintett szabály: Szabály w1.");
  EXPECT_EQ(window->guidance_hu,
            "Állítsd a „Szabály w1” szabályt ajánlottra, vagy bővítsd az engedélyezett idősávokat.");
  // Only the art cards are named; the ten mathematics lessons are not bound by the window and do
  // not appear.
  EXPECT_EQ(window->card_ids.size(), 6);
  EXPECT_EQ(window->rule_ids, QStringList{"w1"});
}

}  // namespace
}  // namespace zorvek
