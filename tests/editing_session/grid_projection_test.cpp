/*
 * Checks how a session turns placements into grid cells and card texts. The fixture tests fill the
 * school first and open the session afterwards, then read the projection's maps, whose keys are
 * {row, column} with days as columns and lesson periods and breaks as rows. Starts and
 * continuations of a lesson are kept apart, and the map of visible cards is kept apart from the
 * one that ignores filters. Questions about a card's location or stack therefore still get an
 * answer when the card is filtered out.
 */
#include "tests/editing_session/session_school_test.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::cell;
using testing::put;

class GridProjectionTest : public testing::SessionSchoolTest {};

TEST_F(GridProjectionTest, ADoubleLessonSkipsTheBreakRowAndOneThatDoesNotFitShowsWhereItStarts) {
  school.add_card("double", {.duration = 2});
  school.place("double", "d3", "l1");
  school.add_card("late", {.teacher = "t2", .duration = 2});
  school.place("late", "d4", "l6");
  const EditingSession& session = fixture.open();
  const GridProjection& grid = session.grid().projection();

  // Day d3 is column 2 and l1 is row 0. Row 1 is the break, so the second unit lands in row 2, the
  // row of l2, and the break row gets no entry at all.
  EXPECT_EQ(grid.grid_starts.at({0, 2}), QStringList{"double"});
  EXPECT_EQ(grid.grid_continuations.at({2, 2}), QStringList{"double"});
  EXPECT_FALSE(grid.grid.contains({1, 2}));
  EXPECT_EQ(session.grid().placement_cells("double", session.commands().project().placements.find("double")),
            (std::vector<GridCell>{{0, 2}, {2, 2}}));

  // "late" needs two units from l6, in row 6, but there is no further lesson row to continue into.
  // It is still shown and located by its start cell, with no continuation, and does not vanish
  // from the grid.
  EXPECT_EQ(grid.grid_starts.at({6, 3}), QStringList{"late"});
  EXPECT_EQ(grid.grid.at({6, 3}), QStringList{"late"});
  EXPECT_EQ(session.grid().placement_cells("late", session.commands().project().placements.find("late")),
            (std::vector<GridCell>{{6, 3}}));
}

TEST_F(GridProjectionTest, CellsListCardsByStackOrderThenIdWithStartsBeforeContinuations) {
  school.add_card("b", {});
  school.add_card("a", {.teacher = "t2"});
  school.add_card("long", {.room = "r1", .duration = 2});
  school.place("b", "d1", "l2");
  school.place("a", "d1", "l2");
  school.place("long", "d1", "l1");
  // The stack order is set against the alphabet: "b" gets 0 and "a" gets 1, so sorting by id alone
  // would give the wrong list.
  school.project.placements.mutable_at("b").stack_order = 0;
  school.project.placements.mutable_at("a").stack_order = 1;
  school.project.placements.mutable_at("long").stack_order = 0;
  const GridProjection& grid = fixture.open().grid().projection();

  EXPECT_EQ(grid.grid_starts.at({2, 0}), (QStringList{"b", "a"}));
  // "long" continues into row 2 with the stack order of "b": the start comes first.
  EXPECT_EQ(grid.grid.at({2, 0}), (QStringList{"b", "long", "a"}));
  EXPECT_EQ(grid.grid_continuations.at({2, 0}), QStringList{"long"});
}

TEST_F(GridProjectionTest, PlacementsOfAnotherTeachingPeriodAreNeitherOnTheGridNorOnTheShelf) {
  put(school.project.teaching_periods, TeachingPeriod{.id = "spring", .schedule_profile_id = "p", .sort_order = 1});
  LessonCard& spring = school.add_card("spring-card", {});
  spring.period_scope_kind = "any_period";
  school.place("spring-card", "d1", "l1");
  // The placement, not the card, is tied to the spring period; the card's own scope is
  // "any_period". This is what keeps it off the grid while "year" is in view.
  school.project.placements.mutable_at("spring-card").teaching_period_id = "spring";
  school.add_card("always", {.teacher = "t2"});
  school.place("always", "d2", "l1");
  EditingSession& session = fixture.open();

  ASSERT_EQ(session.grid().view().teaching_period_id, "year");
  EXPECT_FALSE(session.grid().projection().all_grid_starts.contains({0, 0}));
  // Being placed in another period still counts as placed, so the card must not be offered on the
  // shelf as if it needed a slot.
  EXPECT_FALSE(session.grid().unplaced().contains("spring-card"));
  EXPECT_EQ(session.grid().location_of("spring-card"), std::nullopt);
  EXPECT_EQ(session.grid().location_of("always"), cell(0, 1));

  ASSERT_TRUE(session.grid().set_view_teaching_period("spring"));
  EXPECT_EQ(session.grid().location_of("spring-card"), cell(0, 0));
  // "always" was given no period of its own by this test, and it shows in both views.
  EXPECT_EQ(session.grid().location_of("always"), cell(0, 1));
}

