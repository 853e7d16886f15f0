// A mandatory "no late start" rule on a class whose first period is closed on some days: such
// a day holds no lesson of the class without a late start, so the rule leaves only the other
// days. The readiness test and the run name the rule where those days are too few, and stay
// silent where the lessons still fit.

#include "application/planning/readiness/planning_test_analysis.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"

#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

const QString TITLE = QStringLiteral("A késői kezdések korlátja miatt nem fér el minden óra");

std::vector<PlanningTestFinding> late_start_findings(const PlanningTestReport& report) {
  std::vector<PlanningTestFinding> found;
  for (const PlanningTestFinding& finding : report.findings) {
    if (finding.title_hu == TITLE) found.push_back(finding);
  }
  return found;
}

struct MorningSchool {
  int cards = 0;  // of class k1, one period each, half with t1 and half with t2
  int late_days_allowed = 0;
  bool t2_free_on_monday = false;  // else both teachers are away in Monday's first period
  bool rule_mandatory = true;
  bool class_away = false;  // the class itself is away in the first period, not its teachers
  bool of_group = false;    // the lessons and the rule are group g1's of k1
  std::optional<int> class_gaps{};  // a mandatory daily gap limit of k1, which is away from 10:45 Wednesday to Friday
};

// Class k1 in the 5 × 6 week of profile "p" under a rule that allows `late_days_allowed` late
// starts a week; both its teachers are away in the first period on Monday and Tuesday (t2 only
// on Tuesday when `t2_free_on_monday`), so that a day when no lesson can start at 08:00 counts
// as a late start: 3 days of 6 periods are left with no late start allowed.
BatchSchool morning_school(const MorningSchool& shape) {
  BatchSchool school;
  if (shape.of_group) school.add_group("g1", "Első csoport");
  for (int index = 0; index < shape.cards; ++index) {
    LessonCard& card = school.add_card(QStringLiteral("c%1").arg(index, 2, 10, QChar(u'0')),
                                       {.teacher = index % 2 == 0 ? "t1" : "t2",
                                        .subject = index % 2 == 0 ? "math" : "art"});
    if (shape.of_group) card.group_id = "g1";
  }
  const RuleTargets ruled = shape.of_group ? RuleTargets{.groups = {"g1"}} : RuleTargets{.classes = {"k1"}};
  school.add_rule("late", "late_start_days_max", ruled, shape.rule_mandatory ? "mandatory" : "recommended",
                  QJsonObject{{"earliest_period_id", "l1"}, {"max_days_per_week", shape.late_days_allowed},
                              {"week_mode", "every"}});
  const QJsonObject first_period{{"start_time", "08:00"}, {"end_time", "08:45"}};
  for (const int weekday : {1, 2}) {
    QJsonObject away = first_period;
    away.insert("weekday", weekday);
    if (shape.class_away) {
      school.add_rule(QStringLiteral("away_k1_%1").arg(weekday), "teacher_unavailable_time", {.classes = {"k1"}},
                      "mandatory", away);
      continue;
    }
    for (const char* teacher : {"t1", "t2"}) {
      if (weekday == 1 && shape.t2_free_on_monday && QString(teacher) == u"t2") continue;
      school.add_rule(QStringLiteral("away_%1_%2").arg(teacher).arg(weekday), "teacher_unavailable_time",
                      {.teachers = {teacher}}, "mandatory", away);
    }
  }
  if (shape.class_gaps) {
    school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory",
                    QJsonObject{{"max_gaps_per_day", *shape.class_gaps}});
    for (const int weekday : {3, 4, 5}) {
      school.add_rule(QStringLiteral("fourth_%1").arg(weekday), "teacher_unavailable_time", {.classes = {"k1"}},
                      "mandatory", QJsonObject{{"weekday", weekday}, {"start_time", "10:45"}, {"end_time", "11:30"}});
    }
  }
  return school;
}

TEST(LateStartCapacity, TheReadinessTestNamesTheRuleTheClassAndTheNumbers) {
  const BatchSchool school = morning_school({.cards = 20});
  const std::vector<PlanningTestFinding> found = late_start_findings(analyze_planning_test(school.valid_project()));
  ASSERT_EQ(found.size(), 1U);
  const PlanningTestFinding& finding = found.front();
  EXPECT_EQ(finding.level, PlanningTestLevel::Red);
  EXPECT_EQ(finding.category, "Osztályok");
  EXPECT_EQ(finding.target_kind, "class");
  EXPECT_EQ(finding.target_id, "k1");
  EXPECT_EQ(finding.detail_hu.toStdString(),
            "K1 a „Szabály late” kötelező késői kezdés szabálya mellett (hetente legfeljebb 0 késői kezdés) "
            "legfeljebb 18 óra fér el, 20 kellene. 2 napon (Hétfő, Kedd) egyik órája sem kezdődhet legkésőbb az 1. "
            "órában, így ezek a napok késői kezdésnek számítanak.");
  EXPECT_TRUE(finding.guidance_hu.startsWith("Tedd ajánlottá a „Szabály late” szabályt")) << finding.guidance_hu.toStdString();
  EXPECT_EQ(finding.rule_ids, (QStringList{"away_t1_1", "away_t1_2", "away_t2_1", "away_t2_2", "late"}));
  EXPECT_EQ(finding.card_ids.size(), 20);
}

