#include "application/editing/timetable_service.h"
#include "application/project/demo_catalog.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "persistence/sqlite_project_repository.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace zorvek {
namespace {

// Random moves, shelvings and week choices over a demonstration school, refused ones
// included: whatever the sequence, the project stays one that validates and saves.
TEST(TimetableMovesPropertyTest, RandomWritesAlwaysLeaveAProjectThatValidatesAndSaves) {
  QTemporaryDir folder;
  auto repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService service(repository, std::make_shared<RecoveryStore>(repository, folder.filePath("recovery")),
                         demo::build_catalogue_demo(DEMO_CATALOG.front().key));
  ProjectServiceWriter owner(service);
  TimetableService timetable(owner);
  QStringList card_ids;
  for (const auto& [id, card] : service.project().lesson_cards) card_ids << id;
  ASSERT_FALSE(card_ids.isEmpty());

  std::mt19937 random(20260915);
  auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  int stored = 0;
  for (int step = 0; step < 400; ++step) {
    const QString card = card_ids[pick(static_cast<int>(card_ids.size()))];
    const GridCell cell{pick(12) - 1, pick(7) - 1};
    try {
      switch (pick(4)) {
        case 0: stored += timetable.move_lesson(card, std::nullopt) ? 1 : 0; break;
        case 1: timetable.resolve_pending_and_place(card, cell, pick(2) == 0 ? "A" : "B"); ++stored; break;
        case 2: timetable.restore_pending_and_unplace(card); ++stored; break;
        default: stored += timetable.move_lesson(card, cell) ? 1 : 0; break;
      }
    } catch (const ValidationError&) {
    }
  }
  EXPECT_GT(stored, 20);
  EXPECT_NO_THROW(service.project().validate());
  EXPECT_NO_THROW(service.save(folder.filePath("moves.zorvek")));
}

}  // namespace
}  // namespace zorvek