TEST_F(GridProjectionTest, AFilteredOutCardKeepsItsCellAndItsPlaceInTheStack) {
  school.add_card("mine", {});
  school.add_card("theirs", {.teacher = "t2"});
  school.place("mine", "d1", "l1");
  school.place("theirs", "d1", "l1");
  school.project.placements.mutable_at("theirs").stack_order = 1;
  EditingSession& session = fixture.open();
  // Only the teacher filter is set. "mine" has the default teacher t1 and stays visible; "theirs"
  // belongs to t2 and drops out of the grid map, but not out of all_grid_starts.
  ASSERT_TRUE(session.grid().set_view_filters(std::nullopt, QString("t1")));

  EXPECT_EQ(session.grid().projection().grid.at({0, 0}), QStringList{"mine"});
  EXPECT_EQ(session.grid().projection().all_grid_starts.at({0, 0}), (QStringList{"mine", "theirs"}));
  EXPECT_EQ(session.grid().location_of("theirs"), cell(0, 0));
  EXPECT_EQ(session.grid().stack_order_ids("mine"), (QStringList{"mine", "theirs"}));
  // An id that is not in the project gives an empty list, not an error.
  EXPECT_TRUE(session.grid().stack_order_ids("nowhere").isEmpty());
}

TEST_F(GridProjectionTest, DisplayRecordsNameTheCardsPartsAndItsWeight) {
  school.add_class("k3");
  LessonCard& shared = school.add_card("shared", {.room = std::nullopt});
  shared.set_classes({"k1", "k3"});
  shared.class_ids = QStringList{"k1", "k3"};
  school.add_card("roomed", {.room = "r2", .week_mode = "A"});
  const EditingSession& session = fixture.open();

  const LessonDisplay& display = *session.grid().lessons().find("shared");
  EXPECT_EQ(display.subject, "Matematika");
  EXPECT_EQ(display.group, "K1 + K3");
  // A card without a room shows a dash, so the text is not empty.
  EXPECT_EQ(display.room, "—");
  EXPECT_EQ(display.teacher, "T1");
  EXPECT_EQ(session.grid().lessons().find("roomed")->room, "R2");
  EXPECT_EQ(session.grid().lessons().find("roomed")->week_label(), "A hét");

  // Weights are whole numbers of half units: 3 is one and a half and reads "1,5" with a decimal
  // comma, while 4 is a whole 2 and gets no decimal part.
  for (const auto& [half_units, text] : std::vector<std::pair<int, QString>>{{1, "0,5"}, {3, "1,5"}, {5, "2,5"},
                                                                             {4, "2"}, {6, "3"}}) {
    EXPECT_EQ(LessonDisplay{.weekly_weight_half_units = half_units}.weekly_weight_text(), text);
  }
}

TEST(EditingSessionTest, ASessionWithoutAProjectServiceHoldsTheDemonstrationProject) {
  // Declared before the session so that it is destroyed after it: the recovery folder outlives the
  // session that was given its path.
  QTemporaryDir folder;
  EditingSession session(folder.filePath("recovery"));
  EXPECT_FALSE(session.commands().project().lesson_cards.empty());
  // Each card of the project has one display record. The cast is there because the two containers
  // count in different types.
  EXPECT_EQ(static_cast<std::size_t>(session.grid().lessons().size()),
            session.commands().project().lesson_cards.size());
}

}  // namespace
}  // namespace zorvek
