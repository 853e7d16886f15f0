/*
 * Edits a finished batch plan by skipping a card, listing its possible targets and setting a new
 * one, and checks that cards joined by a rule leave and return together. The fixture plans g1, h1
 * and solo; the tests then edit that plan and examine the plan each edit returns. An edit that
 * cannot be made gives back an equal plan instead of an error.
 */
#include "application/planning/services/batch_plan_editing.h"

#include "application/checks/placement_feasibility_index.h"
#include "application/checks/rule_read_service.h"
#include "application/planning/services/batch_placement_planner.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

class BatchPlanEditingTest : public ::testing::Test {
 protected:
  // The order matters: the school has to be complete before owner takes its valid project, and
  // rules, checks and active are each built from what precedes them.
  BatchPlanEditingTest() {
    school.add_group("g", "Angol A");
    school.add_group("h", "Angol B");
    school.add_card("g1", {.teacher = "t1", .group = "g"});
    school.add_card("h1", {.teacher = "t2", .group = "h"});
    school.add_card("solo", {.teacher = "t1", .subject = "art"});
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
    owner = std::make_unique<DetachedProjectOwner>(school.valid_project(), 1);
    rules = std::make_shared<RuleReadService>(*owner);
    checks = std::make_unique<CheckService>(*owner, rules);
    active = rules->rules(false);
  }

  // Names the same profile and week as plan(), so a refused edit is not due to a different view.
  BatchPlanEditContext context() {
    return {.project = owner->project(), .checks = *checks, .active_rules = active, .viewed_profile_id = "p",
            .view_week_start = QDate(2025, 9, 1)};
  }
  BatchPlacementPlan plan() {
    return build_batch_placement_plan({.project = owner->project(), .checks = *checks, .active_rules = active,
                                       .viewed_profile_id = "p", .view_week_start = QDate(2025, 9, 1)},
                                      {.lesson_ids = QStringList{"g1", "h1", "solo"}});
  }

  testing::BatchSchool school;
  std::unique_ptr<DetachedProjectOwner> owner;
  std::shared_ptr<RuleReadService> rules;
  std::unique_ptr<CheckService> checks;
  QList<TimetableRule> active;
};

TEST_F(BatchPlanEditingTest, SkippingAMemberTakesTheWholeUnitAndRestoringItBringsEveryMemberBack) {
  const BatchPlacementPlan planned = plan();
  ASSERT_EQ(planned.items.size(), 3u);
  // Names h1 only, but g1 leaves with it; solo stays because it belongs to no unit.
  const BatchPlacementPlan skipped = skip_batch_plan_item(context(), planned, "h1");
  ASSERT_EQ(skipped.items.size(), 1u);
  EXPECT_EQ(skipped.items[0].lesson_id, "solo");
  ASSERT_EQ(skipped.skipped.size(), 2u);
  EXPECT_EQ(skipped.skipped[0].lesson_id, "g1");
  EXPECT_EQ(skipped.skipped[1].lesson_id, "h1");
  EXPECT_EQ(skipped.skipped[0].reason_code, "user_skipped");
  EXPECT_EQ(skipped.skipped[0].reason, "A teljes kapcsolt egység felhasználói döntés alapján kimarad.");
  EXPECT_EQ(skipped.after_placements.size(), 1u);

  // Asks through g1 although h1 was the one skipped, since a member stands for its whole unit.
  const std::vector<PlacementSuggestion> options = batch_plan_target_options(context(), skipped, "g1");
  ASSERT_FALSE(options.empty());
  const BatchPlacementPlan restored = set_batch_plan_target(context(), skipped, "g1", options.front().target);
  ASSERT_EQ(restored.items.size(), 3u) << "every member of the unit gets its item back";
  EXPECT_TRUE(restored.skipped.empty());
  EXPECT_EQ(restored.after_placements.size(), 3u);
}

TEST_F(BatchPlanEditingTest, ASingleCardMovesWithinThePlanAndAStalePlanStaysAsItIs) {
  const BatchPlacementPlan planned = plan();
  const std::vector<PlacementSuggestion> options = batch_plan_target_options(context(), planned, "solo");
  // The first option is the present place, so a second one is needed for a real move.
  ASSERT_GE(options.size(), 2u);
  const BatchPlacementItem& item = *std::find_if(planned.items.begin(), planned.items.end(),
                                                 [](const BatchPlacementItem& entry) { return entry.lesson_id == "solo"; });
  EXPECT_EQ(options.front().target, item.target) << "the current target comes first";
  const BatchPlacementPlan moved = set_batch_plan_target(context(), planned, "solo", options[1].target);
  const auto moved_item = std::find_if(moved.items.begin(), moved.items.end(),
                                       [](const BatchPlacementItem& entry) { return entry.lesson_id == "solo"; });
  ASSERT_NE(moved_item, moved.items.end());
  EXPECT_EQ(moved_item->target, options[1].target);
  // The refusal is silent, so a caller can notice it only by comparing the plans.
  EXPECT_EQ(set_batch_plan_target(context(), planned, "g1", options[1].target), planned)
      << "a linked member does not move alone";

  BatchPlacementPlan stale = planned;
  // The project has no such placement, so the plan's starting state no longer matches the live
  // one.
  stale.before_placements.push_back(Placement{.lesson_card_id = "zz"});
  EXPECT_TRUE(batch_plan_target_options(context(), stale, "solo").empty());
  EXPECT_EQ(set_batch_plan_target(context(), stale, "solo", options[1].target), stale);
}

}  // namespace
}  // namespace zorvek
