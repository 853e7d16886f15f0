/*
 * Checks how a changed timetable is scored against the start and how two such scores are ordered.
 * A Judge holds the start; its objective method judges a full set of placements and compares it
 * with that start, giving a vector whose key sorts smaller for better. The key compares the
 * quality tiers first, then the size of the change, then the texts of the changed placements.
 * Further tests order vectors filled in by hand, and check the message and the counts shown to the
 * user.
 */
#include "application/planning/services/optimization_objective.h"

#include "application/planning/services/planning_snapshot.h"

#include "tests/application/checks/check_fixture.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// A school's starting timetable judged on a workspace of its own, ready to judge proposals.
struct Judge {
  explicit Judge(const ProjectAggregate& project, const MaterializedMovableScope& scope = {})
      : workspace(project, PlanningView{.profile_id = "p"}),
        principles(workspace.project()),
        frame(workspace.project(), scope),
        before(workspace.placements()) {}

  // The change is measured from the stored start, not from the previous call, so calls on one
  // Judge do not add up.
  OptimizationObjectiveVector objective(const OrderedMap<QString, Placement>& after) {
    return optimisation_objective(frame, before, judge_timetable(workspace, principles, after));
  }

  // Members are initialised in the order they are declared. The workspace must stay first, because
  // the evaluator, the frame and the starting placements are all taken from it.
  PlanningWorkspace workspace;
  TimetablePrinciplesEvaluator principles;
  ObjectiveFrame frame;
  OrderedMap<QString, Placement> before;
};

// The placements come in by value, so the caller's start stays as it was and calls can be nested
// to move several cards.
OrderedMap<QString, Placement> moved(OrderedMap<QString, Placement> placements, const QString& card,
                                     const QString& day, const QString& slot) {
  Placement& placement = placements.mutable_at(card);
  placement.teaching_day_id = day;
  placement.bell_period_id = slot;
  return placements;
}

TEST(OptimizationObjectiveTest, AMoveCostsItsProfilesPreservationWeightPerDayAndPeriodStep) {
  struct Case {
    const char* strength;
    const char* day;
    const char* slot;
    std::pair<int, int> change;
  };
  // The pair is the weighted number of changed units, then the weighted distance, where a day
  // counts 100 and a period step 1. The weight is 1 for normal, 3 for strong and 0 for off. The
  // last case moves two days and one period: 201 times 3 is 603.
  const Case cases[] = {
      {"normal", "d2", "l1", {1, 100}}, {"strong", "d2", "l1", {3, 300}}, {"off", "d2", "l1", {0, 0}},
      {"normal", "d1", "l3", {1, 2}},   {"strong", "d3", "l2", {3, 603}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.strength) + " " + c.day + " " + c.slot);
    testing::CheckProject school;
    school.project.schedule_profiles.mutable_at("p").placement_preservation_strength = c.strength;
    school.add_card("m", {});
    school.place("m", "d1", "l1");
    Judge judge(school.project);
    const OptimizationObjectiveVector objective = judge.objective(moved(judge.before, "m", c.day, c.slot));
    EXPECT_EQ(objective.key().change, c.change);
    // The tie-break names the moved card even where the strength is off and the change costs
    // nothing, so two such plans still have a fixed order.
    EXPECT_EQ(objective.stable_tie_break, (QStringList{QStringLiteral("m:%1:%2").arg(c.day, c.slot)}));
  }
}

TEST(OptimizationObjectiveTest, TheDaysOfAllProfilesInterleaveInTheDayOrder) {
  testing::BatchSchool school;  // profile "q" has a day on every weekday too
  school.add_card("m", {});
  school.place("m", "d1", "l1");
  Judge judge(school.valid_project());
  // A day of profile "q" lies between "d1" and "d2", so this move is two day steps and costs 200
  // instead of 100.
  EXPECT_EQ(judge.objective(moved(judge.before, "m", "d2", "l1")).key().change, (std::pair{1, 200}));
}

TEST(OptimizationObjectiveTest, TheStartHasNoChangeAndAnEqualQualityMoveRanksBelowIt) {
  testing::CheckProject school;
  school.add_card("m", {});
  school.place("m", "d1", "l1");
  school.add_card("n", {.teacher = "t2"});
  Judge judge(school.project);
  const OptimizationObjectiveVector start = judge.objective(judge.before);
  EXPECT_EQ(start.key().change, (std::pair{0, 0}));
  EXPECT_TRUE(start.stable_tie_break.isEmpty());
  EXPECT_EQ(start.placed_count, 1);
  EXPECT_EQ(start.unplaced_count, 1);

  const OptimizationObjectiveVector shifted = judge.objective(moved(judge.before, "m", "d2", "l1"));
  // With equal tiers the comparison on the next line is decided by the change alone.
  ASSERT_EQ(shifted.key().tiers, start.key().tiers);
  EXPECT_TRUE(start.key() < shifted.key());

  // A newly placed card is a changed unit that travelled nowhere.
  OrderedMap<QString, Placement> placing = judge.before;
  // "n" has no starting placement to measure a distance from, so it adds one changed unit and a
  // distance of zero.
  placing.insert_or_assign("n", Placement{.id = "p-n", .lesson_card_id = "n", .teaching_day_id = "d3",
                                          .bell_period_id = "l4"});
  const OptimizationObjectiveVector placed = judge.objective(placing);
  EXPECT_EQ(placed.key().change, (std::pair{1, 0}));
  EXPECT_EQ(placed.unplaced_count, 0);
  EXPECT_TRUE(placed.key() < start.key()) << "one unplaced lesson fewer outranks any change";
}

