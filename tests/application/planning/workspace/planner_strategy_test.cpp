/*
 * Pins down how the hints of a time budget select one of the planner's presets, and how those
 * presets relate to each other. A depth word is read from the budget's texts, and the hard time
 * limit can then raise the result to the very deep preset. Missing hints lead to the normal
 * preset, whereas a word that names no known depth leads to no strategy at all.
 */
#include "application/planning/workspace/planner_strategy.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

struct BudgetCase {
  const char* label;
  PlannerBudgetHints budget;
  PlannerStrategy expected;
};

TEST(PlannerStrategyTest, FromBudgetPicksThePresetByKeyAndHardLimit) {
  // The limit counts from 600 seconds inclusive: a normal key gives very_deep at 600.0 but stays
  // normal at 599.9. Without a limit the name alone can still ask for very_deep. Matching ignores
  // letter case, also for accented letters.
  const std::vector<BudgetCase> cases{
      {"quick budget", {.strategy = "quick", .name = "Gyors", .hard_time_limit_s = 15.0}, PlannerStrategy::quick()},
      {"normal budget", {.strategy = "normal", .hard_time_limit_s = 80.0}, PlannerStrategy::normal()},
      {"thorough budget", {.strategy = "deep", .hard_time_limit_s = 300.0}, PlannerStrategy::deep()},
      {"very thorough budget", {.strategy = "deep", .hard_time_limit_s = 900.0}, PlannerStrategy::very_deep()},
      {"normal key, ten minutes", {.strategy = "normal", .hard_time_limit_s = 600.0}, PlannerStrategy::very_deep()},
      {"just under ten minutes", {.strategy = "normal", .hard_time_limit_s = 599.9}, PlannerStrategy::normal()},
      {"name only, quick", {.name = "Gyors vizsgálat"}, PlannerStrategy::quick()},
      {"name only, very thorough", {.name = "Nagyon alapos vizsgálat"}, PlannerStrategy::very_deep()},
      {"upper-case accented name", {.name = "MÉLY KERESÉS"}, PlannerStrategy::deep()},
      {"thorough in English", {.identifier = "Thorough"}, PlannerStrategy::deep()},
      {"empty strategy falls through to the name", {.strategy = "", .name = "gyors"}, PlannerStrategy::quick()},
      {"strategy wins over the name", {.strategy = "normal", .name = "Gyors"}, PlannerStrategy::normal()},
      {"nothing usable", {}, PlannerStrategy::normal()},
      {"zero hard limit", {.hard_time_limit_s = 0.0}, PlannerStrategy::normal()},
  };
  for (const BudgetCase& item : cases) {
    // The result is optional; comparing it with a plain preset also fails when it is empty.
    EXPECT_EQ(PlannerStrategy::from_budget(item.budget), item.expected) << item.label;
  }
}

TEST(PlannerStrategyTest, AKeyThatNamesNoDepthIsRefusedInsteadOfRunningAtNormal) {
  const std::vector<BudgetCase> known{
      {"accented normal name", {.name = "Normál vizsgálat"}, PlannerStrategy::normal()},
      {"accent-free thorough name", {.name = "mely kereses"}, PlannerStrategy::deep()},
  };
  for (const BudgetCase& item : known) EXPECT_EQ(PlannerStrategy::from_budget(item.budget), item.expected) << item.label;
  // Unlike a budget with no hints, each of these carries a text that is not understood. A misspelt
  // key has to surface as nullopt, not pass for normal.
  for (const PlannerBudgetHints& unknown : {PlannerBudgetHints{.strategy = "quik"}, PlannerBudgetHints{.strategy = "gyosr"},
                                           PlannerBudgetHints{.identifier = "Saját"}, PlannerBudgetHints{.name = "x"}}) {
    // On failure this prints the strategy or else the identifier, so the case that has just a name
    // prints an empty text.
    EXPECT_EQ(planning_depth(unknown), std::nullopt) << unknown.strategy.value_or(unknown.identifier.value_or("")).toStdString();
    EXPECT_EQ(PlannerStrategy::from_budget(unknown), std::nullopt);
  }
}

TEST(PlannerStrategyTest, VeryDeepIsDeepByIdentifierAndOnlyItsLimitsDiffer) {
  // Telling the two presets apart by identifier is impossible; code that needs the difference has
  // to compare whole strategies or their limits.
  EXPECT_EQ(PlannerStrategy::very_deep().identifier, "deep");
  EXPECT_NE(PlannerStrategy::very_deep(), PlannerStrategy::deep());
  EXPECT_EQ(PlannerStrategy::very_deep().target_evaluation_limit, 192);
  EXPECT_EQ(PlannerStrategy::quick().two_step_repair_limit, 0);
  EXPECT_EQ(PlannerStrategy::deep().global_repair_time_limit_s, 90.0);
}

// Construction runs one level below the chosen depth, and quick, having nothing below it, maps to
// itself. very_deep shares deep's step to normal, so it does not step down to deep.
TEST(PlannerStrategyTest, ConstructionStrategyIsNormalUnderDeepAndQuickOtherwise) {
  EXPECT_EQ(PlannerStrategy::deep().construction_strategy(), PlannerStrategy::normal());
  EXPECT_EQ(PlannerStrategy::very_deep().construction_strategy(), PlannerStrategy::normal());
  EXPECT_EQ(PlannerStrategy::normal().construction_strategy(), PlannerStrategy::quick());
  EXPECT_EQ(PlannerStrategy::quick().construction_strategy(), PlannerStrategy::quick());
}

}  // namespace
}  // namespace zorvek
