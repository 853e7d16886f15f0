/*
 * Checks how apply_planning_repairs carries out chosen actions and what it refuses, using a report
 * written by hand instead of an analysed one. That makes it possible to offer actions an analysis
 * would hardly give, such as one for a rule that does not exist. Each call works on a copy, so one
 * project serves all the cases.
 */
#include "application/planning/readiness/planning_repairs.h"
#include "domain/errors.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The actions leave out what they do not need. "shown-only" does not set selectable and so cannot
// be applied, which leaves 5 of the 6 applicable. "gone-rule" and "gone-card" point to the id "x",
// which the project does not have.
PlanningRepairReport report() {
  return {.actions = {{.id = "soften", .action_kind = "downgrade_rules", .selectable = true, .rule_ids = {"rule1"}},
                      {.id = "disable", .action_kind = "disable_cards", .selectable = true, .card_ids = {"c1", "c3"}},
                      {.id = "shown-only", .action_kind = "disable_cards", .card_ids = {"c2"}},
                      {.id = "gone-rule", .action_kind = "downgrade_rules", .selectable = true, .rule_ids = {"x"}},
                      {.id = "gone-card", .action_kind = "disable_cards", .selectable = true, .card_ids = {"x"}},
                      {.id = "other", .action_kind = "move_cards", .selectable = true}}};
}

TEST(PlanningRepairsTest, ChosenActionsSoftenRulesAndDisableCardsOnAValidCopy) {
  ProjectAggregate project = testing::rich_project();
  // An old fixed time, so that the new time written by the repair is certain to differ from it.
  project.timetable_rules.mutable_at("rule1").updated_at = "2025-01-01T00:00:00+00:00";
  const ProjectAggregate original = project;
  // "disable" is passed twice, and the repeat neither fails nor changes the result.
  const ProjectAggregate repaired = apply_planning_repairs(project, report(), {"disable", "soften", "disable"});

  EXPECT_EQ(project, original);
  EXPECT_EQ(repaired.timetable_rules.at("rule1").requirement_level, "recommended");
  EXPECT_NE(repaired.timetable_rules.at("rule1").updated_at, project.timetable_rules.at("rule1").updated_at);
  for (const char* card : {"c1", "c3"}) EXPECT_FALSE(repaired.lesson_cards.at(card).planning_enabled) << card;
  EXPECT_TRUE(repaired.lesson_cards.at("c2").planning_enabled);
  EXPECT_EQ(report().applicable_actions().size(), 5);
}

TEST(PlanningRepairsTest, RefusalsNameTheirCause) {
  // In the first case "soften" is valid, yet one unknown id refuses the whole call. "other" is
  // selectable and gets past that check, and only its kind of action is refused.
  const std::vector<std::pair<QStringList, const char*>> cases{
      {{"soften", "nope"}, "Ismeretlen vagy nem alkalmazható tervezési javítás."},
      {{"shown-only"}, "Ismeretlen vagy nem alkalmazható tervezési javítás."},
      {{"gone-rule"}, "A javítandó szabály időközben megváltozott."},
      {{"gone-card"}, "A javítandó órakártya időközben megváltozott."},
      {{"other"}, "Nem támogatott automatikus javítás."},
  };
  const ProjectAggregate project = testing::rich_project();
  for (const auto& [ids, message] : cases) {
    try {
      apply_planning_repairs(project, report(), ids);
      ADD_FAILURE() << "accepted " << message;
    } catch (const ValidationError& error) {
      EXPECT_EQ(error.message(), message);
    }
  }
}

}  // namespace
}  // namespace zorvek
