#include "application/planning/services/final_validation_recovery.h"

#include "application/planning/services/batch_plan_currency.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <map>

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
