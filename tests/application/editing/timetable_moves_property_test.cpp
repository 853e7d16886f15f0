#include "application/editing/timetable_service.h"
#include "domain/errors.h"
#include "tests/application/editing/random_writes.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Random moves, shelvings and week choices over a demonstration school, refused ones
// included: whatever the sequence, the project stays one that validates and saves.
TEST(TimetableMovesPropertyTest, RandomWritesAlwaysLeaveAProjectThatValidatesAndSaves) {
  testing::DemoSchoolUnderWrites school;
  TimetableService timetable(school.owner);
  const QStringList card_ids = testing::keys_of(school.service.project().lesson_cards);
  ASSERT_FALSE(card_ids.isEmpty());

  testing::RandomDraw draw(20260915, 1);
  int stored = 0;
  for (int step = 0; step < 400; ++step) {
    const QString card = draw.one_of(card_ids);
    const GridCell cell{draw.pick(12) - 1, draw.pick(7) - 1};
    try {
      switch (draw.pick(4)) {
        case 0: stored += timetable.move_lesson(card, std::nullopt) ? 1 : 0; break;
        case 1: timetable.resolve_pending_and_place(card, cell, draw.pick(2) == 0 ? "A" : "B"); ++stored; break;
        case 2: timetable.restore_pending_and_unplace(card); ++stored; break;
        default: stored += timetable.move_lesson(card, cell) ? 1 : 0; break;
      }
    } catch (const ValidationError&) {
    }
  }
  EXPECT_GT(stored, 20);
  EXPECT_NO_THROW(school.service.project().validate());
  EXPECT_NO_THROW(school.service.save(school.folder.filePath("moves.zorvek")));
}

}  // namespace
}  // namespace zorvek
