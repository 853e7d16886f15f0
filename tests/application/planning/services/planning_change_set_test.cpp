/*
 * Builds change sets from proposed timetables on a small school and checks their contents, their
 * run id and the refusals. The fixture freezes a snapshot, derives the movable scope from it and
 * judges the starting timetable once. A test then edits a copy of the starting placements through
 * with() and hands it to build(), which judges the copy and compares it with the start. Refused
 * proposals are read through the message of the validation error.
 */
#include "application/planning/services/planning_change_set.h"

#include "domain/sorted_texts.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/support/validation_message.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Two placed k1 cards, "m" and "fixed", and an unplaced one, "n"; the scope holds "m" and
// "n", with "fixed" protected when asked.
class PlanningChangeSetTest : public ::testing::Test {
 protected:
  PlanningChangeSetTest() {
    school.add_card("m", {});
    school.place("m", "d1", "l1");
    school.add_card("fixed", {.teacher = "t2"});
    school.place("fixed", "d1", "l2");
    school.add_card("n", {.teacher = "t2", .subject = "art"});
    // The snapshot is taken after all cards are added and placed, since everything below is built
    // from it. With unplaced_only off, the placed cards m and fixed can belong to the scope as
    // well as n.
    snapshot = build_planning_snapshot(
        school.valid_project(),
        make_planning_scope({.whole_project = true, .card_ids = {"m", "n", "fixed"}, .unplaced_only = false}),
        {.profile_id = "p"});
    scope = materialize_movable_scope(snapshot, make_planning_protection({"fixed"}));
    // The order matters from here: the evaluator and the frame are built from the project of this
    // workspace, and judging the starting timetable needs both the workspace and the evaluator.
    workspace = std::make_unique<PlanningWorkspace>(snapshot.project, PlanningView{.profile_id = "p"});
    principles = std::make_unique<TimetablePrinciplesEvaluator>(workspace->project());
    frame = std::make_unique<ObjectiveFrame>(workspace->project(), scope);
    before = judge_timetable(*workspace, *principles, snapshot.project.placements);
  }

  // Returns a copy of the starting placements with one card put in the given cell, leaving
  // `before` untouched, so calls do not build on each other.
  OrderedMap<QString, Placement> with(const QString& card, const QString& day, const QString& slot,
                                      int stack_order = 0) const {
    OrderedMap<QString, Placement> placements = before.placements;
    const Placement* old = placements.find(card);
    // A placed card keeps its placement id and its other fields, so the proposal reads as a move
    // of the same placement. An unplaced card gets a new id made from its own, such as p-n.
    Placement placement = old ? *old : Placement{.id = "p-" + card, .lesson_card_id = card};
    placement.teaching_day_id = day;
    placement.bell_period_id = slot;
    placement.stack_order = stack_order;
    placements.insert_or_assign(card, placement);
    return placements;
  }

  // The trailing 7 and 12.5 are the explored states and the elapsed milliseconds, fixed here so
  // that a test can find them unchanged in the result.
  PlanningChangeSet build(const OrderedMap<QString, Placement>& after) {
    const JudgedTimetable proposal = judge_timetable(*workspace, *principles, after);
    return build_planning_change_set(PlanningMode::Optimisation, snapshot, scope, settings, *frame, before, proposal, 7, 12.5);
  }

  BatchSchool school;
  PlanningSnapshot snapshot;
  MaterializedMovableScope scope;
  OptimisationSettings settings = make_optimisation_settings({});
  // Members are destroyed in reverse order, so the frame and the evaluator go before the workspace
  // whose project they were built from. Keep this order when adding members.
  std::unique_ptr<PlanningWorkspace> workspace;
  std::unique_ptr<TimetablePrinciplesEvaluator> principles;
  std::unique_ptr<ObjectiveFrame> frame;
  JudgedTimetable before;
};

