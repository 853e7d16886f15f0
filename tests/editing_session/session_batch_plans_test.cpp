/*
 * Checks how an editing session applies planned changes to the timetable as a whole. Plans come
 * from the session's own batch planner or as a change set from an optimisation run, and both carry
 * the state they were made from, so they are refused once the project has moved on. An accepted
 * plan becomes one undo step; a refused one returns false and leaves the undo stack as it was. The
 * tests compare ordered placements or the semantic fingerprint to see that the project changed, or
 * did not.
 */
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/optimization_service.h"
#include "editing_session/editing_session.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/support/built_demo_school.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using testing::OpenProject;

// An optimisation run's change set from `before` to `after` under the scope, protection and
// settings fingerprints "s", "p" and "t".
PlanningChangeSet optimisation_change_set(const QString& source_fingerprint, const std::vector<Placement>& before,
                                          const std::vector<Placement>& after) {
  return {.mode = PlanningMode::Optimisation,
          .source_snapshot_fingerprint = source_fingerprint,
          .scope_fingerprint = "s",
          .protection_fingerprint = "p",
          .settings_fingerprint = "t",
          .before_placements = before,
          .after_placements = after};
}

// Covers the whole life of a batch plan: building it leaves the project alone, applying it pushes
// one step, applying it again is refused, and undo and redo switch between the two sets of
// placements.
TEST(SessionBatchPlansTest, AnAppliedPlanIsOneUndoStepThatRestoresEveryRecord) {
  testing::BatchSchool school;
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t2"});
  school.add_card("fixed", {.teacher = "t2", .subject = "art"});
  // Already placed, so the plan has items for a and b but not for this card. The undo text counts
  // the same two cards.
  school.place("fixed", "d5", "l6");
  OpenProject open(school.valid_project());
  EditingSession& session = *open.session;
  const std::vector<Placement> before = ordered_placements(session.commands().project());

  // The scope name must be a known one; an unknown name is a caller's mistake and throws instead
  // of giving an empty plan.
  EXPECT_THROW(session.batch_plans().build_batch_placement_plan("x"), std::logic_error);
  const BatchPlacementPlan plan = session.batch_plans().build_batch_placement_plan("project");
  ASSERT_EQ(plan.items.size(), 2u);
  EXPECT_EQ(ordered_placements(session.commands().project()), before) << "planning writes nothing";

  ASSERT_TRUE(session.batch_plans().apply_batch_placement_plan(plan));
  EXPECT_EQ(session.commands().undo_stack().count(), 1);
  EXPECT_EQ(session.commands().undo_stack().undoText(), "2 órakártya automatikus elhelyezése");
  EXPECT_EQ(ordered_placements(session.commands().project()), plan.after_placements);
  EXPECT_FALSE(session.batch_plans().apply_batch_placement_plan(plan)) << "the plan is stale once applied";
  EXPECT_EQ(session.commands().undo_stack().count(), 1);

  // The comparison covers full placement records, not just day and period, so undo must also bring
  // back their other fields.
  session.commands().undo_stack().undo();
  EXPECT_EQ(ordered_placements(session.commands().project()), before);
  session.commands().undo_stack().redo();
  EXPECT_EQ(ordered_placements(session.commands().project()), plan.after_placements);
}

TEST(SessionBatchPlansTest, AnEqualKeyChangeSetAppliesAndUndoRestoresEveryRecord) {
  testing::BatchSchool school;
  school.add_card("a", {.teacher = "t1"});
  school.place("a", "d1", "l2");
  OpenProject open(school.valid_project());
  EditingSession& session = *open.session;
  const std::vector<Placement> before = ordered_placements(session.commands().project());
  std::vector<Placement> after = before;
  // With a single placement in the project, index 0 is card a, which moves from d1 to d2 and keeps
  // its period.
  after[0].teaching_day_id = "d2";
  // The fingerprint is taken from the project as it is now, so the set is current and the first
  // refusal below comes from the protection fingerprint alone.
  const PlanningChangeSet change_set =
      optimisation_change_set(semantic_project_fingerprint(session.commands().project()), before, after);
  // The set was made under protection p, so other does not match, even though the scope and
  // settings do.
  EXPECT_FALSE(session.batch_plans().apply_planning_change_set(change_set, "s", "other", "t"));
  EXPECT_EQ(session.commands().undo_stack().count(), 0);
  ASSERT_TRUE(session.batch_plans().apply_planning_change_set(change_set, "s", "p", "t"));
  EXPECT_EQ(session.commands().undo_stack().undoText(), "Az órarend javított tervének alkalmazása");
  EXPECT_EQ(ordered_placements(session.commands().project()), after);
  session.commands().undo_stack().undo();
  EXPECT_EQ(ordered_placements(session.commands().project()), before);
}

