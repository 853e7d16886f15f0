#include "tests/application/checks/rule_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::RuleCase;

QJsonObject limit(const char* key, int value) { return {{key, value}}; }

// Cards "c<slot><day>" of teacher t1 (or the given spec) placed at the slots on day d1.
void lessons(CheckProject& school, const QStringList& starts, const QString& day, const CheckProject::CardSpec& spec) {
  for (const QString& slot : starts) {
    const QString id = "c" + slot + day;
    school.add_card(id, spec);
    school.place(id, day, slot);
  }
}

void lessons(CheckProject& school, const QStringList& starts, const QString& day = "d1") {
  lessons(school, starts, day, CheckProject::CardSpec{});
}

TEST(RuleEvaluationTest, DailyLessonCounts) {
  testing::expect_rule_cases({
      {"a minimum is judged only on days with lessons",
       [](CheckProject& school) {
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
         school.add_rule("r", "teacher_daily_min", {.teachers = {"t2"}}, "mandatory", limit("min_lessons_per_day", 3));
         lessons(school, {"l1"});
       },
       {}},
      {"parallel group lessons of a class in one slot count once",
       [](CheckProject& school) {
         school.add_rule("r", "class_daily_max", {.classes = {"k1"}}, "mandatory", limit("max_lessons_per_day", 1));
         school.add_group("g1", "Angol 1");
         school.add_group("g2", "Angol 2");
         lessons(school, {"l1"}, "d1", {.group = "g1"});
         school.add_card("other", {.teacher = "t2", .group = "g2"});
         school.place("other", "d1", "l1");
       },
       {}},
      {"an every-week and a week-A lesson share week A; an all-every-week day is one finding",
       [](CheckProject& school) {
         school.add_rule("r", "class_daily_max", {.classes = {"k1"}}, "mandatory", limit("max_lessons_per_day", 1));
         lessons(school, {"l1"});
         lessons(school, {"l2"}, "d1", {.week_mode = "A"});
         lessons(school, {"l1", "l2"}, "d2");
       },
       {"class_daily_max:1:k1", "class_daily_max:1:k1"}},
      {"a co-teacher of the targeted teacher is not judged at her limit",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory", limit("max_lessons_per_day", 1));
         for (const char* slot : {"l1", "l2"}) {
           school.add_card(QString("shared") + slot, {}).set_teachers({"t1", "t2"});
           school.place(QString("shared") + slot, "d1", slot);
         }
       },
       {"teacher_daily_max:1:t1"}},
  });
}

TEST(RuleEvaluationTest, TeacherWorkloadAndClassGaps) {
  testing::expect_rule_cases({
      {"every-week and week-A lessons fall into different gap buckets",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_daily_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_day", 0));
         lessons(school, {"l1"});
         lessons(school, {"l3"}, "d1", {.week_mode = "A"});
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
         lessons(school, {"l1", "l2", "l3", "l5"});
       },
       {"teacher_consecutive_max:1:t1"}},
      {"teaching days of a week",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_days_max", {.teachers = {"t1"}}, "mandatory", limit("max_days_per_week", 2));
         for (const char* day : {"d1", "d2", "d3"}) lessons(school, {"l1"}, day);
       },
       {"teacher_weekly_days_max:1:t1"}},
      {"weekly gaps add up the days",
       [](CheckProject& school) {
         school.add_rule("r", "teacher_weekly_gaps_max", {.teachers = {"t1"}}, "mandatory", limit("max_gaps_per_week", 1));
         lessons(school, {"l1", "l3"}, "d1");
         lessons(school, {"l1", "l4"}, "d2");
       },
       {"teacher_weekly_gaps_max:2:t1"}},
  });
}

TEST(RuleEvaluationTest, SiteTransitionsAreBrokenByAnUnknownSite) {
  const auto build = [](bool middle_site_known) {
    return [middle_site_known](CheckProject& school) {
      testing::put(school.project.sites, Site{.id = "X", .name = "X"});
      testing::put(school.project.sites, Site{.id = "Y", .name = "Y"});
      testing::put(school.project.rooms, Room{.id = "rx", .name = "RX", .code = "rx", .site_id = "X"});
      testing::put(school.project.rooms, Room{.id = "ry", .name = "RY", .code = "ry", .site_id = "Y"});
      school.project.rooms.mutable_at("r1").site_id = middle_site_known ? "Y" : "";
      school.add_rule("r", "teacher_daily_site_transitions_max", {.teachers = {"t1"}}, "mandatory",
                      limit("max_site_transitions_per_day", 0));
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
      BellPeriod& slot = school.project.bell_periods.mutable_at("l2");
      slot.start_time = "09:15";
      slot.end_time = lesson_end;
      school.add_rule("r", "teacher_unavailable_time", {.teachers = {"t1"}}, "mandatory",
                      {{"weekday", 1}, {"start_time", "10:00"}, {"end_time", "11:00"}});
      lessons(school, {"l2"});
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
         lessons(school, {"l5", "l6"});
       },
       {"subject_time_window:0:math"}},
  });
}