// The class's own unavailable mornings close its days as its teachers' do, and a group's rule
// is judged on the group's lessons.
TEST(LateStartCapacity, TheClassesOwnMorningsAndAGroupsRuleAreJudgedAlike) {
  struct Case {
    const char* name;
    MorningSchool shape;
    QString target_kind;
    QString target_id;
    QStringList rule_ids;
  };
  const Case cases[] = {
      {"the class away", {.cards = 20, .class_away = true}, "class", "k1", {"away_k1_1", "away_k1_2", "late"}},
      {"a group's rule",
       {.cards = 20, .of_group = true},
       "group",
       "g1",
       {"away_t1_1", "away_t1_2", "away_t2_1", "away_t2_2", "late"}},
  };
  for (const Case& test : cases) {
    const std::vector<PlanningTestFinding> found =
        late_start_findings(analyze_planning_test(morning_school(test.shape).valid_project()));
    ASSERT_EQ(found.size(), 1U) << test.name;
    EXPECT_EQ(found.front().target_kind, test.target_kind) << test.name;
    EXPECT_EQ(found.front().target_id, test.target_id) << test.name;
    EXPECT_EQ(found.front().rule_ids, test.rule_ids) << test.name;
    EXPECT_TRUE(found.front().detail_hu.contains("legfeljebb 18 óra fér el, 20 kellene"))
        << test.name << ": " << found.front().detail_hu.toStdString();
  }
}

// Without a gap a day that starts at 08:00 ends before the class's free fourth period: the
// three open days hold 9 lessons, not 15.
TEST(LateStartCapacity, ADayWithoutGapsHoldsOnlyTheRunFromItsStart) {
  const std::vector<PlanningTestFinding> found =
      late_start_findings(analyze_planning_test(morning_school({.cards = 12, .class_gaps = 0}).valid_project()));
  ASSERT_EQ(found.size(), 1U);
  EXPECT_TRUE(found.front().detail_hu.contains("legfeljebb 9 óra fér el, 12 kellene")) << found.front().detail_hu.toStdString();
  EXPECT_TRUE(found.front().detail_hu.endsWith("A napokat ezek a kötelező napi szabályok is szűkítik: „Szabály gaps”."))
      << found.front().detail_hu.toStdString();
  EXPECT_TRUE(found.front().rule_ids.contains("gaps"));
}

// The same school one step short of a contradiction each way: the lessons are exactly as many
// as the open days hold, one late start a week adds Monday's periods, a teacher free at 08:00
// keeps Monday open, and a recommended rule binds nothing. Lessons that the whole week cannot
// hold are the weekly capacity's finding, not the late-start rule's.
TEST(LateStartCapacity, ASchoolWhoseLessonsStillFitIsNotNamed) {
  struct Case {
    const char* name;
    MorningSchool shape;
  };
  const Case cases[] = {
      {"as many lessons as the open days hold", {.cards = 18}},
      {"one late start allowed", {.cards = 20, .late_days_allowed = 1}},
      {"one teacher free on Monday morning", {.cards = 20, .t2_free_on_monday = true}},
      {"a recommended rule", {.cards = 20, .rule_mandatory = false}},
      {"more lessons than the whole week holds", {.cards = 31}},
      {"one gap a day allowed around the free fourth period", {.cards = 12, .class_gaps = 1}},
  };
  for (const Case& test : cases) {
    const PlanningTestReport report = analyze_planning_test(morning_school(test.shape).valid_project());
    EXPECT_TRUE(late_start_findings(report).empty()) << test.name << ": " << report.findings.front().detail_hu.toStdString();
  }
}

// A lesson of the class that stays where it is, at 08:00 on Monday with a third teacher, starts
// Monday early and leaves its other five periods to the 20 lessons: they fit, and the class is
// not named although none of the lessons to place could open Monday.
TEST(LateStartCapacity, AClassWithALessonThatStaysWhereItIsIsNotNamed) {
  BatchSchool school = morning_school({.cards = 20});
  QStringList to_place;
  for (const auto& [id, card] : school.project.lesson_cards) to_place.push_back(id);
  school.add_card("fixed", {.teacher = "t3"});
  school.place("fixed", "d1", "l1");
  EXPECT_TRUE(late_start_findings(analyze_planning_test(school.valid_project(), to_place)).empty());
}

TEST(LateStartCapacity, TheRunNamesTheRuleInsteadOfRunningOutOfTime) {
  const ProjectAggregate live = morning_school({.cards = 20}).valid_project();
  const FeasibilityResult result =
      FeasibilityService().run(build_planning_snapshot(live, {.whole_project = true}, {.profile_id = "p"}),
                               {.budget = SearchBudget::quick()});
  EXPECT_EQ(result.status, FeasibilityStatus::Infeasible);
  EXPECT_EQ(result.message_hu.toStdString(),
            "A kötelező feltételek mellett nincs megfelelő időpont: a „Szabály late” késői kezdés szabály nem hagy "
            "elég időpontot az órák számára.");
  ASSERT_EQ(result.evidence.size(), 1U);
  EXPECT_EQ(result.evidence[0].target_kind, "rule");
  EXPECT_EQ(result.evidence[0].target_id, "late");
  EXPECT_TRUE(result.evidence[0].explanation_hu.contains("legfeljebb 18 óra fér el, 20 kellene"))
      << result.evidence[0].explanation_hu.toStdString();
}

}  // namespace
}  // namespace zorvek
