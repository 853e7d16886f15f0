// Undoing a manual move puts the card's placement record back whole, so a later placement
// snapshot still finds the project it was made on and undoing every step gives back the very
// project.
#include "tests/editing_session/session_fixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::cell;
using testing::SessionSchool;

// Compares Placement records as whole values before and after undo and redo, so a changed id, room
// or stack position fails as surely as a changed cell. Each test builds the school first, opens
// the session, edits through manual_placement() and steps back through the undo stack. The
// expected records are copies taken before the next edit, since the project changes underneath.
TEST(SessionMoveUndoTest, UndoAndRedoOfAMoveRestoreTheExactPlacementRecords) {
  SessionSchool data;
  data.school.add_card("a", {});
  data.school.place("a", "d1", "l2");
  EditingSession& session = data.open();
  const Placement placed = session.commands().project().placements.at("a");
  ASSERT_TRUE(session.manual_placement().move_lesson("a", std::nullopt));
  session.commands().undo_stack().undo();
  EXPECT_EQ(session.commands().project().placements.at("a"), placed);
  ASSERT_TRUE(session.manual_placement().move_lesson("a", GridCell{.row = 3, .column = 2}));
  const Placement moved = session.commands().project().placements.at("a");
  session.commands().undo_stack().undo();
  EXPECT_EQ(session.commands().project().placements.at("a"), placed);
  session.commands().undo_stack().redo();
  EXPECT_EQ(session.commands().project().placements.at("a"), moved);
}

TEST(SessionMoveUndoTest, ASwapMadeAfterAReturnIsUndoneWithIt) {
  SessionSchool data;
  data.school.add_card("a", {});
  data.school.add_card("b", {});
  data.school.add_card("c", {.teacher = "t2"});
  data.school.place("a", "d1", "l2");
  data.school.place("b", "d2", "l2");
  data.school.place("c", "d3", "l2");
  EditingSession& session = data.open();
  const auto start = session.commands().project().placements;
  ASSERT_TRUE(session.manual_placement().move_lesson("c", std::nullopt));
  const GridCell target{.row = 2, .column = 1};
  ASSERT_TRUE(session.manual_placement().resolve_placement_conflict(
      "a", target, QStringLiteral("swap"), session.previews().validated_placement_preview_for_target("a", target)));
  // After the swap "b" stands in the old cell of "a" on d1, so undoing this return must first
  // restore the swapped record of "b"; only then can the swap be undone.
  ASSERT_TRUE(session.manual_placement().move_lesson("b", std::nullopt));
  while (session.commands().undo_stack().canUndo()) session.commands().undo_stack().undo();
  // A refused undo leaves the stack empty once pending events have run, so a count of 3 after this
  // call shows that no step was refused.
  QCoreApplication::processEvents();
  EXPECT_EQ(session.commands().undo_stack().count(), 3);
  EXPECT_EQ(session.commands().project().placements, start);
  EXPECT_EQ(session.grid().location_of("a"), cell(2, 0));
}

}  // namespace
}  // namespace zorvek
