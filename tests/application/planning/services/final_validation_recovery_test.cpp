#include "application/planning/services/final_validation_recovery.h"

#include "application/planning/services/batch_plan_currency.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Cards a, b and c of teacher t1 planned by hand onto the workspace, as if by the planner.
class RecoveryTest : public ::testing::Test {
 protected:
  RecoveryTest() {
    for (const char* id : {"a", "b", "c"}) school.add_card(id, {.teacher = "t1"});
  }
  void plan(PlanningWorkspace& workspace, const QString& id, GridCell cell) {
    ASSERT_TRUE(workspace.move_lesson(id, cell, "p", std::nullopt));
    items.push_back({.lesson_id = id, .profile_id = "p", .target = cell, .status = "allowed"});
  }
  BatchSchool school;
  std::vector<BatchPlacementItem> items;
};

TEST_F(RecoveryTest, AValidPlanKeepsEveryItemAndMakesNoSkip) {
  PlanningWorkspace workspace(school.valid_project());
  plan(workspace, "a", {0, 0});
  plan(workspace, "b", {1, 0});
  const FinalValidationOutcome outcome =
      recover_final_validation_conflicts(workspace, {}, {}, items, {"a", "b", "c"}, {});
  EXPECT_EQ(outcome.retained_items, items);
  EXPECT_TRUE(outcome.validation_skips.empty());
  EXPECT_TRUE(outcome.introduced_errors.empty());
  EXPECT_EQ(outcome.after_placements.size(), 2u);
}

TEST_F(RecoveryTest, OfTwoNewCardsInOneSlotTheSmallerIdGoesBackWithItsExplanation) {
  PlanningWorkspace workspace(school.valid_project());
  plan(workspace, "b", {0, 0});
  plan(workspace, "a", {0, 0});
  plan(workspace, "c", {2, 0});
  const FinalValidationOutcome outcome =
      recover_final_validation_conflicts(workspace, {}, {}, items, {"a", "b", "c"}, {});
  EXPECT_TRUE(outcome.introduced_errors.empty());
  ASSERT_EQ(outcome.retained_items.size(), 2u);
  EXPECT_EQ(outcome.retained_items[0].lesson_id, "b");
  EXPECT_EQ(outcome.retained_items[1].lesson_id, "c");
  EXPECT_FALSE(workspace.project().placements.contains("a"));
  ASSERT_EQ(outcome.validation_skips.size(), 1u);
  const BatchPlacementSkip& skip = outcome.validation_skips[0];
  EXPECT_EQ(skip.lesson_id, "a");
  EXPECT_EQ(skip.reason_code, "final_validation_conflict");
  EXPECT_EQ(skip.title, "A végső ellenőrzés ütközést talált");
  EXPECT_FALSE(skip.reason.isEmpty());
  EXPECT_EQ(skip.related_lesson_ids, QStringList{"b"});
  EXPECT_TRUE(skip.detail.startsWith("Érintett időpont: hétfő, 08:00–08:45.")) << skip.detail.toStdString();
}

TEST_F(RecoveryTest, ACardPlacedBeforeTheRunGoesBackToItsStartWithoutASkip) {
  school.place("b", "d2", "l2");
  PlanningWorkspace workspace(school.valid_project());
  const std::map<QString, Placement> before{{"b", workspace.project().placements.at("b")}};
  // b was moved onto a's cell during the run; both are items, only a was unplaced.
  ASSERT_TRUE(workspace.move_lesson("b", GridCell{0, 0}, "p", std::nullopt));
  items.push_back({.lesson_id = "b", .profile_id = "p", .target = {0, 0}, .status = "allowed"});
  plan(workspace, "a", {0, 0});
  const FinalValidationOutcome outcome = recover_final_validation_conflicts(workspace, {}, before, items, {"a"}, {});
  // b has no new card to lose and goes first; its starting cell is free again for a.
  ASSERT_EQ(outcome.retained_items.size(), 1u);
  EXPECT_EQ(outcome.retained_items[0].lesson_id, "a");
  EXPECT_TRUE(outcome.validation_skips.empty());
  EXPECT_EQ(workspace.project().placements.at("b"), before.at("b"));
}

