/*
 * Runs timetable rules against small schools and compares the findings with expected ones. Most
 * tests add one rule under the id "r", place lessons through the shared helpers, and state
 * findings in a short form of type, amount and the entities concerned; some also check severity,
 * weight, text or the cards named. The cases cover daily and weekly limits, gaps, site changes,
 * time intervals, blocks of lessons, rooms and linked groups. The last tests cover rules whose
 * configuration cannot be fully used.
 */
#include "tests/application/checks/rule_test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::RuleCase;

// Serves the limits that consist of a single number; rules with more settings spell out their
// object.
QJsonObject limit(const char* key, int value) { return {{key, value}}; }

// Cards "c<slot><day>" of teacher t1 (or the given spec) placed at the slots on day d1.
void lessons(CheckProject& school, const QStringList& starts, const QString& day, const CheckProject::CardSpec& spec) {
  for (const QString& slot : starts) {
    // The id comes from slot and day alone, so two lessons in the same slot and day need different
    // ids. Cases with parallel lessons add the second card by hand for that reason.
    const QString id = "c" + slot + day;
    school.add_card(id, spec);
    school.place(id, day, slot);
  }
}

// Uses the card defaults: teacher t1, class k1, subject math, every week, one lesson long and no
// room. Only this overload has a default day; calls that pass a spec must name it.
void lessons(CheckProject& school, const QStringList& starts, const QString& day = "d1") {
  lessons(school, starts, day, CheckProject::CardSpec{});
}

TEST(RuleEvaluationTest, DailyLessonCounts) {
  testing::expect_rule_cases({
      {"a minimum is judged only on days with lessons",
       [](CheckProject& school) {
         // Two lessons against a minimum of three are one short, hence the amount 1. The days
         // without lessons add no finding, though zero is below three as well.
         school.add_rule("r", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory", limit("min_lessons_per_day", 3));
         lessons(school, {"l1", "l2"});
       },
       {"teacher_daily_min:1:t1"}},
      {"a minimum that is met",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory", limit("min_lessons_per_day", 3));
         lessons(school, {"l1", "l2", "l3"});
       },
       {}},
      {"targets that match nothing give nothing, also for a minimum",
       [](CheckProject& school) {
         // The lesson belongs to t1 while the rule targets t2, so there is no teaching day to hold
         // against the minimum.
         school.add_rule("r", "teacher_daily_min", {.teachers = {"t2"}}, "mandatory", limit("min_lessons_per_day", 3));
         lessons(school, {"l1"});
       },
       {}},
      {"parallel group lessons of a class in one slot count once",
       [](CheckProject& school) {
         school.add_rule("r", "class_daily_max", {.classes = {"k1"}}, "mandatory", limit("max_lessons_per_day", 1));
         school.add_group("g1", "Angol 1");
         school.add_group("g2", "Angol 2");
         // Both groups of k1 are taught in l1. Counting cards would give two and break the limit
         // of one; counting occupied slots gives one.
         lessons(school, {"l1"}, "d1", {.group = "g1"});
         school.add_card("other", {.teacher = "t2", .group = "g2"});
         school.place("other", "d1", "l1");
       },
       {}},
      {"an every-week and a week-A lesson share week A; an all-every-week day is one finding",
       [](CheckProject& school) {
         school.add_rule("r", "class_daily_max", {.classes = {"k1"}}, "mandatory", limit("max_lessons_per_day", 1));
         // On d1 week A has two lessons and week B one, so only week A exceeds the limit. On d2
         // both weeks have the same two lessons, and this is reported once instead of per week.
         lessons(school, {"l1"});
         lessons(school, {"l2"}, "d1", {.week_mode = "A"});
         lessons(school, {"l1", "l2"}, "d2");
       },
       {"class_daily_max:1:k1", "class_daily_max:1:k1"}},
      {"a co-teacher of the targeted teacher is not judged at her limit",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory", limit("max_lessons_per_day", 1));
         for (const char* slot : {"l1", "l2"}) {
           // Both lessons belong to t1 and t2 alike, so t2 also teaches two that day. Only t1 is
           // targeted, and only t1 appears in the result.
           school.add_card(QString("shared") + slot, {}).set_teachers({"t1", "t2"});
           school.place(QString("shared") + slot, "d1", slot);
         }
       },
       {"teacher_daily_max:1:t1"}},
  });
}

