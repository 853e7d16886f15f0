/*
 * Exercises the pass that tidies a finished batch plan by moving single cards into holes in a
 * class's day. One function lists candidate moves from the plan's items; the other tries them on a
 * detached workspace, keeps those it accepts, rewrites their items and returns how many it kept.
 * The fixture therefore holds two views of one plan, the school project and the item list, which
 * must agree before the workspace is built. The later tests pin the limits: eight accepted moves,
 * 64 tries, and a callback that can stop the pass by throwing.
 */
#include "application/planning/engine/batch_local_quality.h"

#include "application/timetable/timetable_layout.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;
using testing::put;

class BatchLocalQualityTest : public ::testing::Test {
 protected:
  BatchLocalQualityTest() {
    for (const char* id : {"t3", "t4", "t5", "t6"}) put(school.project.teachers, Teacher{.id = id, .name = id});
    school.add_class("k3");
    school.project.classes.mutable_at("k3").site_id = "s1";
    school.add_group("g", "Angol A");
  }

  // Days and lessons count from 1 but columns from 0, so cell(1, 3) is the row of "l3" in column
  // 0. The row lookup is dereferenced unchecked, so the lesson must exist in profile "p".
  GridCell cell(int day, int lesson) const {
    return GridCell{.row = *timetable_row_for_period(school.project, "p", QStringLiteral("l%1").arg(lesson)),
                    .column = day - 1};
  }
  // A card that the plan placed: on the project and in the items.
  void planned(const QString& id, const testing::CheckProject::CardSpec& spec, int day, int lesson,
               const QString& connection = {}) {
    // The placement and the item must name the same day and lesson: the metrics read the
    // workspace, while the candidates come from the items.
    school.add_card(id, spec);
    school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
    items.push_back({.lesson_id = id, .profile_id = "p", .target = cell(day, lesson), .status = "allowed",
                     .message = "kész", .connection_id = connection});
  }
  // A placement the project already had.
  void existing(const QString& id, const testing::CheckProject::CardSpec& spec, int day, int lesson) {
    // No item is added, which is all that tells this card apart from a planned one.
    school.add_card(id, spec);
    school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
  }
  std::unique_ptr<PlanningWorkspace> workspace() const {
    // Every test calls this after its last planned or existing call, so the workspace starts from
    // the complete timetable.
    return std::make_unique<PlanningWorkspace>(school.valid_project(),
                                               PlanningView{.profile_id = "p"});
  }

  BatchSchool school;
  std::vector<BatchPlacementItem> items;
};

TEST_F(BatchLocalQualityTest, OnlyUnlinkedSingleSlotClassCardsOfThePlanMoveIntoAGap) {
  // Monday of k1 at positions 0, 1 and 3: the first and the last may close the gap.
  planned("a", {.teacher = "t1"}, 1, 1);
  planned("b", {.teacher = "t2"}, 1, 2);
  planned("c", {.teacher = "t3"}, 1, 4);
  // Tuesday holds only cards the pass may not move, around one that it could.
  planned("linked", {.teacher = "t2"}, 2, 1, "unit-1");
  planned("grouped", {.teacher = "t3", .group = "g"}, 2, 2);
  // Starting at l3 with two slots, this card also fills l4, which leaves l5 as Tuesday's only hole
  // before "w".
  planned("double", {.teacher = "t4", .duration = 2}, 2, 3);
  planned("w", {.teacher = "t1"}, 2, 6);
  // Wednesday: a gap around a placement the project already had.
  existing("old", {.teacher = "t2"}, 3, 1);
  // "old" has no item, so "v" is Wednesday's only item and l2 is not offered to it.
  planned("v", {.teacher = "t1"}, 3, 3);
  const auto detached = workspace();

  const std::vector<BatchQualityMove> moves = batch_quality_move_candidates(*detached, items, "p");
  // Moving "a" from l1 leaves l2 to l4, moving "c" from l4 leaves l1 to l3; "b" in the middle
  // would only shift the hole. "w" is missing although l5 is free beside it: the expected list
  // fits holes measured between eligible items alone, and "w" is Tuesday's only one. The
  // comparison fixes the order too.
  EXPECT_EQ(moves, (std::vector<BatchQualityMove>{{"a", cell(1, 3)}, {"c", cell(1, 3)}}));
  EXPECT_TRUE(batch_quality_move_candidates(*detached, items, "q").empty()) << "the items of another profile";
}

