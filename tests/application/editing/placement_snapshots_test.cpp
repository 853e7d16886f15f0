/*
 * Covers the timetable operations that work on whole sets of placements: reordering the cards
 * stacked in one cell, replacing all placements at once, and duplicating a lesson. Reordering is
 * planned first and applied second, and applying takes the expected and the wanted placements, so
 * a project that has moved on in between is refused. Swapping the two arguments undoes the step.
 * Listeners record how many batches are published and how many changes each one holds.
 */
#include "application/editing/timetable_service.h"
#include "tests/application/editing/editing_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace zorvek {
namespace {

// Copies the placements in the aggregate's own order. The tests rely on c1 being first in that
// list.
std::vector<Placement> placements_of(const ProjectAggregate& project) {
  std::vector<Placement> placements;
  for (const auto& entry : project.placements) placements.push_back(entry.second);
  return placements;
}

std::vector<QString> card_order(const std::vector<Placement>& stack) {
  std::vector<QString> ids;
  for (const Placement& placement : stack) ids.push_back(placement.lesson_card_id);
  return ids;
}

// Gives every test one cell with three stacked cards, in which two share an order and the third
// leaves a gap, so renumbering has something to do.
class PlacementSnapshotsTest : public OpenProjectTest {
 protected:
  // c1, c6 and c7 start on Monday in lesson 1 with the stack orders 0, 0 and 5.
  void SetUp() override {
    open.change([](ProjectAggregate& p) {
      p.placements.insert_or_assign("c6", Placement{.id = "pl6", .lesson_card_id = "c6", .teaching_day_id = "d1",
                                                    .bell_period_id = "l1"});
      p.placements.insert_or_assign("c7", Placement{.id = "pl7", .lesson_card_id = "c7", .teaching_day_id = "d1",
                                                    .bell_period_id = "l1", .stack_order = 5});
    });
  }

