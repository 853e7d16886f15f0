#include "application/planning/readiness/exact_resource_core.h"

#include "application/planning/workspace/batch_records.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zorvek {
namespace {

using testing::CheckProject;

// The check school with Monday's first lesson as its only slot.
CheckProject one_slot_school() {
  CheckProject school;
  for (int day = 2; day <= 5; ++day) school.project.teaching_days.mutable_at(QStringLiteral("d%1").arg(day)).active = false;
  for (int lesson = 2; lesson <= 6; ++lesson) school.project.bell_periods.mutable_at(QStringLiteral("l%1").arg(lesson)).active = false;
  school.add_class("k2");
  return school;
}

ExactResourceCoreOutcome exact(const CheckProject& school, const QStringList& selection) {
  return exact_resource_core_finding(school.project, selection, compile_compound_planning_graph(school.project));
}

TEST(ExactResourceCoreTest, TwoLessonsOfDifferentPeopleInOneRoomAndOneSlotAreAProvenCoreWithinTheTimeLimit) {
  CheckProject school = one_slot_school();
  school.add_card("a", {.teacher = "t1", .class_id = "k1", .room = "r1"});
  school.add_card("b", {.teacher = "t2", .class_id = "k2", .room = "r1"});
  const ExactResourceCoreOutcome core = exact(school, {"a", "b"});

  // INFEASIBLE is the solver's proof; a solve cut short by its limit would report UNKNOWN.
  ASSERT_EQ(core.solver_status, CpSolverStatus::Infeasible);
  ASSERT_TRUE(core.finding.has_value());
  EXPECT_EQ(core.finding->title_hu, "Az órák közös erőforrásai nem ütemezhetők egyszerre");
  EXPECT_EQ(core.finding->level, PlanningTestLevel::Red);
  EXPECT_EQ(core.finding->card_ids, (QStringList{"a", "b"}));

  // A mandatory time rule that binds one of them is named and suggested.
  school.add_rule("window", "subject_time_window", {.subjects = {"math"}}, "mandatory",
                  QJsonObject{{"earliest_time", "07:00"}, {"latest_time", "12:00"}});
  const ExactResourceCoreOutcome ruled = exact(school, {"a", "b"});
  ASSERT_TRUE(ruled.finding.has_value());
  EXPECT_EQ(ruled.finding->rule_ids, QStringList{"window"});
  EXPECT_TRUE(ruled.finding->guidance_hu.endsWith("; vagy egy érintett kötelező szabály enyhítése."));

  // In different rooms they share nothing.
  school.project.lesson_cards.mutable_at("b").set_rooms({"r2"});
  school.project.lesson_cards.mutable_at("b").room_id = "r2";
  const ExactResourceCoreOutcome apart = exact(school, {"a", "b"});
  EXPECT_TRUE(apart.solver_status == CpSolverStatus::Optimal || apart.solver_status == CpSolverStatus::Feasible);
  EXPECT_FALSE(apart.finding.has_value());
}

TEST(ExactResourceCoreTest, WeeksAAndBOfOneTeacherShareASlotWhileEveryWeekMeetsBoth) {
  struct Case {
    const char* first;
    const char* second;
    bool conflict;
  };
  for (const Case& c : {Case{"A", "B", false}, Case{"every", "A", true}, Case{"B", "every", true}}) {
    SCOPED_TRACE(::testing::Message() << c.first << " with " << c.second);
    CheckProject school = one_slot_school();
    school.add_card("a", {.class_id = "k1", .week_mode = c.first});
    school.add_card("b", {.class_id = "k2", .week_mode = c.second});
    const ExactResourceCoreOutcome outcome = exact(school, {"a", "b"});
    EXPECT_EQ(outcome.finding.has_value(), c.conflict);
    EXPECT_EQ(outcome.solver_status == CpSolverStatus::Infeasible, c.conflict);
  }
}

TEST(ExactResourceCoreTest, ALessonWhoseOnlySlotAFixedLessonHoldsHasNoCommonSlotAndNeedsNoSolve) {
  CheckProject school = one_slot_school();
  school.add_card("a", {.teacher = "t1", .class_id = "k1"});
  school.add_card("b", {.teacher = "t2", .class_id = "k2"});
  school.add_card("outside", {.teacher = "t1", .class_id = "k2", .subject = "art"});
  school.place("outside", "d1", "l1");

  const ExactResourceCoreOutcome outcome = exact(school, {"a", "b"});
  EXPECT_FALSE(outcome.solver_status.has_value());
  ASSERT_TRUE(outcome.finding.has_value());
  EXPECT_EQ(outcome.finding->title_hu, "Egy együtt kezelendő órának nincs közös szabad időpontja");
  EXPECT_EQ(outcome.finding->detail_hu, "Az egzakt erőforráspróba szerint az 1 kapcsolt órakártya egyetlen közös "
                                        "időpontban sem helyezhető el. 1 rögzített vagy hatókörön kívüli óra foglalja "
                                        "el a fennmaradó lehetőségeket.");
  EXPECT_EQ(outcome.finding->card_ids, (QStringList{"a", "outside"}));
  EXPECT_EQ(outcome.finding->target_id, "a");

  // Selected and unlocked, the placed lesson may move: three lessons for one slot are a core.
  const ExactResourceCoreOutcome moving = exact(school, {"a", "b", "outside"});
  EXPECT_EQ(moving.solver_status, CpSolverStatus::Infeasible);
  ASSERT_TRUE(moving.finding.has_value());
  EXPECT_EQ(moving.finding->title_hu, "Az órák közös erőforrásai nem ütemezhetők egyszerre");

  // Locked, it is fixed again.
  school.project.lesson_cards.mutable_at("outside").is_locked = true;
  const ExactResourceCoreOutcome locked = exact(school, {"a", "b", "outside"});
  ASSERT_TRUE(locked.finding.has_value());
  EXPECT_EQ(locked.finding->title_hu, "Egy együtt kezelendő órának nincs közös szabad időpontja");
}

TEST(ExactResourceCoreTest, AFixedDoubleLessonBlocksBothOfItsPeriods) {
  CheckProject school;
  for (int day = 2; day <= 5; ++day) school.project.teaching_days.mutable_at(QStringLiteral("d%1").arg(day)).active = false;
  for (int lesson = 3; lesson <= 6; ++lesson) school.project.bell_periods.mutable_at(QStringLiteral("l%1").arg(lesson)).active = false;
  school.add_class("k2");
  school.add_card("a", {.teacher = "t2", .class_id = "k1"});
  school.add_card("b", {.teacher = "t2", .class_id = "k2"});
  school.add_card("double", {.teacher = "t2", .class_id = "k2", .duration = 2});
  school.place("double", "d1", "l1");
  // Both periods of Monday are taken by the double lesson outside the selection.
  const ExactResourceCoreOutcome outcome = exact(school, {"a", "b"});
  ASSERT_TRUE(outcome.finding.has_value());
  EXPECT_EQ(outcome.finding->title_hu, "Egy együtt kezelendő órának nincs közös szabad időpontja");
  EXPECT_EQ(outcome.finding->card_ids, (QStringList{"a", "double"}));
}

TEST(ExactResourceCoreTest, AParallelUnitIsOneAtomAndFewerThanTwoAtomsAreNeverSolved) {
  CheckProject school = one_slot_school();
  school.add_group("g", "Angol A");
  school.add_group("h", "Angol B");
  school.add_card("g1", {.teacher = "t1", .group = "g"});
  school.add_card("h1", {.teacher = "t2", .group = "h"});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});

  const ExactResourceCoreOutcome whole = exact(school, {"g1", "h1"});
  EXPECT_EQ(whole.modelled_units, 1);
  EXPECT_FALSE(whole.solver_status.has_value());
  EXPECT_FALSE(whole.finding.has_value());

  // A unit with a member outside the selection is not modelled at all.
  school.add_card("other", {.teacher = "t1", .class_id = "k2"});
  EXPECT_EQ(exact(school, {"g1", "other"}).modelled_units, 1);
  // Next to another lesson of t1 the unit needs the only slot too.
  const ExactResourceCoreOutcome crowded = exact(school, {"g1", "h1", "other"});
  EXPECT_EQ(crowded.modelled_units, 2);
  EXPECT_EQ(crowded.solver_status, CpSolverStatus::Infeasible);
  ASSERT_TRUE(crowded.finding.has_value());
  EXPECT_EQ(crowded.finding->detail_hu, "A részletes egzakt erőforráspróba bizonyítottan ellentmondó részhalmazt "
                                        "talált: 2 együtt kezelendő órarendi egység, összesen 3 órakártya.");
  EXPECT_EQ(crowded.finding->rule_ids, QStringList{"par"});
}