TEST(RuleEvaluationTest, TeacherWorkloadAndClassGaps) {
  testing::expect_rule_cases({
      // A teacher's day in week A holds her every-week lessons and her week-A ones.
      {"an every-week lesson and a week-A lesson two slots later leave a gap in week A",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_day", 0));
         // Week A holds l1 and l3 with l2 empty between them. Week B has l1 alone, and a single
         // lesson has no gap.
         lessons(school, {"l1"});
         lessons(school, {"l3"}, "d1", {.week_mode = "A"});
       },
       {"teacher_daily_gaps_max:1:t1"}},
      {"week-A lessons around every-week ones fill week A's day; week B keeps its one gap",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_day", 1));
         // Week B misses l4 between l3 and l5, exactly the one gap allowed. Week A holds l1 to l6
         // without a hole; judging its own three lessons apart from the every-week ones would find
         // three gaps.
         lessons(school, {"l2", "l3", "l5"});
         lessons(school, {"l1", "l4", "l6"}, "d1", {.week_mode = "A"});
       },
       {}},
      {"the weekly gaps of week A count its every-week lessons too",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_week", 0));
         // Week A runs from l1 to l4 without a hole, and week B has l2 and l3 side by side.
         // Looking at l1 and l4 alone would wrongly show two gaps.
         lessons(school, {"l2", "l3"});
         lessons(school, {"l1", "l4"}, "d1", {.week_mode = "A"});
       },
       {}},
      {"a teacher's gap between two every-week lessons",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_day", 0));
         lessons(school, {"l1", "l3"});
       },
       {"teacher_daily_gaps_max:1:t1"}},
      {"an inactive slot is no gap of a teacher",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_day", 0));
         // With l2 inactive, l1 and l3 count as neighbours for a teacher. The next case keeps
         // everything but the kind of rule and expects the opposite for a class.
         school.project.bell_periods.mutable_at("l2").active = false;
         lessons(school, {"l1", "l3"});
       },
       {}},
      {"an inactive slot is a gap of a class",
       [](CheckProject& school) {
         school.add_rule("r", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory", limit("max_gaps_per_day", 0));
         school.project.bell_periods.mutable_at("l2").active = false;
         lessons(school, {"l1", "l3"});
       },
       {"class_daily_gaps_max:1:class:k1"}},
      {"longest run of a teacher",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_consecutive_max", {.teachers = {"t1"}}, "mandatory",
                         limit("max_consecutive_lessons", 2));
         // The run l1 to l3 is one longer than the limit of two; l5 stands apart after the empty
         // l4 and does not lengthen it.
         lessons(school, {"l1", "l2", "l3", "l5"});
       },
       {"teacher_consecutive_max:1:t1"}},
      {"teaching days of a week",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_days_max", {.teachers = {"t1"}}, "mandatory", limit("max_days_per_week", 2));
         // Three days with one lesson each exceed the limit of two days by one.
         for (const char* day : {"d1", "d2", "d3"}) lessons(school, {"l1"}, day);
       },
       {"teacher_weekly_days_max:1:t1"}},
      {"weekly gaps add up the days",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_week", 1));
         // Monday has one gap and Tuesday two, l2 and l3. The total of three is two over the limit
         // of one.
         lessons(school, {"l1", "l3"}, "d1");
         lessons(school, {"l1", "l4"}, "d2");
       },
       {"teacher_weekly_gaps_max:2:t1"}},
      // A lesson still to place may fill one empty lesson: the week is judged by the fewest
      // gaps it can end with, here 3 − 1 against the limit of 1.
      {"weekly gaps beyond what the lessons still to place can fill",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_week", 1));
         lessons(school, {"l1", "l3"}, "d1");
         lessons(school, {"l1", "l4"}, "d2");
         school.add_card("unplaced", {});
       },
       {"teacher_weekly_gaps_max:1:t1"}},
      {"weekly gaps that the lessons still to place can fill",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_week", 1));
         lessons(school, {"l1", "l3"}, "d1");
         lessons(school, {"l1", "l4"}, "d2");
         // The single and the double lesson can fill three places together, as many as there are
         // gaps, so the fewest possible is zero. A double counts for its length, not as one card.
         school.add_card("unplaced", {});
         school.add_card("double unplaced", {.duration = 2});
       },
       {}},
      {"weekly gaps that only another teacher's or an unplanned lesson could fill",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_week", 1));
         lessons(school, {"l1", "l3"}, "d1");
         lessons(school, {"l1", "l3"}, "d2");
         // The two days have one gap each, one more than allowed in total. Neither extra card can
         // lower that: one belongs to t2 and the other is not planned, so the amount stays 1.
         school.add_card("other teacher's", {.teacher = "t2"});
         school.add_card("kept out of planning", {}).planning_enabled = false;
       },
       {"teacher_weekly_gaps_max:1:t1"}},
  });
}

