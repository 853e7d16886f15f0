#include "tools/demo_builder/generator/timetable_placer.h"

#include <gtest/gtest.h>

namespace zorvek::demo {
namespace {

// Resources of the small school below: rooms 0 to 2 (room 2 at site 1), teachers 3 and 4,
// classes 5 and 6, group 7.
constexpr int ROOM_A = 0, ROOM_B = 1, FAR_ROOM = 2, TEACHER = 3, OTHER_TEACHER = 4, CLASS = 5,
              OTHER_CLASS = 6;

// One day of four lessons with the long break after the second: 08:00, 08:55, 10:00, 10:55.
DemoProfileGrid one_day() {
  DemoProfileGrid grid;
  grid.day_ids = {QStringLiteral("monday")};
  grid.lessons = {{QStringLiteral("p1"), 1, 480, 525, true},
                  {QStringLiteral("p2"), 2, 535, 580, false},
                  {QStringLiteral("p3"), 3, 600, 645, true},
                  {QStringLiteral("p4"), 4, 655, 700, true}};
  return grid;
}

TimetablePlacer placer(int travel_minutes = 15) {
  return TimetablePlacer({one_day()}, {0, 0, 1, -1, -1, -1, -1, -1},
                         {{0, travel_minutes}, {travel_minutes, 0}});
}

UnitCard card(const char* id, int teacher, int audience, std::vector<int> rooms,
              int weeks = EVERY_WEEK) {
  return UnitCard{QString::fromLatin1(id), weeks, 0, {teacher}, {audience}, {audience},
                  std::move(rooms)};
}

PlacementUnit unit(std::vector<UnitCard> cards, int duration = 1) {
  PlacementUnit result;
  result.cards = std::move(cards);
  result.duration = duration;
  return result;
}

TEST(TimetablePlacerTest, NeverGivesATeacherOrAClassTwoLessonsAtOnce) {
  const auto result = placer().place({unit({card("a", TEACHER, CLASS, {ROOM_A})}),
                                      unit({card("b", TEACHER, OTHER_CLASS, {ROOM_B})}),
                                      unit({card("c", OTHER_TEACHER, CLASS, {ROOM_B})})});
  ASSERT_TRUE(result[0].placed && result[1].placed && result[2].placed);
  EXPECT_NE(result[0].slot, result[1].slot);  // the same teacher
  EXPECT_NE(result[0].slot, result[2].slot);  // the same class
}

TEST(TimetablePlacerTest, TakesTheNextRoomOfThePoolAndLeavesAUnitWithoutTimeUnplaced) {
  std::vector<PlacementUnit> units;
  for (int i = 0; i < 4; ++i) units.push_back(unit({card("x", TEACHER, CLASS, {ROOM_A})}));
  units.push_back(unit({card("y", OTHER_TEACHER, OTHER_CLASS, {ROOM_A, ROOM_B})}));
  units.push_back(unit({card("z", TEACHER, OTHER_CLASS, {ROOM_A})}));
  const auto result = placer().place(units);
  EXPECT_EQ(result[4].rooms, std::vector<int>{ROOM_B});  // room A is taken all day
  EXPECT_FALSE(result[5].placed);                        // the teacher is taken all day
}

TEST(TimetablePlacerTest, LetsWeekAAndWeekBLessonsShareASlot) {
  std::vector<PlacementUnit> units;
  for (int i = 0; i < 4; ++i) units.push_back(unit({card("x", TEACHER, CLASS, {ROOM_A}, WEEK_A)}));
  units.push_back(unit({card("b", TEACHER, CLASS, {ROOM_A}, WEEK_B)}));
  units.push_back(unit({card("e", TEACHER, CLASS, {ROOM_A})}));
  const auto result = placer().place(units);
  EXPECT_TRUE(result[4].placed);
  EXPECT_FALSE(result[5].placed);  // every slot is taken in week A
}

TEST(TimetablePlacerTest, KeepsTheTravelTimeBetweenLessonsAtTwoSites) {
  // 10 minutes between lessons 1 and 2 are too short for a 15-minute trip.
  const auto result = placer(15).place({unit({card("near", TEACHER, CLASS, {ROOM_A})}),
                                        unit({card("far", TEACHER, OTHER_CLASS, {FAR_ROOM})})});
  ASSERT_TRUE(result[0].placed && result[1].placed);
  EXPECT_GT(std::abs(result[0].slot - result[1].slot), 1);
  const auto quick = placer(10).place({unit({card("near", TEACHER, CLASS, {ROOM_A})}),
                                       unit({card("far", TEACHER, OTHER_CLASS, {FAR_ROOM})})});
  EXPECT_EQ(std::abs(quick[0].slot - quick[1].slot), 1);
}

TEST(TimetablePlacerTest, NeverStretchesADoubleLessonOverTheLongBreak) {
  const auto result = placer().place({unit({card("lesson", TEACHER, CLASS, {ROOM_A})}),
                                      unit({card("double", OTHER_TEACHER, CLASS, {ROOM_B})}, 2)});
  ASSERT_TRUE(result[1].placed);
  EXPECT_NE(result[1].slot, 1);  // lessons 2 and 3 lie on either side of the long break
}

TEST(TimetablePlacerTest, PutsAnAfterLessonsActivityAfterTheClassesLessonsOnly) {
  PlacementUnit activity = unit({card("napkozi", OTHER_TEACHER, CLASS, {ROOM_B})});
  activity.terminal = true;
  PlacementUnit afternoon = unit({card("late", TEACHER, CLASS, {ROOM_A})});
  afternoon.earliest_lesson = 3;
  // Without an earlier lesson of the class the activity has no place.
  EXPECT_FALSE(placer().place({activity})[0].placed);
  const auto result = placer().place({unit({card("lesson", TEACHER, CLASS, {ROOM_A})}), activity,
                                      afternoon});
  ASSERT_TRUE(result[0].placed && result[1].placed);
  EXPECT_GT(result[1].slot, result[0].slot);
  EXPECT_FALSE(result[2].placed);  // nothing of the class may follow its activity
  // The same lesson finds its place when the class has no activity.
  EXPECT_TRUE(placer().place({unit({card("lesson", TEACHER, CLASS, {ROOM_A})}), afternoon})[1].placed);
}

}  // namespace
}  // namespace zorvek::demo