TEST(ExactResourceCoreTest, LessonsOfTwoProfilesMeetWhenTheyTouchTheSameFiveMinuteStretch) {
  struct Case {
    int start;  // of the other profile's only lesson, minutes of the day
    int end;
    bool conflict;
  };
  // Monday's lesson runs from 08:00 to 08:43, so it holds the stretch 08:40 to 08:45.
  const std::vector<Case> cases{{8 * 60 + 44, 9 * 60 + 30, true},
                                {8 * 60 + 45, 9 * 60 + 30, false},
                                {7 * 60, 8 * 60 + 1, true},
                                {7 * 60, 8 * 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << "-" << c.end);
    CheckProject school = one_slot_school();
    school.project.bell_periods.mutable_at("l1").end_time = "08:43";
    testing::put(school.project.schedule_profiles, ScheduleProfile{.id = "q", .name = "Esti"});
    testing::put(school.project.education_branches,
                 EducationBranch{.id = "bq", .name = "Esti", .schedule_profile_id = "q"});
    testing::put(school.project.teaching_days,
                 TeachingDay{.id = "e1", .schedule_profile_id = "q", .weekday_key = 1, .name = "Hétfő"});
    school.add_lesson_slot("q1", 1, c.start, c.end, "q");
    school.add_class("kq", "bq");
    school.add_card("a", {.teacher = "t1", .class_id = "k1"});
    school.add_card("b", {.teacher = "t1", .class_id = "kq"});
    EXPECT_EQ(exact(school, {"a", "b"}).solver_status == CpSolverStatus::Infeasible, c.conflict);
  }
}

// Building a large school's model takes far longer than its solve, so a caller that gives up
// while the model is built (a run at its deadline) is answered at once, without a finding,
// instead of after the building and the solve. Here the caller gives up after its first answer.
TEST(ExactResourceCoreTest, ACallerThatGivesUpWhileTheModelIsBuiltGetsNoFinding) {
  CheckProject school = one_slot_school();
  school.add_card("a", {.teacher = "t1", .class_id = "k1", .room = "r1"});
  school.add_card("b", {.teacher = "t2", .class_id = "k2", .room = "r1"});
  ASSERT_TRUE(exact(school, {"a", "b"}).finding.has_value());

  std::atomic<int> asked = 0;
  const auto gives_up_after_first_answer = [&asked] { return ++asked > 1; };
  EXPECT_THROW(exact_resource_core_finding(school.project, {"a", "b"}, compile_compound_planning_graph(school.project),
                                           {.is_cancelled = gives_up_after_first_answer}),
               BatchPlanningCancelled);
}

}  // namespace
}  // namespace zorvek
