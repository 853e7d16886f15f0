/*
 * Runs the finer timetable rules on small schools built in memory and compares their findings with
 * short expected lines; a last test reads clock texts from several threads. A table case is a
 * label, a function that fills the school with lessons and a rule of id "r", and the lines
 * expected, with an empty list meaning that the rule is kept. A line holds the check type, a
 * number and the ids concerned. The number depends on the rule: five minutes missing from a lunch
 * break, five periods above an allowed difference, or the length of a gap itself.
 */
#include "application/checks/clock_minutes.h"
#include "application/checks/extended_rules.h"
#include "tests/application/checks/rule_test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zorvek {
namespace {

using testing::CheckProject;

// Adds the card first and then places it, since the placement refers to the card by its id.
void lesson(CheckProject& school, const QString& id, const QString& day, const QString& slot,
            const CheckProject::CardSpec& spec) {
  school.add_card(id, spec);
  school.place(id, day, slot);
}

// Leaves the card at the fixture's defaults. The cases below rely on these: such a lesson counts
// for teacher t1 and subject math, and runs weekly unless a spec says otherwise.
void lesson(CheckProject& school, const QString& id, const QString& day, const QString& slot) {
  lesson(school, id, day, slot, CheckProject::CardSpec{});
}

void set_times(CheckProject& school, const QString& slot, const char* start, const char* end) {
  BellPeriod& period = school.project.bell_periods.mutable_at(slot);
  period.start_time = start;
  period.end_time = end;
}

// Ties a card to structure "s", the one the block rules name. The occurrence id is derived from
// the card id, so different cards get different occurrences.
void add_structure(CheckProject& school, const QString& card_id) {
  testing::put(school.project.lesson_structure_occurrences,
               LessonStructureOccurrence{.id = "o-" + card_id, .structure_id = "s", .lesson_card_id = card_id});
}

// The window is 120 minutes long and covers Monday. With only_if_before_and_after off, a day is
// judged even if it has lessons on just one side of the window.
QJsonObject lunch_rule() {
  return {{"start_time", "11:30"}, {"end_time", "13:30"}, {"min_free_minutes", 30},
          {"weekdays", QJsonArray{1}},  {"only_if_before_and_after", false}};
}

// Lessons 11:00-12:00 in room r1 (site A) and 12:45-13:30 in room r2 (site B) on Monday.
void two_site_lunch(CheckProject& school, std::optional<int> travel_minutes) {
  testing::put(school.project.sites, Site{.id = "A", .name = "Alsó"});
  testing::put(school.project.sites, Site{.id = "B", .name = "Felső"});
  school.project.rooms.mutable_at("r1").site_id = "A";
  school.project.rooms.mutable_at("r2").site_id = "B";
  // Without a value no travel time between the sites is stored at all, which is a different case
  // from a trip of 0 minutes.
  if (travel_minutes) {
    testing::put(school.project.site_travel_times,
                 SiteTravelTime{.id = "AB", .from_site_id = "A", .to_site_id = "B", .travel_minutes = *travel_minutes});
  }
  // The lessons leave 45 minutes between 12:00 and 12:45, inside the lunch window. A trip of 20
  // minutes leaves 25, which is 5 short of the required 30; a trip of 5 leaves 40 and is enough.
  // The sixth period is moved too, so that it starts after the fifth has ended.
  set_times(school, "l4", "11:00", "12:00");
  set_times(school, "l5", "12:45", "13:30");
  set_times(school, "l6", "13:40", "14:25");
  lesson(school, "before", "d1", "l4", {.room = "r1"});
  lesson(school, "after", "d1", "l5", {.room = "r2"});
  school.add_rule("r", "teacher_lunch_break_min", {.teachers = {"t1"}}, "recommended", lunch_rule());
}

TEST(ExtendedRulesTest, LunchBreakCountsTheTripAndDistrustsAMissingOne) {
  testing::expect_rule_cases({
      {"a 20-minute trip leaves 25 free minutes", [](CheckProject& school) { two_site_lunch(school, 20); },
       {"teacher_lunch_break_violation:5:t1", "teacher_lunch_break_violation:5:t1"}},
      {"a short trip leaves enough", [](CheckProject& school) { two_site_lunch(school, 5); }, {}},
      {"an unknown trip makes the day uncertain although 45 minutes are free",
       [](CheckProject& school) { two_site_lunch(school, std::nullopt); },
       {"teacher_lunch_break_unknown:1:t1", "teacher_lunch_break_unknown:1:t1"}},
      {"a morning-only teacher is skipped when lessons on both sides are required",
       [](CheckProject& school) {
         QJsonObject config = lunch_rule();
         config["only_if_before_and_after"] = true;
         // 240 minutes cannot fit into a window of 120, so the rule would be broken if the day
         // were judged. An empty result therefore shows that the day was skipped.
         config["min_free_minutes"] = 240;
         school.add_rule("r", "teacher_lunch_break_min", {.teachers = {"t1"}}, "recommended", config);
         lesson(school, "morning", "d1", "l1");
       },
       {}},
  });
  // The uncertain day is a warning even under a mandatory rule.
  CheckProject school;
  two_site_lunch(school, std::nullopt);
  // Raising the level must not turn the uncertain finding into an error, because the missing
  // travel time leaves open whether the break is really too short.
  school.project.timetable_rules.mutable_at("r").requirement_level = "mandatory";
  EXPECT_EQ(testing::rule_findings(school.project, "r").at(0).severity, "warning");
}

TEST(ExtendedRulesTest, LoadRules) {
  const auto balance = [](bool include_empty) {
    return [include_empty](CheckProject& school) {
      school.add_rule("r", "daily_load_balance", {.teachers = {"t1"}}, "recommended",
                      {{"weekdays", QJsonArray{1, 2, 3, 4, 5}}, {"max_difference", 1},
                       {"include_empty_days", include_empty}, {"week_mode", "A"}});
      // Tuesday stays empty while the other four days carry one lesson of six periods. Counting
      // Tuesday gives a difference of 6 - 0 = 6, which is 5 above the allowed 1; leaving it out
      // gives 6 - 6 = 0.
      for (const char* day : {"d1", "d3", "d4", "d5"}) lesson(school, QString("six") + day, day, "l1", {.duration = 6});
    };
  };
  testing::expect_rule_cases({
      {"loads 6, 0, 6, 6, 6 with the empty day", balance(true), {"teacher_daily_balance_violation:5:t1"}},
      {"loads 6, 0, 6, 6, 6 without it", balance(false), {}},
      {"a profile without afternoon threshold is named once and loads nothing",
       [](CheckProject& school) {
         // With a maximum of 0 a counted afternoon lesson would break the rule. The single
         // configuration finding, which names profile p, shows that nothing was counted without a
         // threshold.
         school.add_rule("r", "afternoon_load_limit", {.teachers = {"t1"}}, "recommended",
                         {{"metric", "daily_periods"}, {"maximum", 0}, {"week_mode", "every"}});
         lesson(school, "late", "d1", "l6");
       },
       {"rule_configuration_invalid:1:p"}},
      {"afternoon days of a week",
       [](CheckProject& school) {
         // The afternoon includes its starting period, so the lesson in l5 counts as well as the
         // one in l6. That makes two afternoon days against a maximum of one; the lesson in l1
         // adds none.
         school.project.schedule_profiles.mutable_at("p").afternoon_start_period_id = "l5";
         school.add_rule("r", "afternoon_load_limit", {.teachers = {"t1"}}, "recommended",
                         {{"metric", "weekly_days"}, {"maximum", 1}, {"week_mode", "B"}});
         lesson(school, "late1", "d1", "l6");
         lesson(school, "late2", "d2", "l5");
         lesson(school, "early", "d3", "l1");
       },
       {"teacher_afternoon_day_limit_violation:1:t1"}},
      {"weekly time window counted by periods",
       [](CheckProject& school) {
         // Counting by period, the double lesson fills l1 and l2 and the single one fills l2
         // again: 2 + 1 = 3 against a maximum of 2. The finding keeps its teacher_ prefix although
         // the target is a class.
         school.add_rule("r", "time_window_weekly_max", {.classes = {"k1"}}, "recommended",
                         {{"period_ids", QJsonArray{"l1", "l2"}}, {"max_per_week", 2}, {"week_mode", "A"},
                          {"count_mode", "period"}});
         lesson(school, "double", "d1", "l1", {.duration = 2});
         lesson(school, "single", "d2", "l2");
         lesson(school, "outside", "d3", "l3");
       },
       {"teacher_time_window_limit_violation:1:k1"}},
  });
}

TEST(ExtendedRulesTest, LateLessonsAndStarts) {
  // Builds one day for t1 with the afternoon starting at l5. From l1 to l5 the periods l2, l3 and
  // l4 lie between, so the gap is 3 and reaches the minimum of 2; the finding gives the gap, not
  // the excess. From l3 only l4 lies between. Without a morning lesson there is no gap to measure.
  const auto isolated = [](const QStringList& starts) {
    return [starts](CheckProject& school) {
      school.project.schedule_profiles.mutable_at("p").afternoon_start_period_id = "l5";
      school.add_rule("r", "isolated_late_lesson", {.teachers = {"t1"}}, "recommended",
                      {{"min_gap_periods", 2}, {"week_mode", "A"}});
      for (const QString& start : starts) lesson(school, "c" + start, "d1", start);
    };
  };
  // In finish mode the last period of the lesson is held against the limit l4. A double from l3
  // ends in l4 and fits, while one from l4 ends in l5, one period too late.
  const auto latest = [](const char* start) {
    return [start](CheckProject& school) {
      school.add_rule("r", "target_latest_period", {.classes = {"k1"}}, "recommended",
                      {{"period_id", "l4"}, {"limit_mode", "finish"}, {"week_mode", "A"}});
      lesson(school, "double", "d1", start, {.duration = 2});
    };
  };
  testing::expect_rule_cases({
      {"a late lesson three periods after the morning", isolated({"l1", "l5"}), {"isolated_late_lesson_violation:3:t1"}},
      {"a late lesson one period after the morning", isolated({"l3", "l5"}), {}},
      {"a day of afternoon lessons only", isolated({"l5", "l6"}), {}},
      {"a double finishing in the limit", latest("l3"), {}},
      {"a double finishing after the limit", latest("l4"), {"target_latest_period_violation:1:k1"}},
      {"late starts above the weekly maximum",
       [](CheckProject& school) {
         // Monday and Tuesday start after l1 and Wednesday starts in it, so there are two late
         // days against a maximum of one. The number counts days, not how late they start.
         school.add_rule("r", "late_start_days_max", {.teachers = {"t1"}}, "recommended",
                         {{"earliest_period_id", "l1"}, {"max_days_per_week", 1}, {"week_mode", "A"}});
         lesson(school, "late1", "d1", "l2");
         lesson(school, "late2", "d2", "l3");
         lesson(school, "early", "d3", "l1");
       },
       {"target_late_start_violation:1:t1"}},
  });
}

TEST(ExtendedRulesTest, DistributionAndRelations) {
  const auto distribution = [](const char* second_day) {
    return [second_day](CheckProject& school) {
      // The gap is the number of days lying between two lessons. Monday and Tuesday have none
      // between them, Monday and Wednesday have one, which is the value asked for.
      school.add_rule("r", "weekly_distribution", {.subjects = {"math"}}, "recommended",
                      {{"metric", "min_day_gap"}, {"value", 1}, {"lesson_structure_ids", QJsonArray{}},
                       {"week_mode", "A"}});
      lesson(school, "monday", "d1", "l1");
      lesson(school, "other", second_day, "l1");
    };
  };
  const auto relation = [](const char* second_day, const char* second_slot) {
    return [second_day, second_slot](CheckProject& school) {
      // The gap counts the periods between the lessons: l1 and l2 leave none, l1 and l3 leave one.
      // Even with same_day off, a lesson on another day does not satisfy this relation.
      school.add_rule("r", "lesson_relation", {}, "recommended",
                      {{"relation", "minimum_gap"}, {"first_card_ids", QJsonArray{"first"}},
                       {"second_card_ids", QJsonArray{"second"}}, {"minimum_periods", 1}, {"minimum_minutes", 0},
                       {"directed", false}, {"same_day", false}, {"allowed_break_ids", QJsonArray{}},
                       {"week_mode", "every"}});
      lesson(school, "first", "d1", "l1");
      // With a null day neither a second card nor a placement is added here, and the rule still
      // reports the pair it names.
      if (second_day != nullptr) lesson(school, "second", second_day, second_slot, {.teacher = "t2"});
    };
  };
  testing::expect_rule_cases({
      {"Monday and Tuesday are too close", distribution("d2"), {"weekly_distribution_violation:1:math"}},
      {"Monday and Wednesday are far enough", distribution("d3"), {}},
      {"a second lesson on another day cannot keep the gap", relation("d2", "l5"),
       {"lesson_relation_violation:1:first,second"}},
      {"a second lesson adjacent on the same day", relation("d1", "l2"), {"lesson_relation_violation:1:first,second"}},
      {"a second lesson a period later", relation("d1", "l3"), {}},
      {"an unplaced second card", relation(nullptr, nullptr), {"lesson_relation_violation:1:first,second"}},
  });
}

// A spread over at least N days is judged by what the plan can still become: every lesson of
// the rule still to place may add a day, so a plan being built is not refused for its first
// lesson, while lessons that can no longer reach the spread break it.
TEST(ExtendedRulesTest, DistinctDaysCountTheLessonsStillToPlace) {
  // The reachable days are the distinct days already used plus the lessons that can still be
  // placed. Two lessons on d1 and one left give 1 + 1 = 2, one short of a spread of 3.
  const auto spread = [](int days, std::vector<const char*> placed_days, int unplaced, bool unplaced_planned = true) {
    return [=](CheckProject& school) {
      school.add_rule("r", "weekly_distribution", {.subjects = {"math"}}, "mandatory",
                      {{"metric", "min_distinct_days"}, {"value", days}, {"lesson_structure_ids", QJsonArray{}},
                       {"week_mode", "A"}});
      int next = 0;
      for (const char* day : placed_days) lesson(school, QStringLiteral("p%1").arg(++next), day, "l1");
      for (int card = 0; card < unplaced; ++card) {
        // A card kept out of planning adds no possible day, so one placed lesson then stays at 1
        // of 2.
        school.add_card(QStringLiteral("u%1").arg(card), {}).planning_enabled = unplaced_planned;
      }
      // An unplaced card of another subject must not count as a possible day. If it did, two
      // lessons on d1 with nothing left would reach 1 + 1 = 2 and pass.
      school.add_card("other_subject", {.subject = "art"});
    };
  };
  testing::expect_rule_cases({
      {"the first of two lessons, the second still to place", spread(2, {"d1"}, 1), {}},
      {"two lessons on one day, nothing left to place", spread(2, {"d1", "d1"}, 0),
       {"weekly_distribution_violation:1:math"}},
      {"two lessons on one day, one left for a third day", spread(3, {"d1", "d1"}, 1),
       {"weekly_distribution_violation:1:math"}},
      {"one lesson placed, the other kept out of planning", spread(2, {"d1"}, 1, false),
       {"weekly_distribution_violation:1:math"}},
      {"two days reached, a third lesson still to place", spread(2, {"d1", "d2"}, 1), {}},
  });
}

// Two lessons named to be at one time: a weekly lesson and one of week B in the same period
// keep it; a lesson two periods later or on another day does not.
TEST(ExtendedRulesTest, SameTimeRelations) {
  // Both minimum gaps are 0, so the shared day and period decide. The number is 1 for a lesson two
  // periods later as well as for one on another day, so it does not measure the distance.
  const auto same_time = [](const char* second_day, const char* second_slot) {
    return [second_day, second_slot](CheckProject& school) {
      school.add_rule("r", "lesson_relation", {}, "mandatory",
                      {{"relation", "same_time"}, {"first_card_ids", QJsonArray{"first"}},
                       {"second_card_ids", QJsonArray{"second"}}, {"minimum_periods", 0}, {"minimum_minutes", 0},
                       {"directed", true}, {"same_day", true}, {"allowed_break_ids", QJsonArray{}},
                       {"week_mode", "every"}});
      lesson(school, "first", "d1", "l1");
      lesson(school, "second", second_day, second_slot, {.teacher = "t2", .week_mode = "B"});
    };
  };
  testing::expect_rule_cases({
      {"in the same period", same_time("d1", "l1"), {}},
      {"two periods later", same_time("d1", "l3"), {"lesson_relation_violation:1:first,second"}},
      {"on another day", same_time("d2", "l1"), {"lesson_relation_violation:1:first,second"}},
  });
}

TEST(ExtendedRulesTest, BlockRules) {
  const auto block = [](const char* type, const char* start, const char* break_start, const char* break_end) {
    return [=](CheckProject& school) {
      testing::put(school.project.bell_periods,
                   BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break", .label = "Szünet",
                              .start_time = break_start, .end_time = break_end});
      const QJsonObject common{{"lesson_structure_ids", QJsonArray{"s"}}, {"durations", QJsonArray{2}},
                               {"week_mode", "every"}};
      QJsonObject config = common;
      // The two rule types share the structure and duration filters but read different keys: the
      // periods a block may start in, or the breaks it may not run across.
      if (QString(type) == "block_start_window") config["allowed_period_ids"] = QJsonArray{"l1"};
      else config["break_ids"] = QJsonArray{"br"};
      school.add_rule("r", type, {.classes = {"k1"}}, "recommended", config);
      lesson(school, "block", "d1", start, {.duration = 2});
      // This lesson has the duration asked for and starts in l2, outside the allowed l1. The case
      // without findings thus also proves that lessons outside structure s are passed over.
      lesson(school, "loose", "d2", "l2", {.duration = 2});  // in no structure
      add_structure(school, "block");
    };
  };
  testing::expect_rule_cases({
      {"a block starting in an allowed period", block("block_start_window", "l1", "08:45", "08:55"), {}},
      {"a block starting elsewhere", block("block_start_window", "l2", "08:45", "08:55"),
       {"block_start_window_violation:1:block"}},
      {"a break inside the block", block("block_forbidden_break", "l1", "08:45", "08:55"),
       {"block_crosses_forbidden_break:1:block"}},
      {"a break starting with the block", block("block_forbidden_break", "l2", "08:55", "09:00"), {}},
  });
}