TEST_F(PlanningChangeSetTest, AProposalBecomesAChangeSetTiedToItsStateScopeProtectionAndSettings) {
  // m moves from d1 to d2 in the same slot and n gets its first placement, so one proposal yields
  // both a Move and a Place.
  OrderedMap<QString, Placement> after = with("m", "d2", "l1");
  after.insert_or_assign("n", Placement{.id = "p-n", .lesson_card_id = "n", .teaching_day_id = "d3",
                                        .bell_period_id = "l3"});
  const PlanningChangeSet change_set = build(after);

  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{24}$").match(change_set.run_id).hasMatch()) << change_set.run_id.toStdString();
  EXPECT_EQ(change_set.mode, PlanningMode::Optimisation);
  EXPECT_EQ(change_set.source_snapshot_fingerprint, snapshot.fingerprint);
  EXPECT_EQ(change_set.scope_fingerprint, scope.scope_fingerprint);
  EXPECT_EQ(change_set.protection_fingerprint, scope.protection_fingerprint);
  EXPECT_EQ(change_set.settings_fingerprint, settings.fingerprint());
  EXPECT_EQ(change_set.changed_card_ids, (QStringList{"m", "n"}));
  // The expected units are sorted and made distinct because the list holds units, not cards: two
  // changed cards of one unit would give a single entry.
  EXPECT_EQ(change_set.changed_atomic_unit_ids, sorted_distinct({frame->unit_id("m"), frame->unit_id("n")}));
  EXPECT_EQ(change_set.changes[0].atomic_unit_id, frame->unit_id("m"));
  ASSERT_EQ(change_set.changes.size(), 2u);
  EXPECT_EQ(change_set.changes[0].change_type, "Move");
  EXPECT_EQ(change_set.changes[0].before, before.placements.at("m"));
  EXPECT_EQ(change_set.changes[1].change_type, "Place");
  EXPECT_FALSE(change_set.changes[1].before.has_value());
  EXPECT_EQ(change_set.changes[1].reason_hu, "A változtatás magasabb prioritású órarendi mutatót nem ront.");
  // Only placed cards are listed: m and fixed before, and n as well afterwards.
  EXPECT_EQ(change_set.before_placements.size(), 2u);
  EXPECT_EQ(change_set.after_placements.size(), 3u);
  EXPECT_EQ(change_set.after_placements[0].lesson_card_id, "fixed") << "ordered by card id";
  EXPECT_EQ(change_set.protected_card_ids, (QStringList{"fixed"}));
  // n is the one unplaced card at the start. Placing it brings the count to 0, and together with
  // the move of m it makes the 2 changed placements expected below.
  EXPECT_EQ(change_set.before_metrics.unplaced_count, 1);
  EXPECT_EQ(change_set.before_metrics.changed_placements, 0);
  EXPECT_EQ(change_set.after_metrics.unplaced_count, 0);
  EXPECT_EQ(change_set.after_metrics.changed_placements, 2);
  EXPECT_EQ(change_set.after_metrics.protected_placements, 1);
  EXPECT_EQ(change_set.explored_states, 7);
  EXPECT_EQ(change_set.elapsed_ms, 12.5);
  EXPECT_EQ(change_set.resolved_scope, snapshot.scope);

  EXPECT_EQ(build(after).run_id, change_set.run_id) << "the same proposal, the same run id";
  // Both proposals put m in the same cell and leave n unplaced, so the stack order alone has to
  // change the run id. They also show that a card unplaced from the start may stay so.
  EXPECT_NE(build(with("m", "d2", "l1", 1)).run_id, build(with("m", "d2", "l1", 0)).run_id)
      << "one stack order differs";
}

TEST_F(PlanningChangeSetTest, AProposalThatBreaksAnInvariantIsRefusedWithItsReason) {
  // m had a place at the start, so removing it breaks the rule that a proposal may not unplace a
  // card.
  OrderedMap<QString, Placement> dropped = before.placements;
  dropped.erase("m");
  EXPECT_EQ(validation_message([&] { build(dropped); }),
            "Korábban elhelyezett kártya nem maradhat elhelyezetlenül.");
  // "n" shares teacher t2 with "fixed" in the same cell.
  EXPECT_EQ(validation_message([&] { build(with("n", "d1", "l2")); }),
            "A javaslat kötelező szabálysértést tartalmaz.");
  // No other card is placed at d4/l4, so the move makes no clash there and the refusal comes from
  // the protection of fixed.
  EXPECT_EQ(validation_message([&] { build(with("fixed", "d4", "l4")); }),
            "Védett vagy az érintett órák körén kívüli elhelyezés változott.");
}

}  // namespace
}  // namespace zorvek