TEST_F(BatchLocalQualityTest, AMoveThatClosesAClassGapIsAcceptedAndItsItemReplaced) {
  planned("a", {.teacher = "t1"}, 1, 1);
  planned("b", {.teacher = "t2"}, 1, 2);
  planned("c", {.teacher = "t3"}, 1, 4);
  const auto detached = workspace();
  const BatchQualityMetrics before = batch_quality_metrics(*detached);
  ASSERT_EQ(before.class_gaps, 1);

  int calls = 0;
  EXPECT_EQ(optimize_batch_local_quality(*detached, items, "p", [&] { ++calls; }), 1);
  EXPECT_EQ(calls, 1) << "one try, accepted; the fresh list is empty";
  // Copying all the metrics and changing one field also proves that the move made no other measure
  // better or worse.
  BatchQualityMetrics expected = before;
  expected.class_gaps = 0;
  EXPECT_EQ(batch_quality_metrics(*detached), expected);
  EXPECT_EQ(detached->project().placements.at("a").bell_period_id, "l3");
  ASSERT_EQ(items.size(), 3u);
  // The item is replaced at its own index, so the list keeps its order and length.
  EXPECT_EQ(items[0].lesson_id, "a");
  EXPECT_EQ(items[0].target, cell(1, 3));
  // The helper leaves this id unset, so a match shows that the new item was filled from the
  // placement after the move.
  EXPECT_EQ(items[0].teaching_period_id, detached->project().placements.at("a").teaching_period_id);
  EXPECT_TRUE(items[0].message.startsWith("Terv utáni tömörítés")) << items[0].message.toStdString();
  EXPECT_EQ(items[2].target, cell(1, 4)) << "the other end of the day stays";
}

TEST_F(BatchLocalQualityTest, AMoveThatOpensATeacherGapIsRefused) {
  // Closing k1's gap by moving "c" from l4 to l3 would widen the gap in t3's day before
  // its lesson in l6; t1 is busy in l3, so "a" cannot close it either.
  planned("a", {.teacher = "t1"}, 1, 1);
  planned("b", {.teacher = "t2"}, 1, 2);
  planned("c", {.teacher = "t3"}, 1, 4);
  existing("t1-busy", {.teacher = "t1", .class_id = "k3"}, 1, 3);
  // With "c" in l4, t3 has one empty lesson before l6, namely l5. With "c" in l3 there would be
  // two, l4 and l5, so the class's gain of one is paid for by the teacher.
  existing("t3-late", {.teacher = "t3", .class_id = "k3"}, 1, 6);
  const auto detached = workspace();
  const OrderedMap<QString, Placement> before = detached->placements();
  const std::vector<BatchPlacementItem> kept = items;

  // A refused try must be undone completely, hence the comparison of both placements and items
  // with their copies.
  EXPECT_EQ(optimize_batch_local_quality(*detached, items, "p", [] {}), 0);
  EXPECT_EQ(detached->placements(), before);
  EXPECT_EQ(items, kept);
}