// Each limit at the nearest placement that keeps it, and at the nearest that breaks it.
TEST(RuleEvaluationTest, EachLimitHoldsUpToItsBoundaryAndBreaksJustPastIt) {
  // Each entry holds the same rule with two sets of placements: "inside" must give no finding and
  // "past" exactly the one named.
  struct Boundary {
    const char* name;
    const char* type;
    RuleTargets targets;
    QJsonObject config;
    QStringList inside;  // "day:slot" of t1's math lessons in k1
    QStringList past;
    const char* finding;
  };
  const RuleTargets teacher{.teachers = {"t1"}};
  // The pairs differ as little as possible, so that the right quantity is tested. Four lessons in
  // runs of two pass a run limit of two, while four with a run of three fail; three lessons on two
  // days pass where three on three days fail. For the time window, l2 starts at 08:55 and l4 ends
  // at 11:30, and both edges are allowed; l5 and l1 lie outside.
  const std::vector<Boundary> boundaries = {
      {"two runs of two under a run limit of two", "teacher_consecutive_max", teacher,
       limit("max_consecutive_lessons", 2), {"d1:l1", "d1:l2", "d1:l4", "d1:l5"}, {"d1:l1", "d1:l2", "d1:l3", "d1:l5"},
       "teacher_consecutive_max:1:t1"},
      {"two teaching days, one of them with two lessons", "teacher_weekly_days_max", teacher,
       limit("max_days_per_week", 2), {"d1:l1", "d1:l2", "d2:l1"}, {"d1:l1", "d2:l1", "d3:l1"},
       "teacher_weekly_days_max:1:t1"},
      {"one gap in the week", "teacher_weekly_gaps_max", teacher, limit("max_gaps_per_week", 1),
       {"d1:l1", "d1:l3", "d2:l1", "d2:l2"}, {"d1:l1", "d1:l3", "d2:l1", "d2:l3"}, "teacher_weekly_gaps_max:1:t1"},
      {"the window's last lesson ends at its end", "subject_time_window", {.classes = {"k1"}, .subjects = {"math"}},
       {{"earliest_time", "08:55"}, {"latest_time", "11:30"}}, {"d1:l2", "d1:l4"}, {"d1:l2", "d1:l5"},
       "subject_time_window:0:k1,math"},
      {"the window's first lesson starts at its start", "subject_time_window", {.classes = {"k1"}, .subjects = {"math"}},
       {{"earliest_time", "08:55"}, {"latest_time", "11:30"}}, {"d2:l2"}, {"d2:l1"}, "subject_time_window:0:k1,math"},
      {"runs one shorter than the avoided block", "consecutive_lessons_avoid", {.classes = {"k1"}},
       limit("block_size", 3), {"d1:l1", "d1:l2", "d1:l4", "d1:l5"}, {"d1:l1", "d1:l2", "d1:l3"},
       "consecutive_lessons_avoid:1:class:k1,k1"},
  };
  const auto build = [](const Boundary& boundary, const QStringList& placements) {
    // The placements are copied into the returned function because the parameter is gone by the
    // time it runs. The boundary is held by reference, which works because the vector outlives the
    // calls.
    return [&boundary, placements](CheckProject& school) {
      school.add_rule("r", boundary.type, boundary.targets, "mandatory", boundary.config);
      for (const QString& at : placements) {
        // "d1:l4" splits into day d1 and slot l4; placements are added one at a time since they
        // may fall on different days.
        const QStringList day_and_slot = at.split(u':');
        lessons(school, {day_and_slot[1]}, day_and_slot[0]);
      }
    };
  };
  for (const Boundary& boundary : boundaries) {
    SCOPED_TRACE(boundary.type);
    testing::expect_rule_cases({
        {boundary.name, build(boundary, boundary.inside), {}},
        {"one step past it", build(boundary, boundary.past), {boundary.finding}},
    });
  }
}