TEST(RuleEvaluationTest, ConsecutiveLessonsAndRoomPreference) {
  const auto consecutive = [](const char* type, const QStringList& starts) {
    return [type, starts](CheckProject& school) {
      school.add_rule("r", type, {.classes = {"k1"}}, "mandatory", limit("block_size", 2));
      lessons(school, starts);
    };
  };
  testing::expect_rule_cases({
      {"avoided pair", consecutive("consecutive_lessons_avoid", {"l1", "l2"}), {"consecutive_lessons_avoid:1:class:k1,k1"}},
      {"avoided triple", consecutive("consecutive_lessons_avoid", {"l1", "l2", "l3"}),
       {"consecutive_lessons_avoid:2:class:k1,k1"}},
      {"required block missing", consecutive("consecutive_lessons_required", {"l1", "l3"}),
       {"consecutive_lessons_required:1:class:k1,k1"}},
      {"required block present", consecutive("consecutive_lessons_required", {"l1", "l2"}), {}},
      {"rooms outside the allowed set; a card without a room is not judged",
       [](CheckProject& school) {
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

  const std::vector<CheckIssue> full = testing::rule_findings(school.project, "r");
  ASSERT_EQ(testing::outline(full), QStringList{"parallel_groups_same_time:0:a,b"});
  EXPECT_EQ(full[0].severity, "warning");
  EXPECT_EQ(full[0].effective_weight, 0);
  EXPECT_TRUE(testing::rule_findings(school.project, "r", true).empty());

  school.place("b", "d1", "l1");
  EXPECT_TRUE(testing::rule_findings(school.project, "r").empty());
  school.place("b", "d1", "l2");
  EXPECT_EQ(testing::outline(testing::rule_findings(school.project, "r", true)),
            QStringList{"parallel_groups_same_time:0:a,b"});
}

TEST(RuleEvaluationTest, ExtendedWarningsWeighByPriorityAndErrorsDoNot) {
  for (const auto& [level, severity, weight, penalty] :
       {std::tuple{"recommended", "warning", 900, 2700}, std::tuple{"mandatory", "error", 0, 0}}) {
    SCOPED_TRACE(level);
    CheckProject school;
    school.add_rule("r", "time_window_weekly_max", {.teachers = {"t1"}}, level,
                    {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 0}, {"week_mode", "every"},
                     {"count_mode", "occurrence"}})
        .priority = 100;
    for (const char* day : {"d1", "d2", "d3"}) lessons(school, {"l1"}, day);
    const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
    ASSERT_EQ(found.size(), 2U);  // week A and week B
    EXPECT_EQ(found[0].violation_value, 3);
    EXPECT_EQ(found[0].severity, severity);
    EXPECT_EQ(found[0].effective_weight, weight);
    EXPECT_EQ(found[0].quality_penalty, penalty);
  }
}

TEST(RuleEvaluationTest, ADamagedConfigurationBecomesOneFindingNamingTheRule) {
  for (const QJsonObject& config :
       {QJsonObject{{"max_lessons_per_day", "sok"}}, QJsonObject{}, QJsonObject{{"max_lessons_per_day", true}}}) {
    CheckProject school;
    school.add_rule("r", "teacher_daily_max", {.teachers = {"t1"}}, "recommended", config).name = "Napi korlát";
    lessons(school, {"l1", "l2"});
    const std::vector<CheckIssue> found = testing::rule_findings(school.project, "r");
    ASSERT_EQ(testing::outline(found), QStringList{"rule_configuration_invalid:1:r"});
    EXPECT_EQ(found[0].severity, "error");
    EXPECT_EQ(found[0].rule_id, "r");
    EXPECT_TRUE(found[0].description.contains(u"„Napi korlát”")) << qPrintable(found[0].description);
    EXPECT_TRUE(found[0].description.contains(u"max_lessons_per_day"));
  }
}

}  // namespace
}  // namespace zorvek
