#include "application/planning/services/planning_depth.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/services/search_control.h"
#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

std::string refusal(const SearchBudget& fields) {
  return validation_message([&] { make_search_budget(fields); }).toStdString();
}

TEST(SearchBudgetTest, ThePresetsCarryTheirLimitsAndPickTheirSearchStage) {
  struct Case {
    QString identifier;
    SearchBudget budget;
    QString name;
    int state_limit;
    int max_cards;
    double soft;
    double hard;
    QString strategy;
    QString stage;
  };
  const Case cases[] = {
      {"quick", SearchBudget::quick(), "Gyors vizsgálat", 20000, 5000, 12.0, 15.0, "quick", "quick"},
      {"normal", SearchBudget::normal(), "Normál vizsgálat", 200000, 10000, 75.0, 80.0, "normal", "normal"},
      {"thorough", SearchBudget::thorough(), "Alapos vizsgálat", 1000000, 50000, 285.0, 300.0, "deep", "deep"},
      {"very_thorough", SearchBudget::very_thorough(), "Nagyon alapos vizsgálat", 3000000, 150000, 870.0, 900.0,
       "deep", "deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier.toStdString());
    EXPECT_EQ(c.budget.name, c.name);
    EXPECT_EQ(c.budget.state_limit, c.state_limit);
    EXPECT_EQ(c.budget.max_cards, c.max_cards);
    EXPECT_EQ(c.budget.soft_time_limit_s, c.soft);
    EXPECT_EQ(c.budget.hard_time_limit_s, c.hard);
    EXPECT_EQ(c.budget.strategy, c.strategy);
    const std::optional<PlanningDepth> depth = parse_planning_depth_key(c.identifier);
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth_preset(*depth), c.budget);
    EXPECT_EQ(refusal(c.budget), "");
    EXPECT_EQ(PlannerStrategy::from_budget(c.budget.planner_hints()).value().identifier, c.stage);
  }
  // The very thorough preset is told apart by its hard limit: the engine's very deep stage.
  EXPECT_EQ(PlannerStrategy::from_budget(SearchBudget::very_thorough().planner_hints()), PlannerStrategy::very_deep());
  EXPECT_EQ(PlannerStrategy::from_budget(SearchBudget::thorough().planner_hints()), PlannerStrategy::deep());
  EXPECT_EQ(parse_planning_depth_key(u"alapos"), std::nullopt);
}

