/*
 * Checks the arithmetic for stacked cards in one timetable cell: the height a stack needs, how
 * cards share a given height, which card comes first when not all fit, and the rounding to pixels.
 */
#include "ui/timetable/stack_layout.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(TimetableStackLayout, HeightGrowsByCardAndGapAtTheScale) {
  EXPECT_DOUBLE_EQ(timetable_stack_height(0), 0.0);
  EXPECT_DOUBLE_EQ(timetable_stack_height(-2), 0.0);
  // Three cards need 3 x 28 + 2 x 2 = 88, and the scale multiplies cards and gaps alike.
  EXPECT_DOUBLE_EQ(timetable_stack_height(3), 88.0);
  EXPECT_DOUBLE_EQ(timetable_stack_height(3, 1.5), 132.0);
  // A row whose largest stack holds four cards needs 4 x 28 + 3 x 2.
  EXPECT_DOUBLE_EQ(timetable_stack_height(4), 118.0);
}

TEST(TimetableStackLayout, CardsShareTheHeightButNeverShrinkBelowTheMinimum) {
  // Two gaps leave 96 for three cards, 32 each. At 60 the share would be under 19, so the minimum
  // of 28 applies and the stack overflows.
  EXPECT_EQ(timetable_stack_layout(100, 3), (StackLayout{3, 32.0, 0.0}));
  EXPECT_EQ(timetable_stack_layout(60, 3), (StackLayout{3, 28.0, 0.0}));
  EXPECT_EQ(timetable_stack_layout(100, 0), (StackLayout{0, 0.0, 0.0}));
  EXPECT_EQ(timetable_stack_layout(10, 2, 0.6), (StackLayout{2, 28.0 * 0.6, 0.0}));
}

TEST(TimetableStackLayout, StartKeepsTheActiveCardVisible) {
  // With three of five cards visible, index 4 needs a start of 2, showing 2 to 4.
  EXPECT_EQ(timetable_stack_start(5, 3, 4), 2);
  EXPECT_EQ(timetable_stack_start(5, 3, 1), 0);
  EXPECT_EQ(timetable_stack_start(3, 3, 2), 0);
}

TEST(TimetableStackLayout, ZoomPixelsRoundAHalfToTheEvenNeighbour) {
  EXPECT_EQ(zoom_pixels(32.4), 32);
  EXPECT_EQ(zoom_pixels(32.6), 33);
  EXPECT_EQ(zoom_pixels(32.5), 32);
  EXPECT_EQ(zoom_pixels(33.5), 34);
}

}  // namespace
}  // namespace zorvek
