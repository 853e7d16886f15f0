/*
 * Checks how a search budget is read as a planning depth and what follows from that depth. The
 * strategy name and the hard time limit decide the depth, which in turn gives the planner
 * strategy, the construction settings, the candidate limit and the shallower stage to run first.
 * Most tests walk a table of cases, with a trace naming the failing row. Budgets called Saját
 * stand beside the presets to reach the boundaries and the refusals.
 */
#include "application/planning/services/planning_depth.h"
#include "domain/errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

TEST(PlanningDepthTest, EachPresetHasItsDepthAndWhatFollowsFromIt) {
  struct Case {
    const char* label;
    SearchBudget budget;
    PlanningDepth depth;
    PlannerStrategy strategy;
    bool large_global_construction;
    double global_construction_time_limit_s;
  };
  // Only the very thorough row turns the large construction on, and its time limit rises from 120
  // to 225 seconds with it.
  const Case cases[] = {
      {"quick", SearchBudget::quick(), PlanningDepth::Quick, PlannerStrategy::quick(), false, 120.0},
      {"normal", SearchBudget::normal(), PlanningDepth::Normal, PlannerStrategy::normal(), false, 120.0},
      {"thorough", SearchBudget::thorough(), PlanningDepth::Thorough, PlannerStrategy::deep(), false, 120.0},
      {"very thorough", SearchBudget::very_thorough(), PlanningDepth::VeryThorough, PlannerStrategy::very_deep(), true,
       225.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const PlanningDepthSettings settings = planning_depth_settings(c.budget);
    EXPECT_EQ(settings.depth, c.depth);
    EXPECT_EQ(planning_depth(c.budget), c.depth);
    EXPECT_EQ(settings.strategy, c.strategy);
    // The strategy can also be read from the budget's planner hints, and both ways must agree, or
    // one budget would run differently depending on which was used.
    EXPECT_EQ(settings.strategy, PlannerStrategy::from_budget(c.budget.planner_hints()));
    EXPECT_EQ(settings.large_global_construction, c.large_global_construction);
    EXPECT_EQ(settings.global_construction_time_limit_s, c.global_construction_time_limit_s);
  }
}

// Ten minutes make a run very thorough whatever its strategy says, and the engine then gets
// the very deep strategy and the large construction together, never one without the other.
TEST(PlanningDepthTest, TenMinutesAreVeryThoroughForTheStrategyAndTheLargeConstructionAlike) {
  // The limit is inclusive: 600 seconds overrules the strategy "normal", while 599 seconds below
  // leaves the strategy "deep" to give Thorough.
  const SearchBudget budget{.name = "Saját", .hard_time_limit_s = 600.0, .strategy = "normal"};
  const PlanningDepthSettings settings = planning_depth_settings(budget);
  EXPECT_EQ(settings.depth, PlanningDepth::VeryThorough);
  EXPECT_EQ(settings.strategy, PlannerStrategy::very_deep());
  EXPECT_TRUE(settings.large_global_construction);
  // 300 cards are more than 240, where Thorough gives no limit at all, so 80 shows that the very
  // thorough rule is applied to this budget too.
  EXPECT_EQ(prepared_candidate_limit(settings, 300), 80);

  const SearchBudget shorter{.name = "Saját", .hard_time_limit_s = 599.0, .strategy = "deep"};
  EXPECT_EQ(planning_depth_settings(shorter).depth, PlanningDepth::Thorough);
  EXPECT_FALSE(planning_depth_settings(shorter).large_global_construction);
}

// A stored or hand-made budget whose strategy names no depth is refused where its depth is
// read, with the name in the message, instead of silently running at normal.
TEST(PlanningDepthTest, ABudgetWhoseStrategyNamesNoDepthIsRefused) {
  // 80 seconds is well under the ten-minute limit, so the time cannot settle the depth and the
  // strategy name has to be read.
  const SearchBudget misspelt{.name = "Saját", .hard_time_limit_s = 80.0, .strategy = "nromal"};
  try {
    (void)planning_depth_settings(misspelt);
    // FAIL leaves the test at once, so the checks after the block run only when the error was
    // thrown. The block is written out, unlike the EXPECT_THROW lines below, because the message
    // is examined too.
    FAIL() << "a misspelt depth ran";
  } catch (const ValidationError& error) {
    EXPECT_TRUE(error.message().contains(u"nromal")) << error.message().toStdString();
  }
  EXPECT_THROW((void)planning_depth(misspelt), ValidationError);
  EXPECT_THROW((void)shallower_stage_budget(misspelt), ValidationError);
}

// Goes round the whole circle for a depth: to its key, back from the key, to its preset, and from
// that budget to the depth again. A new depth needs a row here.
TEST(PlanningDepthTest, EachDepthReadsBackFromItsKeyAndNoOtherTextNamesADepth) {
  const struct {
    PlanningDepth depth;
    const char16_t* key;
    SearchBudget preset;
  } cases[] = {
      {PlanningDepth::Quick, u"quick", SearchBudget::quick()},
      {PlanningDepth::Normal, u"normal", SearchBudget::normal()},
      {PlanningDepth::Thorough, u"thorough", SearchBudget::thorough()},
      {PlanningDepth::VeryThorough, u"very_thorough", SearchBudget::very_thorough()},
  };
  for (const auto& c : cases) {
    const QString key = QString::fromUtf16(c.key);
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(planning_depth_key(c.depth), key);
    EXPECT_EQ(parse_planning_depth_key(key), c.depth);
    EXPECT_EQ(depth_preset(c.depth), c.preset);
    EXPECT_EQ(planning_depth(depth_preset(c.depth)), c.depth);
  }
  // The planner's looser reading of a budget's strategy ("deep", "alapos") is no key.
  for (const char16_t* other : {u"", u"Quick", u"normal ", u"deep", u"alapos", u"very thorough", u"nromal"}) {
    // The match is exact: a capital letter, a trailing space or a space in place of the underscore
    // gives no depth. An unknown key yields an empty result, not an exception, so the caller has
    // to handle it.
    EXPECT_EQ(parse_planning_depth_key(other), std::nullopt) << QString::fromUtf16(other).toStdString();
  }
  // The rejected text is quoted in the message as it was given, so the user can see the
  // misspelling.
  EXPECT_EQ(unknown_depth_error(u"nromal"_s).message(),
            u"Ismeretlen tervezési mód: „nromal”. Válassz a gyors, a normál, az alapos és a nagyon alapos mód közül."_s);
}

TEST(PlanningDepthTest, TheDepthAndTheSetSizeDecideThePreparedCandidateLimit) {
  struct Case {
    SearchBudget budget;
    qsizetype cards;
    // Empty means that no limit is given, which is different from a limit of 0.
    std::optional<int> limit;
  };
  // The rows sit on both sides of the bounds. Thorough gives 128 from 32 to 240 cards and nothing
  // at 31 or 241. Very thorough gives 192 at 100 cards and still gives 80 at 241, but nothing at
  // 31. Quick and normal give none even at 100 cards, a size at which the deeper two do.
  const Case cases[] = {
      {SearchBudget::thorough(), 31, std::nullopt},      {SearchBudget::thorough(), 32, 128},
      {SearchBudget::thorough(), 240, 128},              {SearchBudget::thorough(), 241, std::nullopt},
      {SearchBudget::very_thorough(), 241, 80},          {SearchBudget::very_thorough(), 100, 192},
      {SearchBudget::very_thorough(), 31, std::nullopt}, {SearchBudget::normal(), 100, std::nullopt},
      {SearchBudget::quick(), 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget.name.toStdString() + " " + std::to_string(c.cards));
    EXPECT_EQ(prepared_candidate_limit(planning_depth_settings(c.budget), c.cards), c.limit);
  }
}

// Each deeper preset first makes the whole run of the next shallower one, so that it never
// ends below it; a budget without room for that stage twice over makes none.
TEST(PlanningDepthTest, EachDeeperPresetStartsWithTheNextShallowerOne) {
  // The last row is a normal budget of only 20 seconds, too short for a quick stage, whereas the
  // 40-second one in the next test gets it.
  const struct {
    SearchBudget budget;
    std::optional<QString> stage;
  } cases[] = {
      {SearchBudget::quick(), std::nullopt},
      {SearchBudget::normal(), SearchBudget::quick().name},
      {SearchBudget::thorough(), SearchBudget::normal().name},
      {SearchBudget::very_thorough(), SearchBudget::thorough().name},
      {SearchBudget{.name = "Saját", .hard_time_limit_s = 20.0, .strategy = "normal"}, std::nullopt},
  };
  for (const auto& test : cases) {
    const std::optional<SearchBudget> stage = shallower_stage_budget(test.budget);
    // Only the names are compared, with an absent stage turned into an absent name so that both
    // cases fit one check. The time limits of a stage are checked in the next test.
    EXPECT_EQ(stage ? std::optional<QString>(stage->name) : std::nullopt, test.stage) << test.budget.name.toStdString();
  }
}

// A preset shortened in time makes the shallower preset shortened alike first; a budget of
// its own name keeps the shallower preset whole.
TEST(PlanningDepthTest, AShortenedPresetStartsWithTheShallowerPresetShortenedAlike) {
  // This budget has the strategy of the normal preset but not its name, so it is not taken for a
  // shortened preset, and its stage is the quick preset with its full time.
  const SearchBudget own{.name = "Saját", .max_cards = 10000, .hard_time_limit_s = 40.0, .strategy = "normal"};
  const struct {
    SearchBudget budget;
    std::optional<SearchBudget> stage;
  } cases[] = {
      {scaled_in_time(SearchBudget::normal(), 0.1), scaled_in_time(SearchBudget::quick(), 0.1)},
      {scaled_in_time(SearchBudget::thorough(), 0.05), scaled_in_time(SearchBudget::normal(), 0.05)},
      {scaled_in_time(SearchBudget::very_thorough(), 0.9), scaled_in_time(SearchBudget::thorough(), 0.9)},
      {own, SearchBudget::quick()},
  };
  for (const auto& test : cases) {
    // A budget may have no hard limit, and the trace then shows -1 instead of failing on the empty
    // value.
    SCOPED_TRACE(test.budget.name.toStdString() + " " + std::to_string(test.budget.hard_time_limit_s.value_or(-1)));
    const std::optional<SearchBudget> stage = shallower_stage_budget(test.budget);
    ASSERT_EQ(stage.has_value(), test.stage.has_value());
    if (stage) {
      EXPECT_EQ(stage->name, test.stage->name);
      // The limits are compared exactly, without a tolerance, so the stage has to arrive at the
      // same numbers as scaled_in_time does for the shallower preset with the same factor.
      EXPECT_EQ(stage->soft_time_limit_s, test.stage->soft_time_limit_s);
      EXPECT_EQ(stage->hard_time_limit_s, test.stage->hard_time_limit_s);
    }
  }
}

}  // namespace
}  // namespace zorvek