// The classic rule types weigh nothing, as warnings or as errors, whatever their priority.
void expect_unweighted(const std::vector<CheckIssue>& found, const char* severity) {
  // An empty list passes without checking anything, so callers first assert which findings there
  // are.
  for (const CheckIssue& issue : found) {
    EXPECT_EQ(issue.severity, severity);
    EXPECT_EQ(issue.effective_weight, 0);
    EXPECT_EQ(issue.quality_penalty, 0);
  }
}

// Teacher t1 teaches at site X, then Y on Monday (one change) and at X twice on Tuesday.
// Days are counted apart: Monday's last lesson at Y and Tuesday's first at X are no change.
void site_week(CheckProject& school, bool tuesday_changes_site) {
  testing::put(school.project.sites, Site{.id = "X", .name = "X"});
  testing::put(school.project.sites, Site{.id = "Y", .name = "Y"});
  // A lesson's site follows from its room, so assigning r1 to X and r2 to Y lets the room of a
  // lesson decide where the teacher is.
  school.project.rooms.mutable_at("r1").site_id = "X";
  school.project.rooms.mutable_at("r2").site_id = "Y";
  lessons(school, {"l1"}, "d1", {.room = "r1"});
  lessons(school, {"l2"}, "d1", {.room = "r2"});
  lessons(school, {"l1"}, "d2", {.room = "r1"});
  // The flag moves this lesson to Y, which raises the week from one change to two. The empty l2
  // between the lessons does not hide the change.
  lessons(school, {"l3"}, "d2", {.room = tuesday_changes_site ? "r2" : "r1"});
}

TEST(RuleEvaluationTest, WeeklySiteTransitionsAddUpTheDaysAgainstTheWeeklyLimit) {
  // The rule's level decides the severity: mandatory gives an error, recommended a warning. The
  // rest of the finding must be the same.
  for (const auto& [level, severity] : {std::pair{"mandatory", "error"}, std::pair{"recommended", "warning"}}) {
    SCOPED_TRACE(level);
    for (const bool tuesday_changes_site : {false, true}) {
      CheckProject school;
      // A high priority is set on purpose: the weight and penalty must stay zero in spite of it.
      school.add_rule("r", "teacher_weekly_site_transitions_max", {.teachers = {"t1"}}, level,
                      limit("max_site_transitions_per_week", 1))
          .priority = 100;
      site_week(school, tuesday_changes_site);
      const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
      if (!tuesday_changes_site) {
        // One change equals the limit and is allowed. If the return to X on Tuesday morning
        // counted, the week would have two and fail here.
        EXPECT_TRUE(found.empty()) << qPrintable(testing::outline(found).join(u" | "));
        continue;
      }
      // This must be an assertion that stops the test, because the lines after it read the first
      // element.
      ASSERT_EQ(testing::outline(found), QStringList{"teacher_weekly_site_transitions_max:1:t1"});
      EXPECT_EQ(found[0].description, "A heti helyszínváltások száma 2, a megengedett maximum 1.");
      EXPECT_EQ(found[0].category, "Terhelés");
      EXPECT_EQ(found[0].rule_id, "r");
      // All four lessons of the week are named, not just the ones around the changes.
      EXPECT_EQ(found[0].lesson_card_ids.size(), 4);
      expect_unweighted(found, severity);
    }
  }
}