TEST_F(BatchLocalQualityTest, AtMostEightMovesAreAccepted) {
  // Ten days with one gap each (k1 and k3, Monday to Friday); every move closes one.
  for (int day = 1; day <= 5; ++day) {
    const QString d = QString::number(day);
    // Each class has three teachers of its own, so l3 is free for all of them and no move is
    // refused for a clash between k1 and k3.
    planned("k1a" + d, {.teacher = "t1"}, day, 1);
    planned("k1b" + d, {.teacher = "t2"}, day, 2);
    planned("k1c" + d, {.teacher = "t3"}, day, 4);
    planned("k3a" + d, {.teacher = "t4", .class_id = "k3"}, day, 1);
    planned("k3b" + d, {.teacher = "t5", .class_id = "k3"}, day, 2);
    planned("k3c" + d, {.teacher = "t6", .class_id = "k3"}, day, 4);
  }
  const auto detached = workspace();
  ASSERT_EQ(batch_quality_metrics(*detached).class_gaps, 10);
  const std::vector<BatchPlacementItem> kept = items;

  // Ten holes are on offer and eight are closed, so it is the limit that ends the pass, not a lack
  // of candidates.
  EXPECT_EQ(optimize_batch_local_quality(*detached, items, "p", [] {}), 8);
  EXPECT_EQ(batch_quality_metrics(*detached).class_gaps, 2);
  int replaced = 0;
  // Comparing by index works because replacement keeps positions. Eight differing items mean that
  // each accepted move rewrote a different one.
  for (std::size_t i = 0; i < items.size(); ++i) replaced += items[i] == kept[i] ? 0 : 1;
  EXPECT_EQ(replaced, 8);
}

TEST_F(BatchLocalQualityTest, AtMostSixtyFourMovesAreTried) {
  // k1 and k3 start and end every day with a plan card around four lessons the project
  // already had: 80 candidates, each onto an occupied cell.
  for (int day = 1; day <= 5; ++day) {
    const QString d = QString::number(day);
    planned("k1-first-" + d, {.teacher = "t1"}, day, 1);
    planned("k1-last-" + d, {.teacher = "t2"}, day, 6);
    planned("k3-first-" + d, {.teacher = "t4", .class_id = "k3"}, day, 1);
    planned("k3-last-" + d, {.teacher = "t5", .class_id = "k3"}, day, 6);
    // These lessons have no items, so l2 to l5 still count as holes between the first and last
    // plan cards. That gives 5 days x 2 classes x 2 end cards x 4 cells = 80 candidates, more than
    // the 64 allowed tries.
    for (int lesson = 2; lesson <= 5; ++lesson) {
      const QString l = QString::number(lesson);
      existing("k1-" + d + l, {.teacher = "t3"}, day, lesson);
      existing("k3-" + d + l, {.teacher = "t6", .class_id = "k3"}, day, lesson);
    }
  }
  const auto detached = workspace();
  ASSERT_EQ(batch_quality_move_candidates(*detached, items, "p").size(), 80u);
  const OrderedMap<QString, Placement> before = detached->placements();

  int calls = 0;
  // The callback runs before each try, which lets the test count tries from outside. Nothing is
  // accepted here, so the count is not cut short by the limit of eight.
  EXPECT_EQ(optimize_batch_local_quality(*detached, items, "p", [&] { ++calls; }), 0);
  EXPECT_EQ(calls, 65) << "the cancellation test runs once more before the pass sees the bound";
  EXPECT_EQ(detached->placements(), before);
}

TEST_F(BatchLocalQualityTest, CancellationLeavesThePassInAnAcceptedState) {
  planned("a", {.teacher = "t1"}, 1, 1);
  planned("b", {.teacher = "t2"}, 1, 2);
  planned("c", {.teacher = "t3"}, 1, 4);
  const auto detached = workspace();
  const OrderedMap<QString, Placement> before = detached->placements();
  // The callback throws on its first call, before any move is tried, so the accepted state to
  // return to is the starting one. The exception must reach the caller and not be turned into a
  // result of 0.
  EXPECT_THROW(optimize_batch_local_quality(*detached, items, "p", [] { throw BatchPlanningCancelled(); }),
               BatchPlanningCancelled);
  EXPECT_EQ(detached->placements(), before);
}

}  // namespace
}  // namespace zorvek