// A students' day over its gap limit, a class's week with a late beginning too many, and an
// error that names only lessons the run did not plan: what goes back is what clears the error,
// not the day lesson by lesson nor the plan. Class k1 may begin late on one day a week.
TEST(FinalValidationTakeBacks, OnlyTheLessonsThatCauseTheErrorGoBack) {
  struct Lesson {
    QString id;
    QString teacher;
    QString class_id;
    GridCell start;               // where the timetable had it before the run; {-1, -1}: unplaced
    std::optional<GridCell> run;  // where the run put it; none: the run left it alone
  };
  struct Case {
    const char* name;
    std::vector<Lesson> lessons;
    QStringList retained;  // the run's items that keep their place
  };
  constexpr GridCell OFF{-1, -1};
  const Case cases[] = {
      {"a day with a hole after its first lesson loses that lesson alone",
       {{"b", "t1", "k1", OFF, GridCell{0, 0}},
        {"a", "t2", "k1", OFF, GridCell{2, 0}},
        {"c", "t1", "k1", OFF, GridCell{3, 0}}},
       {"a", "c"}},
      {"a day with a hole before its last lesson loses that lesson alone",
       {{"a", "t1", "k1", OFF, GridCell{0, 0}},
        {"c", "t2", "k1", OFF, GridCell{1, 0}},
        {"b", "t1", "k1", OFF, GridCell{3, 0}}},
       {"a", "c"}},
      {"a hole left by a lesson the run moved away takes back that lesson, not the plan",
       {{"x1", "t1", "k1", GridCell{0, 0}, std::nullopt},
        {"y", "t2", "k1", GridCell{1, 0}, GridCell{0, 1}},
        {"x2", "t1", "k1", GridCell{2, 0}, std::nullopt},
        {"z", "t2", "k3", OFF, GridCell{0, 2}}},
       {"z"}},
      {"a week with a late beginning too many loses its lightest late day",
       {{"a", "t1", "k1", OFF, GridCell{1, 0}},
        {"b", "t2", "k1", OFF, GridCell{2, 0}},
        {"c", "t1", "k1", OFF, GridCell{1, 1}},
        {"d", "t2", "k1", OFF, GridCell{0, 2}}},
       {"a", "b", "d"}},
      // Taking the first lesson back would make Monday a second late day, and then the
      // lightest late day would go as well: the lessons after the hole go instead.
      {"a hole after the first lesson of a week whose late day is taken loses the later lessons",
       {{"b", "t1", "k1", OFF, GridCell{0, 0}},
        {"a", "t2", "k1", OFF, GridCell{2, 0}},
        {"c", "t1", "k1", OFF, GridCell{3, 0}},
        {"e", "t2", "k1", OFF, GridCell{1, 1}},
        {"f", "t1", "k1", OFF, GridCell{2, 1}}},
       {"b", "e", "f"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    BatchSchool school;
    school.add_class("k3");
    for (const Lesson& lesson : test.lessons) {
      school.add_card(lesson.id, {.teacher = lesson.teacher, .class_id = lesson.class_id});
      if (lesson.start.row >= 0) {
        school.place(lesson.id, QString("d%1").arg(lesson.start.column + 1), QString("l%1").arg(lesson.start.row + 1));
      }
    }
    school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1", "k3"}}, "mandatory", {{"max_gaps_per_day", 0}});
    school.add_rule("late", "late_start_days_max", {.classes = {"k1"}}, "mandatory",
                    {{"earliest_period_id", "l1"}, {"max_days_per_week", 1}, {"week_mode", "every"}});
    PlanningWorkspace workspace(school.valid_project(), PlanningView{.profile_id = "p"});
    ASSERT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
    std::map<QString, Placement> before;
    for (const Placement& placement : workspace.ordered_placements()) before.emplace(placement.lesson_card_id, placement);
    std::vector<BatchPlacementItem> items;
    QStringList unplaced;
    for (const Lesson& lesson : test.lessons) {
      if (lesson.start.row < 0) unplaced.push_back(lesson.id);
      if (!lesson.run) continue;
      ASSERT_TRUE(workspace.move_lesson(lesson.id, *lesson.run, "p", std::nullopt));
      items.push_back({.lesson_id = lesson.id, .profile_id = "p", .target = *lesson.run, .status = "allowed"});
    }
    ASSERT_FALSE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());

    const FinalValidationOutcome outcome = recover_final_validation_conflicts(workspace, {}, before, items, unplaced, {});

    EXPECT_TRUE(outcome.introduced_errors.empty());
    QStringList retained;
    for (const BatchPlacementItem& item : outcome.retained_items) retained.push_back(item.lesson_id);
    retained.sort();
    EXPECT_EQ(retained, test.retained);
    EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
    // What went back stands where it stood before the run.
    for (const Lesson& lesson : test.lessons) {
      if (!lesson.run || test.retained.contains(lesson.id)) continue;
      EXPECT_EQ(workspace.project().placements.find(lesson.id) != nullptr, before.contains(lesson.id)) << lesson.id.toStdString();
    }
  }
}

TEST(FinalValidationTextsTest, GuidanceFollowsTheCheckTypeTeacherBeforeRoom) {
  struct Case {
    QString type;
    QString start;
  };
  const Case cases[] = {
      {"parallel_groups_same_time", "Nyisd meg a Kapcsolatok oldalon"},
      {"teacher_room_mix", "Ellenőrizd az érintett tanár"},
      {"room_time_overlap", "Ellenőrizd az érintett terem"},
      {"class_or_group_time_overlap", "Ellenőrizd az érintett osztály"},
      {"", "Nyisd meg az érintett órát"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.toStdString());
    EXPECT_TRUE(final_validation_guidance({.check_type = c.type}).startsWith(c.start));
  }
}

TEST(FinalValidationTextsTest, TheDetailNamesExistingRulesAndAWeekdayWithItsTime) {
  BatchSchool school;
  school.add_rule("r1", "teacher_daily_max", {});
  const CheckIssue issue{.rule_id = QString("r1"),
                         .related_rule_ids = {"gone", "r1"},
                         .weekday_key = 5,
                         .start_time = "10:00",
                         .end_time = ""};
  EXPECT_EQ(final_validation_detail(school.project, issue), "Érintett beállítás: Szabály r1. Érintett időpont: péntek, 10:00.");
  EXPECT_EQ(final_validation_detail(school.project, {.rule_id = QString("gone"), .weekday_key = 6, .start_time = "10:00"}),
            "");
}

}  // namespace
}  // namespace zorvek