TEST(RuleEvaluationTest, ARoomIsUnavailableOnlyInItsOwnIntervalOnItsOwnDay) {
  // Lessons: l2 08:55-09:40, l3 09:50-10:35; the room is closed on Mondays 09:40-10:30.
  const auto closed_room = [](const char* level) {
    // Returns a new school for each case, so lessons of one case cannot affect the next.
    CheckProject school;
    school.add_rule("r", "room_unavailable_time", {.rooms = {"r1"}, .schedule_profiles = {"p"}}, level,
                    {{"weekday", 1}, {"start_time", "09:40"}, {"end_time", "10:30"}})
        .priority = 100;
    return school;
  };
  struct Case {
    const char* name;
    const char* day;
    const char* slot;
    const char* room;
    bool violates;
  };
  // l3 runs until 10:35, past the end of the closed time, but overlaps it from 09:50 to 10:30, and
  // partial overlap is enough. l2 ends at 09:40, the very minute the closure starts, and is
  // accepted.
  const std::vector<Case> cases = {
      {"reaches into the closed time", "d1", "l3", "r1", true},
      {"ends when the closed time begins", "d1", "l2", "r1", false},
      {"another day", "d2", "l3", "r1", false},
      {"another room", "d1", "l3", "r2", false},
  };
  for (const auto& [level, severity] : {std::pair{"mandatory", "error"}, std::pair{"recommended", "warning"}}) {
    for (const Case& item : cases) {
      SCOPED_TRACE(std::string(level) + ": " + item.name);
      CheckProject school = closed_room(level);
      lessons(school, {item.slot}, item.day, {.room = QString(item.room)});
      const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
      if (!item.violates) {
        EXPECT_TRUE(found.empty()) << qPrintable(testing::outline(found).join(u" | "));
        continue;
      }
      ASSERT_EQ(testing::outline(found), QStringList{"room_unavailable_time:0:r1"});
      EXPECT_EQ(found[0].description, "Az óra a megadott nem elérhető időszakba esik.");
      EXPECT_EQ(found[0].category, "Elérhetőség");
      // The id is the one the lesson helper composes, here "cl3d1" for slot l3 on day d1.
      EXPECT_EQ(found[0].lesson_card_ids, QStringList{QStringLiteral("c%1%2").arg(item.slot, item.day)});
      expect_unweighted(found, severity);
    }
  }
}

TEST(RuleEvaluationTest, SiteTransitionsAreBrokenByAnUnknownSite) {
  const auto build = [](bool middle_site_known) {
    return [middle_site_known](CheckProject& school) {
      testing::put(school.project.sites, Site{.id = "X", .name = "X"});
      testing::put(school.project.sites, Site{.id = "Y", .name = "Y"});
      testing::put(school.project.rooms, Room{.id = "rx", .name = "RX", .code = "rx", .site_id = "X"});
      testing::put(school.project.rooms, Room{.id = "ry", .name = "RY", .code = "ry", .site_id = "Y"});
      // The room in the middle either has no site or is at Y, and nothing else differs between the
      // two cases.
      school.project.rooms.mutable_at("r1").site_id = middle_site_known ? "Y" : "";
      school.add_rule("r", "teacher_daily_site_transitions_max", {.teachers = {"t1"}}, "mandatory",
                      limit("max_site_transitions_per_day", 0));
      // With the limit at zero, any counted change is reported. X to Y on both sides of an unknown
      // site is not counted, since neither neighbouring pair has two known sites; with Y in the
      // middle, X to Y counts one and Y to Y none.
      lessons(school, {"l1"}, "d1", {.room = "rx"});
      lessons(school, {"l2"}, "d1", {.room = "r1"});
      lessons(school, {"l3"}, "d1", {.room = "ry"});
    };
  };
  testing::expect_rule_cases({
      {"X, unknown, Y", build(false), {}},
      {"X, Y, Y", build(true), {"teacher_daily_site_transitions_max:1:t1"}},
  });
}

TEST(RuleEvaluationTest, UnavailableTimesAndTimeWindowsCompareRealIntervals) {
  const auto unavailable = [](const char* lesson_end) {
    return [lesson_end](CheckProject& school) {
      // The bell times of l2 are changed so that the same slot ends either inside the unavailable
      // interval or exactly at its start. This shows that clock times are compared, not slot
      // numbers.
      BellPeriod& slot = school.project.bell_periods.mutable_at("l2");
      slot.start_time = "09:15";
      slot.end_time = lesson_end;
      school.add_rule("r", "teacher_unavailable_time", {.teachers = {"t1"}}, "mandatory",
                      {{"weekday", 1}, {"start_time", "10:00"}, {"end_time", "11:00"}});
      lessons(school, {"l2"});
      // On its usual times l3 overlaps 10:00 to 11:00, but d2 is not the rule's weekday, so this
      // lesson must add no finding.
      lessons(school, {"l3"}, "d2");
    };
  };
  testing::expect_rule_cases({
      {"09:15-10:05 reaches into 10:00-11:00", unavailable("10:05"), {"teacher_unavailable_time:0:t1"}},
      {"09:15-10:00 only touches it", unavailable("10:00"), {}},
      {"a lesson after the subject's window",
       [](CheckProject& school) {
         school.add_rule("r", "subject_time_window", {.subjects = {"math"}}, "mandatory",
                         {{"earliest_time", "08:00"}, {"latest_time", "12:25"}});
         // l5 ends at 12:25, exactly at the window's end, and is accepted; l6 starts after it.
         // That leaves one finding for two lessons.
         lessons(school, {"l5", "l6"});
       },
       {"subject_time_window:0:math"}},
  });
}