  TimetableService timetable{open.writer};
};

TEST_F(PlacementSnapshotsTest, StackMovesClampAndRenumberTheWholeStack) {
  // Position -3 is clamped to 0 and 99 further down to the last position. The stored orders 0, 0
  // and 5 become 0, 1 and 2, and the whole stack gets the same updated_at.
  const StackOrderPlan plan = timetable.plan_stack_order("c7", -3);
  EXPECT_EQ(card_order(plan.before), (std::vector<QString>{"c1", "c6", "c7"}));
  EXPECT_EQ(card_order(plan.after), (std::vector<QString>{"c7", "c1", "c6"}));
  for (std::size_t index = 0; index < plan.after.size(); ++index) {
    EXPECT_EQ(plan.after[index].stack_order, static_cast<int>(index));
    EXPECT_EQ(plan.after[index].updated_at, plan.after[0].updated_at);
  }
  EXPECT_EQ(card_order(timetable.plan_stack_order("c1", 99).after), (std::vector<QString>{"c6", "c7", "c1"}));
  // c6 is already second, so the plan counts as unchanged and nothing is published, even though
  // the stored orders have a tie and a gap.
  const StackOrderPlan still = timetable.plan_stack_order("c6", 1);
  EXPECT_FALSE(still.changed());
  const int revision = open.service.domain_revision();
  EXPECT_FALSE(timetable.change_stack_order("c6", 1));
  EXPECT_EQ(open.service.domain_revision(), revision);

  int batches = 0;
  // All three placements change their order, so one batch with three changes is expected. The
  // listener is still there for the undo below, which must also carry three.
  const ListenerHandle recording = open.service.listeners().on_placement_change([&](const PlacementBatchDiff& batch) {
    ++batches;
    EXPECT_EQ(batch.changes.size(), 3U);
  });
  timetable.apply_stack_order_snapshot(plan.before, plan.after);
  EXPECT_EQ(batches, 1);
  EXPECT_EQ(project().placements.at("c7").stack_order, 0);
  // The live stack now equals plan.after, so applying the same plan again finds a state other than
  // plan.before and is refused.
  EXPECT_EQ(open.refused([&] { timetable.apply_stack_order_snapshot(plan.before, plan.after); }),
            "A cella órakártyáinak sorrendje közben megváltozott.");
  EXPECT_EQ(open.refused([&] { timetable.apply_stack_order_snapshot({}, {}); }),
            "Érvénytelen órakártya-sorrend pillanatkép.");
  // Both lists must cover the same cards; one card against three is an invalid snapshot, as are
  // two empty lists.
  EXPECT_EQ(open.refused([&] { timetable.apply_stack_order_snapshot(plan.after, {plan.after[0]}); }),
            "Érvénytelen órakártya-sorrend pillanatkép.");
  timetable.apply_stack_order_snapshot(plan.after, plan.before);
  // Undoing brings back the whole earlier record, including stack order 5 for c7, not just its
  // place in the stack.
  EXPECT_EQ(project().placements.at("c7"), plan.before[2]);
  EXPECT_EQ(open.refused([&] { timetable.plan_stack_order("c3", 0); }),
            "Csak elhelyezett órakártya sorrendje módosítható.");
}

TEST_F(PlacementSnapshotsTest, StacksFollowTeachingPeriods) {
  // c6 in the first term and c4 in the second share the cell but not a stack; the cards
  // without a term are in both.
  open.change([](ProjectAggregate& p) {
    p.lesson_cards.mutable_at("c6").period_scope_kind = "any_period";
    p.placements.mutable_at("c6").teaching_period_id = "tp1";
    Placement& c4 = p.placements.mutable_at("c4");
    c4.teaching_day_id = "d1";
    c4.bell_period_id = "l1";
    c4.stack_order = 1;
  });
  EXPECT_EQ(card_order(timetable.plan_stack_order("c6", 0).before), (std::vector<QString>{"c1", "c6", "c7"}));
  EXPECT_EQ(card_order(timetable.plan_stack_order("c4", 0).before), (std::vector<QString>{"c1", "c4", "c7"}));
  // A stack is seen from the card that is asked about: c1 has no term and so meets both c6 and c4,
  // which do not meet each other.
  EXPECT_EQ(card_order(timetable.plan_stack_order("c1", 0).before), (std::vector<QString>{"c1", "c6", "c4", "c7"}));
}

TEST_F(PlacementSnapshotsTest, AWholePlacementSetIsReplacedOnlyOverTheExpectedOne) {
  const std::vector<Placement> live = placements_of(project());
  std::vector<Placement> desired = live;
  desired.erase(desired.begin());  // c1 goes back to the shelf
  // After the erase this is the placement that followed c1, so the wanted set differs from the
  // live one in two ways: one removal and one new order.
  desired[0].stack_order = 7;

  std::vector<Placement> missing_one = live;
  missing_one.pop_back();
  std::vector<Placement> one_more = live;
  one_more.push_back(Placement{.id = "x", .lesson_card_id = "c3", .teaching_day_id = "d5", .bell_period_id = "l3"});
  const QString stale = "Az órarend az előnézet készítése óta megváltozott. Készíts új automatikus tervet.";
  // The expected set must match the live one exactly; one placement too few is as stale as one too
  // many.
  EXPECT_EQ(open.refused([&] { timetable.apply_placement_snapshot(missing_one, desired); }), stale);
  EXPECT_EQ(open.refused([&] { timetable.apply_placement_snapshot(one_more, desired); }), stale);

  const int revision = open.service.domain_revision();
  EXPECT_FALSE(timetable.apply_placement_snapshot(live, live));
  EXPECT_EQ(open.service.domain_revision(), revision);

  std::vector<PlacementBatchDiff> batches;
  const ListenerHandle recording = open.service.listeners().on_placement_change([&](const PlacementBatchDiff& batch) { batches.push_back(batch); });
  EXPECT_TRUE(timetable.apply_placement_snapshot(live, desired));
  EXPECT_FALSE(project().placements.contains("c1"));
  // ASSERT rather than EXPECT, because the next line indexes the first batch.
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_EQ(batches[0].changes.size(), 2U);
  EXPECT_TRUE(timetable.apply_placement_snapshot(desired, live));
  EXPECT_EQ(project().placements.at("c1"), live[0]);
}

TEST_F(PlacementSnapshotsTest, ACopyIsAnUnplacedManualCardWithAShortId) {
  // Locking the original first makes it visible that the copy takes over the lock. The placement
  // of c6 is not taken over, so the copy starts unplaced.
  open.change([](ProjectAggregate& p) { p.lesson_cards.mutable_at("c6").is_locked = true; });
  const LessonCard copy = timetable.duplicate_lesson("c6");
  EXPECT_TRUE(QRegularExpression("^user-[0-9a-f]{12}$").match(copy.id).hasMatch()) << copy.id.toStdString();
  EXPECT_TRUE(copy.is_locked);
  EXPECT_FALSE(copy.is_import_owned());
  EXPECT_FALSE(project().placements.contains(copy.id));
  EXPECT_EQ(copy.teacher_ids, project().lesson_cards.at("c6").teacher_ids);
  // An unknown card is refused with a message here, and already at the planning step.
  EXPECT_EQ(open.refused([&] { timetable.plan_lesson_duplication("ghost"); }), "Az órakártya nem található.");
}

}  // namespace
}  // namespace zorvek