// The maximum is 0, so the number equals the lessons counted: the weekly one and that of week A
// make 2, and the one of week B is left out.
TEST(ExtendedRulesTest, AWeekARuleIgnoresWeekBAndCountsEveryWeekOnce) {
  CheckProject school;
  school.add_rule("r", "time_window_weekly_max", {.teachers = {"t1"}}, "recommended",
                  {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 0}, {"week_mode", "A"},
                   {"count_mode", "occurrence"}});
  lesson(school, "every", "d1", "l1");
  lesson(school, "week_b", "d2", "l1", {.week_mode = "B"});
  lesson(school, "week_a", "d3", "l1", {.week_mode = "A"});
  EXPECT_EQ(testing::outline(testing::rule_findings(school.project, "r")),
            QStringList{"teacher_time_window_limit_violation:2:t1"});
}

TEST(ExtendedRulesTest, OtherRuleTypesGiveNoViolations) {
  CheckProject school;
  lesson(school, "a", "d1", "l1");
  // A limit of 0 is exceeded by the one placed lesson, so the empty answer comes from the rule
  // type and not from a plan that happens to keep the rule.
  const TimetableRule& rule = school.add_rule("r", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory",
                                              {{"max_lessons_per_day", 0}});
  const std::vector<PlacementFact> facts = placement_facts(school.project);
  EXPECT_TRUE(evaluate_finer_rule(school.project, {&facts[0]}, rule).empty());
}

TEST(ClockMinutesTest, ReadsClockTextsFromManyThreadsWithABoundedMemo) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&wrong, thread] {
      // Steps of 3 shifted by the thread number cover the whole day between them. The last thread
      // reads the same texts as the first, so threads also meet on equal entries.
      for (int minute = 0; minute < 24 * 60; minute += 3) {
        const int value = (minute + thread) % (24 * 60);
        const QString text = QStringLiteral("%1:%2").arg(value / 60).arg(value % 60, 2, 10, QChar(u'0'));
        // An empty result differs from any number, so a text that could not be read counts as
        // wrong too. The counter is atomic because the threads share it.
        if (clock_minutes(text) != value) ++wrong;
      }
    });
  }
  // Joining comes before the counter and the memo size are read, so both are final by then.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_LE(clock_minutes_memo_size(), CLOCK_MINUTES_MEMO_SIZE);
  EXPECT_EQ(clock_minutes("9:05"), 545);
  EXPECT_EQ(clock_minutes("délben"), std::nullopt);
}

}  // namespace
}  // namespace zorvek