// A change set that would add an error, or leave the timetable worse than it is, is refused:
// the project keeps its fingerprint and no undo step is pushed.
TEST(SessionBatchPlansTest, AnErroneousOrWorseChangeSetIsRefusedAndTheProjectStaysAsItWas) {
  testing::BatchSchool school;
  school.add_card("a", {.teacher = "t1"});
  school.place("a", "d1", "l1");
  school.add_card("b", {.teacher = "t1", .subject = "art"});
  school.place("b", "d2", "l1");
  // The rule is a recommendation of one lesson a day for t1, and the starting timetable keeps it
  // with a on d1 and b on d2. Breaking it makes a timetable worse without making it invalid, which
  // separates the second offer from the first.
  school.add_rule("one-a-day", "teacher_daily_max", {.teachers = {"t1"}}, "recommended", {{"max_lessons_per_day", 1}});
  OpenProject open(school.valid_project());
  EditingSession& session = *open.session;
  const QString fingerprint = semantic_project_fingerprint(session.commands().project());
  const std::vector<Placement> before = ordered_placements(session.commands().project());
  // Builds a change set that moves card b to the given day and period. The card is found by its
  // id, so the order of the placements does not matter.
  const auto offer = [&](const char* day, const char* period) {
    std::vector<Placement> after = before;
    for (Placement& placement : after) {
      if (placement.lesson_card_id == "b") {
        placement.teaching_day_id = day;
        placement.bell_period_id = period;
      }
    }
    return optimisation_change_set(fingerprint, before, after);
  };
  EXPECT_FALSE(session.batch_plans().apply_planning_change_set(offer("d1", "l1"), "s", "p", "t"))
      << "t1 teaches twice at once";
  // Period l3 is free for t1, so there is no clash with a on l1, but d1 would hold two lessons
  // against the recommended one.
  EXPECT_FALSE(session.batch_plans().apply_planning_change_set(offer("d1", "l3"), "s", "p", "t"))
      << "t1 teaches twice a day";
  EXPECT_EQ(session.commands().undo_stack().count(), 0);
  EXPECT_EQ(semantic_project_fingerprint(session.commands().project()), fingerprint);
  // The refused offers left the project unchanged, so the fingerprint taken at the start is still
  // current. On d3 the teacher has one lesson a day again, and an equal result is good enough.
  EXPECT_TRUE(session.batch_plans().apply_planning_change_set(offer("d3", "l1"), "s", "p", "t")) << "as good as before";
  EXPECT_NE(semantic_project_fingerprint(session.commands().project()), fingerprint);
}

// An optimisation run's change set goes through the session only as it came: moving its
// locked card, or applying it under other settings, is refused and leaves no undo step.
TEST(SessionBatchPlansTest, AnOptimisedChangeSetAppliesOnceAndNeverMovesALockedCard) {
  testing::BatchSchool school;
  school.add_monday_gap_and_locked_friday();
  OpenProject open(school.valid_project());
  EditingSession& session = *open.session;
  // The scope includes cards that are already placed; with unplaced_only left on, a run meant to
  // improve existing placements would have none of them in scope.
  const PlanningSnapshot snapshot = build_planning_snapshot(
      session.commands().project(), make_planning_scope({.whole_project = true, .unplaced_only = false}),
      {.profile_id = "p"});
  const OptimisationSettings settings = make_optimisation_settings({});
  const OptimizationResult result = OptimizationService().run(snapshot, {.settings = settings});
  ASSERT_EQ(result.status, OptimisationStatus::Improved) << result.message_hu.toStdString();
  // The change set is an optional, and the status checked just before is what allows it to be
  // read. Both references point into result, which has to outlive them.
  const PlanningChangeSet& change_set = *result.change_set;
  const MaterializedMovableScope& scope = result.movable_scope;

  PlanningChangeSet forged = change_set;
  // Emptying the list removes the set's own note that the card is protected. The fingerprints
  // still match the ones passed in, so the refusal has to come from the altered contents and not
  // from a stale or foreign set.
  forged.protected_card_ids.clear();
  for (Placement& placement : forged.after_placements) {
    if (placement.lesson_card_id == "locked") placement.teaching_day_id = "d4";
  }
  EXPECT_FALSE(session.batch_plans().apply_planning_change_set(forged, scope.scope_fingerprint,
                                                               scope.protection_fingerprint, settings.fingerprint()));
  // The set itself is untouched here; a change budget of 1 gives the settings another fingerprint
  // than the run had.
  EXPECT_FALSE(
      session.batch_plans().apply_planning_change_set(change_set, scope.scope_fingerprint, scope.protection_fingerprint,
                                                      make_optimisation_settings({.change_budget = 1}).fingerprint()));
  EXPECT_EQ(session.commands().undo_stack().count(), 0);

  // The same set with the run's own three fingerprints goes through, which shows that the earlier
  // refusals did not use it up or alter the project.
  ASSERT_TRUE(session.batch_plans().apply_planning_change_set(change_set, scope.scope_fingerprint,
                                                              scope.protection_fingerprint, settings.fingerprint()));
  EXPECT_EQ(session.commands().undo_stack().undoText(), "Az órarend javított tervének alkalmazása");
  EXPECT_EQ(ordered_placements(session.commands().project()), change_set.after_placements);
  EXPECT_FALSE(session.batch_plans().apply_planning_change_set(change_set, scope.scope_fingerprint,
                                                               scope.protection_fingerprint, settings.fingerprint()))
      << "stale once applied";
}

}  // namespace
}  // namespace zorvek