TEST(RuleEvaluationTest, ConsecutiveLessonsAndRoomPreference) {
  // Returns a setup that differs only in the rule type and the slots, so avoiding and requiring a
  // block of two can be compared on the same lessons.
  const auto consecutive = [](const char* type, const QStringList& starts) {
    return [type, starts](CheckProject& school) {
      school.add_rule("r", type, {.classes = {"k1"}}, "mandatory", limit("block_size", 2));
      lessons(school, starts);
    };
  };
  // A pair holds one avoided block. A triple holds two, l1 with l2 and l2 with l3, hence the
  // amount 2. For the required block, l1 and l3 do not touch, so one is missing.
  testing::expect_rule_cases({
      {"avoided pair", consecutive("consecutive_lessons_avoid", {"l1", "l2"}), {"consecutive_lessons_avoid:1:class:k1,k1"}},
      {"avoided triple", consecutive("consecutive_lessons_avoid", {"l1", "l2", "l3"}),
       {"consecutive_lessons_avoid:2:class:k1,k1"}},
      {"required block missing", consecutive("consecutive_lessons_required", {"l1", "l3"}),
       {"consecutive_lessons_required:1:class:k1,k1"}},
      {"required block present", consecutive("consecutive_lessons_required", {"l1", "l2"}), {}},
      {"rooms outside the allowed set; a card without a room is not judged",
       [](CheckProject& school) {
         // Only r1 is allowed. The lesson in r2 gives the single finding, and the one without a
         // room gives none.
         school.add_rule("r", "room_preference_policy", {.subjects = {"math"}, .rooms = {"r1"}});
         lessons(school, {"l1"}, "d1", {.room = "r1"});
         lessons(school, {"l2"}, "d1", {.room = "r2"});
         lessons(school, {"l3"});
       },
       {"room_preference_policy:1:math,r1"}},
  });
}

TEST(RuleEvaluationTest, LinkedLessonsWaitForAllMembersOnlyInASingleCardPreview) {
  CheckProject school;
  school.add_group("g1", "Angol 1");
  school.add_group("g2", "Angol 2");
  school.add_card("a", {.group = "g1"});
  school.add_card("b", {.teacher = "t2", .group = "g2"});
  school.place("a", "d1", "l1");
  school.add_rule("r", "parallel_groups_same_time", {.groups = {"g1", "g2"}}, "recommended");

  // The full check reports the pair while b is still unplaced, and names both cards.
  const std::vector<CheckIssue> full = testing::rule_findings(school.project, "r");
  ASSERT_EQ(testing::outline(full), QStringList{"parallel_groups_same_time:0:a,b"});
  EXPECT_EQ(full[0].severity, "warning");
  EXPECT_EQ(full[0].effective_weight, 0);
  // The last argument switches to the single-card preview, where a missing partner is no violation
  // yet: placing the first of two linked lessons would otherwise always be reported.
  EXPECT_TRUE(testing::rule_findings(school.project, "r", true).empty());

  school.place("b", "d1", "l1");
  EXPECT_TRUE(testing::rule_findings(school.project, "r").empty());
  // Once both are placed, in different slots, the preview reports the pair as well.
  school.place("b", "d1", "l2");
  EXPECT_EQ(testing::outline(testing::rule_findings(school.project, "r", true)),
            QStringList{"parallel_groups_same_time:0:a,b"});
}