TEST(SearchBudgetTest, EachInvalidBudgetIsRefusedWithItsOwnMessage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    SearchBudget fields;
    std::string message;
  };
  const Case cases[] = {
      {"negative state limit", {.name = "x", .state_limit = -1, .max_cards = 1},
       "A keresési keret értékei nem lehetnek negatívak."},
      {"negative card limit", {.name = "x", .state_limit = 1, .max_cards = -1, .strategy = "very"},
       "A keresési keret értékei nem lehetnek negatívak."},
      {"unknown strategy", {.name = "x", .state_limit = 1, .max_cards = 1, .strategy = "very"},
       "Ismeretlen automatikus tervezési stratégia."},
      {"negative soft limit", {.name = "x", .soft_time_limit_s = -0.5}, "A puha időkeret véges, nem negatív szám legyen."},
      {"soft limit not a number", {.name = "x", .soft_time_limit_s = nan},
       "A puha időkeret véges, nem negatív szám legyen."},
      {"infinite hard limit", {.name = "x", .hard_time_limit_s = inf},
       "A kemény időkeret véges, nem negatív szám legyen."},
      {"soft above hard", {.name = "x", .soft_time_limit_s = 80.0, .hard_time_limit_s = 75.0},
       "A puha időkeret nem lehet hosszabb a kemény időkeretnél."},
      {"soft equal to hard", {.name = "x", .soft_time_limit_s = 75.0, .hard_time_limit_s = 75.0}, ""},
      {"zero limits", {.name = "x", .soft_time_limit_s = 0.0, .hard_time_limit_s = 0.0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(refusal(c.fields), c.message);
  }
}

// Every mode refuses a run before it starts by the same rule; more cards than the preset is
// meant for is told first, as the more useful reason.
TEST(SearchBudgetTest, ABudgetRefusesTooManyCardsFirstAndThenARunWithoutRoomToSearch) {
  struct Case {
    const char* what;
    SearchBudget budget;
    qsizetype cards;
    std::optional<BudgetRefusal> refusal;
  };
  const Case cases[] = {
      {"at the card limit", SearchBudget::normal(), 10000, std::nullopt},
      {"nothing to place", SearchBudget::quick(), 0, std::nullopt},
      {"above the card limit", SearchBudget::normal(), 10001, BudgetRefusal::TooManyCards},
      {"above the card limit without states", {.state_limit = 0, .max_cards = 5}, 6, BudgetRefusal::TooManyCards},
      {"no states", {.state_limit = 0, .max_cards = 5}, 5, BudgetRefusal::NoSearch},
      {"no cards allowed", {.state_limit = 10, .max_cards = 0}, 1, BudgetRefusal::NoSearch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(budget_refusal(c.budget, c.cards), c.refusal);
  }
}

// A shortened preset keeps everything but its clocks; a missing limit stays missing.
TEST(SearchBudgetTest, AShortenedBudgetScalesOnlyItsTimeLimits) {
  const SearchBudget scaled = scaled_in_time(SearchBudget::normal(), 0.1);
  SearchBudget expected = SearchBudget::normal();
  expected.soft_time_limit_s = 7.5;
  expected.hard_time_limit_s = 8.0;
  EXPECT_TRUE(scaled == expected);
  const SearchBudget untimed{.name = "Saját", .state_limit = 10, .max_cards = 10};
  EXPECT_TRUE(scaled_in_time(untimed, 0.5) == untimed);
  EXPECT_THROW(scaled_in_time(SearchBudget::quick(), 0.0), std::logic_error);
  EXPECT_THROW(scaled_in_time(SearchBudget::quick(), 1.5), std::logic_error);
}

TEST(SearchBudgetTest, OnlyTheVeryThoroughPresetAllowsTheLargeGlobalConstruction) {
  EXPECT_EQ(large_global_construction_settings(SearchBudget::very_thorough()), std::make_pair(true, 225.0));
  EXPECT_EQ(large_global_construction_settings(SearchBudget::thorough()), std::make_pair(false, 120.0));
  EXPECT_EQ(large_global_construction_settings(SearchBudget::normal()), std::make_pair(false, 120.0));
  EXPECT_EQ(large_global_construction_settings(SearchBudget::quick()), std::make_pair(false, 120.0));
  EXPECT_EQ(large_global_construction_settings({.hard_time_limit_s = 4000.0, .strategy = "deep"}),
            std::make_pair(true, 240.0));
}

class SearchControlTest : public ::testing::Test {
 protected:
  PlanningClock clock() {
    return [this] { return now; };
  }
  double now = 100.0;
  CancellationEvent event;
};

TEST_F(SearchControlTest, ThePlacementSoftClockStartsOnlyWithTheTimedPhase) {
  SearchControl control(SearchBudget::normal(), event, clock(), /*timing_active_immediately=*/false);
  now = 160.0;  // a minute of construction: far beyond the soft limit, yet it has not started
  EXPECT_FALSE(control.soft_deadline_reached());
  EXPECT_FALSE(control.search_should_stop());
  EXPECT_EQ(control.timed_elapsed_s(), 0.0);
  control.start_timed_phase();
  now = 170.0;
  control.start_timed_phase();  // a second call keeps the first reading
  EXPECT_EQ(control.timed_elapsed_s(), 10.0);
  now = 179.9;
  EXPECT_FALSE(control.search_should_stop());
  now = 180.0;  // the hard limit of 80 s comes before the soft deadline at 235 s
  EXPECT_TRUE(control.hard_deadline_reached());
  EXPECT_TRUE(control.search_should_stop());
  EXPECT_TRUE(control.finalization_should_abort());
  EXPECT_TRUE(control.timed_out());
  EXPECT_DOUBLE_EQ(control.elapsed_ms(), 80000.0);
}

TEST_F(SearchControlTest, TheSoftDeadlineStopsTheSearchButNeverAbortsTheFinalisation) {
  SearchControl control(SearchBudget::quick(), event, clock());
  now = 112.0;
  EXPECT_TRUE(control.soft_deadline_reached());
  EXPECT_TRUE(control.search_should_stop());
  EXPECT_FALSE(control.finalization_should_abort());
  EXPECT_TRUE(control.timed_out());
}

TEST_F(SearchControlTest, CancellationStopsEverythingButIsNoTimeout) {
  SearchControl control(SearchBudget::quick(), event, clock());
  now = 200.0;
  event.set();
  EXPECT_TRUE(control.search_should_stop());
  EXPECT_TRUE(control.finalization_should_abort());
  EXPECT_FALSE(control.timed_out());
}

TEST_F(SearchControlTest, TheRemainingTimeRunsToTheNearestStartedDeadline) {
  SearchControl control(SearchBudget::normal(), event, clock(), /*timing_active_immediately=*/false);
  now = 130.0;  // the soft clock has not started: only the hard limit of 80 s counts
  EXPECT_DOUBLE_EQ(*control.remaining_s(), 50.0);
  control.start_timed_phase();
  EXPECT_DOUBLE_EQ(*control.remaining_s(), 50.0);  // the soft deadline at 205 s comes later
  SearchControl quick(SearchBudget::quick(), event, clock());
  now = 135.0;
  EXPECT_DOUBLE_EQ(*quick.remaining_s(), 7.0);  // soft 12 s before hard 15 s
  now = 200.0;
  EXPECT_EQ(*quick.remaining_s(), 0.0);  // past both: never negative
  EXPECT_EQ(control.remaining_s(), 0.0);
  SearchControl unbounded({.name = "x"}, event, clock());
  EXPECT_FALSE(unbounded.remaining_s().has_value());
}

// A stage that a deeper one follows stops once it reports its plan the window after its last
// rise without having placed more than at its report before; a fall (cards taken back) and a
// report of as many restart nothing, a rise does. The stall ends the search as a limit does,
// never the finalisation.
TEST_F(SearchControlTest, AWatchedStageStallsOnceItsPlacedCountHasNotRisenForTheWindow) {
  SearchControl control(SearchBudget::quick(), event, clock(), /*timing_active_immediately=*/false);
  now = 101.0;
  EXPECT_FALSE(control.stalled()) << "no watch: the stage runs to its clock";
  control.watch_for_stall(2.0);
  now = 102.0;
  control.note_placed(50);
  now = 103.5;
  control.note_placed(40);  // the check took cards back
  control.note_placed(40);
  EXPECT_FALSE(control.search_should_stop());
  now = 104.0;  // two seconds since the rise to 50
  control.note_placed(40);
  EXPECT_TRUE(control.stalled());
  EXPECT_TRUE(control.search_should_stop());
  EXPECT_TRUE(control.timed_out());
  EXPECT_FALSE(control.finalization_should_abort());
  control.note_placed(45);  // the chains place again
  EXPECT_FALSE(control.stalled());
  now = 105.9;
  control.note_placed(45);
  EXPECT_FALSE(control.search_should_stop());
  now = 106.0;
  control.note_placed(45);
  EXPECT_TRUE(control.search_should_stop());
  control.start_timed_phase();  // a complete plan: improved on the stage's own clock
  EXPECT_FALSE(control.stalled());
  EXPECT_FALSE(control.search_should_stop());
}

// Between two reports the planner works in a phase that its own slice bounds: the chains place
// hundreds of cards that only their closing report shows. However long such a phase runs, the
// stage is not judged stalled before it reports, and a report with more cards keeps it going.
TEST_F(SearchControlTest, OnlyAReportWithoutANewCardJudgesAStageStalledNeverTheClockAlone) {
  SearchControl control(SearchBudget::quick(), event, clock(), /*timing_active_immediately=*/false);
  control.watch_for_stall(2.0);
  now = 101.0;
  control.note_placed(1063);  // the construction's last card
  now = 108.0;                // the chains have run for seven seconds without a report
  EXPECT_FALSE(control.stalled());
  EXPECT_FALSE(control.search_should_stop());
  control.note_placed(2797);  // their closing report
  EXPECT_FALSE(control.stalled());
  now = 109.0;
  control.note_placed(2797);  // the check begins: no new card for a second only
  EXPECT_FALSE(control.search_should_stop());
  now = 110.5;
  control.note_placed(2790);  // the check took cards back, the window since 2,797 has passed
  EXPECT_TRUE(control.stalled());
  EXPECT_TRUE(control.search_should_stop());
}

// A plan of three cards on Monday, the second one at `second_period`.
OrderedMap<QString, Placement> three_card_plan(const QString& second_period) {
  OrderedMap<QString, Placement> plan;
  for (const auto& [card, period] : {std::pair{u"a"_s, u"p1"_s}, std::pair{u"b"_s, second_period}, std::pair{u"c"_s, u"p3"_s}}) {
    plan.insert_or_assign(card, Placement{.id = u"pl-"_s + card,
                                          .lesson_card_id = card,
                                          .teaching_day_id = u"monday"_s,
                                          .bell_period_id = period});
  }
  return plan;
}

// Once a watched stage's plan is complete, its own clock no longer holds it: a stage whose
// reports show the same plan for the window has stopped improving and hands over to the deeper
// stage at once, while any moved lesson restarts the window. An unwatched stage improves on its
// own clock however long its plan stays the same.
TEST_F(SearchControlTest, AWatchedCompleteStageHandsOverOnceItsPlanStaysTheSameForTheWindow) {
  const OrderedMap<QString, Placement> complete = three_card_plan(u"p2"_s);
  const OrderedMap<QString, Placement> improved = three_card_plan(u"p4"_s);
  SearchControl control(SearchBudget::quick(), event, clock(), /*timing_active_immediately=*/false);
  control.watch_for_stall(2.0);
  now = 101.0;
  control.note_plan(complete);
  control.start_timed_phase();  // the first complete plan
  struct Step {
    double at;
    const OrderedMap<QString, Placement>* plan;
    bool stalled;
  };
  for (const Step& step : {Step{102.5, &complete, false}, Step{103.0, &improved, false},
                           Step{104.5, &improved, false}, Step{105.0, &improved, true}}) {
    now = step.at;
    control.note_plan(*step.plan);
    EXPECT_EQ(control.stalled(), step.stalled) << "at " << step.at;
  }
  EXPECT_TRUE(control.search_should_stop());
  EXPECT_TRUE(control.timed_out());
  EXPECT_FALSE(control.finalization_should_abort()) << "the complete plan is still checked and handed over";

  SearchControl unwatched(SearchBudget::quick(), event, clock(), /*timing_active_immediately=*/false);
  unwatched.start_timed_phase();
  for (const double at : {106.0, 110.0}) {
    now = at;
    unwatched.note_plan(complete);
  }
  EXPECT_FALSE(unwatched.stalled());
  EXPECT_FALSE(unwatched.search_should_stop());
}

// The window is the share of the stage's limit for a school of up to 800 cards and grows in
// proportion beyond: a larger school's previews and checks take longer for every card.
TEST(StallWindowTest, TheWindowGrowsWithTheSchool) {
  const double hard = SearchBudget::quick().hard_time_limit_s.value();
  EXPECT_DOUBLE_EQ(stall_window_s(hard, 10), STALL_WINDOW_SHARE * hard);
  EXPECT_DOUBLE_EQ(stall_window_s(hard, 760), STALL_WINDOW_SHARE * hard);
  EXPECT_DOUBLE_EQ(stall_window_s(hard, 1600), 2.0 * STALL_WINDOW_SHARE * hard);
  EXPECT_DOUBLE_EQ(stall_window_s(hard, 2800), 3.5 * STALL_WINDOW_SHARE * hard);
}

TEST_F(SearchControlTest, ZeroAndMissingLimitsAndABackwardClock) {
  SearchControl zero({.name = "x", .soft_time_limit_s = 0.0, .hard_time_limit_s = 0.0}, event, clock());
  EXPECT_TRUE(zero.hard_deadline_reached());
  EXPECT_TRUE(zero.search_should_stop());
  EXPECT_TRUE(zero.finalization_should_abort());
  EXPECT_TRUE(zero.timed_out());

  SearchControl unbounded({.name = "x"}, event, clock());
  now = 1e9;
  EXPECT_FALSE(unbounded.hard_deadline_reached());
  EXPECT_FALSE(unbounded.search_should_stop());

  now = 50.0;  // before the creation reading
  EXPECT_EQ(unbounded.elapsed_s(), 0.0);
  EXPECT_EQ(unbounded.timed_elapsed_s(), 0.0);
}

}  // namespace
}  // namespace zorvek