TEST(OptimizationObjectiveTest, CardsOfOneAtomicUnitCountOnce) {
  testing::CheckProject school;
  school.add_card("m", {});
  school.add_card("n", {.teacher = "t2", .subject = "art"});
  school.place("m", "d1", "l1");
  school.place("n", "d1", "l2");
  // The unit comes from the scope handed to the frame; the school itself holds no relation between
  // "m" and "n".
  Judge judge(school.project, MaterializedMovableScope{.atomic_units = {{"m", "n"}}});
  EXPECT_EQ(judge.frame.unit_id("m"), judge.frame.unit_id("n"));
  EXPECT_EQ(judge.frame.unit_id("m").size(), 16);
  // A card outside the scope's units stands for itself under its own id.
  EXPECT_EQ(judge.frame.unit_id("other"), "other");
  const OptimizationObjectiveVector objective =
      judge.objective(moved(moved(judge.before, "m", "d2", "l1"), "n", "d2", "l2"));
  // Both cards move one day, so the distances add up to 200, while the unit is counted once.
  EXPECT_EQ(objective.key().change, (std::pair{1, 200}));
}

TEST(OptimizationObjectiveKeyTest, HigherPositionsOutweighLowerOnesAndTheTieBreakReadsTextByText) {
  const OptimizationObjectiveVector start{.class_gaps = 3};
  const OptimizationObjectiveVector fewer_gaps_one_error{.mandatory_violations = 1, .class_gaps = 2};
  EXPECT_TRUE(start.key() < fewer_gaps_one_error.key());
  const OptimizationObjectiveVector imbalance{.overlong_class_days = 5, .weekly_imbalance = 1};
  const OptimizationObjectiveVector overlong{.overlong_class_days = 6};
  EXPECT_TRUE(overlong.key() < imbalance.key()) << "weekly imbalance ranks above overlong days";
  // The number of units is compared before the distance: one unit that travels 300 still ranks
  // ahead of two units that travel nowhere.
  const OptimizationObjectiveVector big_move{.changed_atomic_units = 1, .temporal_displacement = 300};
  const OptimizationObjectiveVector two_units{.changed_atomic_units = 2};
  EXPECT_TRUE(big_move.key() < two_units.key());
  const OptimizationObjectiveVector first{.stable_tie_break = {"a:d1:l1", "b:d2:l2"}};
  const OptimizationObjectiveVector second{.stable_tie_break = {"a:d1:l1", "b:d3:l1"}};
  const OptimizationObjectiveVector prefix{.stable_tie_break = {"a:d1:l1"}};
  EXPECT_TRUE(first.key() < second.key());
  EXPECT_TRUE(prefix.key() < first.key());
  EXPECT_FALSE(first.key() < first.key());
  // These fields are shown to the user but take no part in the key, so filling them in leaves it
  // equal to that of an empty vector.
  const OptimizationObjectiveVector reporting_only{.placed_count = 9, .severe_deviations = 4, .recommended_penalty = 7};
  EXPECT_EQ(reporting_only.key(), OptimizationObjectiveVector{}.key());
}

TEST(ImprovementMessageTest, TheFallenTiersAreListedInKeyOrder) {
  // Teacher gaps rise from 1 to 2 here and must not appear in the message, which names only what
  // fell.
  const PlanningComparisonMetrics before{.mandatory_violations = 2, .class_gaps = 9, .teacher_gaps = 1};
  const PlanningComparisonMetrics after{.mandatory_violations = 0, .class_gaps = 6, .teacher_gaps = 2};
  EXPECT_EQ(improvement_message_hu(before, after),
            "Javított terv készült: kötelező hibák: 2 → 0; osztályok lyukasórái: 9 → 6.");
  // Comparing a plan with itself leaves no fallen tier to list, so the general sentence is used.
  EXPECT_EQ(improvement_message_hu(after, after), "Javított terv készült indokolatlanul sok változtatás nélkül.");
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// The results page counts unplaced lessons as the planning scope of the start does: a card
// kept out of automatic planning is not one of them.
TEST(OptimizationObjectiveTest, UnplacedLessonsAreCountedAsThePlanningScopeCountsThem) {
  testing::BatchSchool school;
  school.add_card("m", {});
  school.place("m", "d1", "l1");
  school.add_card("waiting", {.teacher = "t2"});
  // This card has no place either, but with planning switched off it must be missing from both
  // counts: two cards lack a cell and one is reported.
  school.add_card("by_hand", {.teacher = "t2", .subject = "art"}).planning_enabled = false;
  const ProjectAggregate project = school.valid_project();
  Judge judge(project);
  const PlanningComparisonMetrics metrics =
      comparison_metrics(judge_timetable(judge.workspace, judge.principles, judge.before), 0, 0);
  const PlanningSnapshot snapshot = build_planning_snapshot(project, {.whole_project = true}, {.profile_id = "p"});
  EXPECT_EQ(snapshot.scope.unplaced_card_ids, QStringList{"waiting"});
  EXPECT_EQ(metrics.unplaced_count, 1);
  EXPECT_EQ(metrics.placed_count, 1);
}

}  // namespace
}  // namespace zorvek