TEST(RuleEvaluationTest, ExtendedWarningsWeighByPriorityAndErrorsDoNot) {
  // Priority 100 gives a warning the weight 900, and the penalty is that weight times the
  // violation: 900 × 3 = 2700. The same rule as mandatory gives an error with neither.
  for (const auto& [level, severity, weight, penalty] :
       {std::tuple{"recommended", "warning", 900, 2700}, std::tuple{"mandatory", "error", 0, 0}}) {
    SCOPED_TRACE(level);
    CheckProject school;
    school.add_rule("r", "time_window_weekly_max", {.teachers = {"t1"}}, level,
                    {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 0}, {"week_mode", "every"},
                     {"count_mode", "occurrence"}})
        .priority = 100;
    // Three lessons in l1 against a maximum of zero make the violation 3. They run every week, so
    // both week A and week B hold all three.
    for (const char* day : {"d1", "d2", "d3"}) lessons(school, {"l1"}, day);
    const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
    ASSERT_EQ(found.size(), 2U);  // week A and week B
    EXPECT_EQ(found[0].violation_value, 3);
    EXPECT_EQ(found[0].severity, severity);
    EXPECT_EQ(found[0].effective_weight, weight);
    EXPECT_EQ(found[0].quality_penalty, penalty);
  }
}

// A rule whose periods were deleted from the project says so, with the ids it names, beside
// what it still finds on the periods that exist; a rule whose periods all exist says nothing.
TEST(RuleEvaluationTest, ARuleNamingAPeriodThatDoesNotExistIsReportedWithTheIds) {
  struct Case {
    const char* name;
    const char* rule_type;
    QJsonObject config;
    QStringList expected;
  };
  // In the first case the surviving period l1 is still judged, so its limit of zero is exceeded
  // next to the configuration finding. In the last case the only period is gone, so there is
  // nothing left to compare and the configuration finding stands alone.
  const Case cases[] = {
      {"a window over a lost period",
       "time_window_weekly_max",
       {{"period_ids", QJsonArray{"l1", "torolt"}}, {"max_per_week", 0}, {"week_mode", "every"},
        {"count_mode", "occurrence"}},
       {"rule_configuration_invalid:1:r", "teacher_time_window_limit_violation:1:t1",
        "teacher_time_window_limit_violation:1:t1"}},  // weeks A and B
      {"a window over existing periods",
       "time_window_weekly_max",
       {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 1}, {"week_mode", "every"}, {"count_mode", "occurrence"}},
       {}},
      {"a latest period that is gone",
       "target_latest_period",
       {{"period_id", "torolt"}, {"limit_mode", "start"}, {"week_mode", "every"}},
       {"rule_configuration_invalid:1:r"}},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.name);
    CheckProject school;
    school.add_rule("r", expected.rule_type, {.teachers = {"t1"}}, "mandatory", expected.config).name = "Ablak";
    lessons(school, {"l1"});
    const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
    EXPECT_EQ(testing::outline(found).join(u" | ").toStdString(), expected.expected.join(u" | ").toStdString());
    // The configuration finding comes first in the expected order, so the first description must
    // contain the lost id. The case without findings is skipped, as there is no first element to
    // read.
    if (!expected.expected.isEmpty() && !found.empty()) {
      EXPECT_TRUE(found.front().description.contains(QStringLiteral("torolt"))) << found.front().description.toStdString();
    }
  }
}

TEST(RuleEvaluationTest, ADamagedConfigurationBecomesOneFindingNamingTheRule) {
  // The limit is once a text, once absent and once a boolean; none may be taken as a number.
  for (const QJsonObject& config :
       {QJsonObject{{"max_lessons_per_day", "sok"}}, QJsonObject{}, QJsonObject{{"max_lessons_per_day", true}}}) {
    CheckProject school;
    // The rule is merely recommended, yet its broken configuration is reported as an error, since
    // the level concerns the timetable and not the rule's own settings.
    school.add_rule("r", "teacher_daily_max", {.teachers = {"t1"}}, "recommended", config).name = "Napi korlát";
    lessons(school, {"l1", "l2"});
    const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
    // Exactly one finding is expected: without a readable limit, the two lessons are not judged at
    // all.
    ASSERT_EQ(testing::outline(found), QStringList{"rule_configuration_invalid:1:r"});
    EXPECT_EQ(found[0].severity, "error");
    EXPECT_EQ(found[0].rule_id, "r");
    // The text must hold the rule's name in quotes and the key at fault, so that the user can find
    // the setting.
    EXPECT_TRUE(found[0].description.contains(u"„Napi korlát”")) << qPrintable(found[0].description);
    EXPECT_TRUE(found[0].description.contains(u"max_lessons_per_day"));
  }
}

}  // namespace
}  // namespace zorvek
