/*
 * Checks the two sources of a ProjectSummary: counting the open project in memory, and reading a
 * file through a service that keeps the result until the file changes. The second test injects a
 * reader that numbers its own calls, so the returned summary shows whether it was kept or read
 * anew.
 */
#include "application/project/project_summary_service.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace zorvek {
namespace {

TEST(ProjectSummaryServiceTest, TheOpenProjectCountsPlacedAndPlannableUnplacedCards) {
  ProjectAggregate project = testing::rich_project();
  project.lesson_cards.mutable_at("c6").planning_enabled = false;  // unplaced, out of planning
  const ProjectSummary summary = ProjectSummaryService::from_active(project);
  EXPECT_EQ(summary.project_id, project.metadata.id);
  EXPECT_EQ(summary.display_name, project.metadata.display_name);
  EXPECT_EQ(summary.workflow_state, u"draft");
  EXPECT_EQ(summary.placed_lessons, 4);
  EXPECT_EQ(summary.unplaced_lessons, 2);  // c3 and c7; c6 takes no part in planning
  EXPECT_EQ(summary.teachers, 5);          // inactive ones included
  EXPECT_EQ(summary.classes, 4);
  EXPECT_EQ(summary.groups, 3);
  EXPECT_EQ(summary.subjects, 4);
  EXPECT_EQ(summary.rooms, 4);
}

// Puts the running number of the read into placed_lessons, so the value tells which read a summary
// came from.
struct CountingReader {
  int reads = 0;
  bool fail = false;
  ProjectSummary operator()(const QString& path) {
    // Counted before the failure is thrown, so failed reads use up a number too.
    ++reads;
    if (fail) throw std::runtime_error("unreadable");
    ProjectSummary summary;
    summary.display_name = path;
    summary.placed_lessons = reads;
    return summary;
  }
};

TEST(ProjectSummaryServiceTest, ReadsAFileAgainOnlyWhenItChangesOrWhenAsked) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("projekt.zorvek"));
  testing::write_bytes(path, "first");
  auto reader = std::make_shared<CountingReader>();
  // The lambda shares the reader with the test, which can then switch `fail` on and look at the
  // count.
  ProjectSummaryService service([reader](const QString& p) { return (*reader)(p); });

  EXPECT_EQ(service.from_file(path).placed_lessons, 1);
  // Another spelling of the same path finds the kept summary, so the number stays 1.
  EXPECT_EQ(service.from_file(folder.filePath(QStringLiteral("./projekt.zorvek"))).placed_lessons, 1);
  EXPECT_EQ(reader->reads, 1);

  // A new modification time with the same size.
  const auto file = std::filesystem::path(path.toStdU16String());
  // The time is set by hand, because a quick rewrite might not move the file's timestamp.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  EXPECT_EQ(service.from_file(path).placed_lessons, 2);
  // The second argument forces a read although the file is unchanged.
  EXPECT_EQ(service.from_file(path, true).placed_lessons, 3);
  service.invalidate(path);
  EXPECT_EQ(service.from_file(path).placed_lessons, 4);
  // Without a path every kept summary is dropped.
  service.invalidate();
  EXPECT_EQ(service.from_file(path).placed_lessons, 5);

  testing::write_bytes(path, "second version");
  reader->fail = true;
  EXPECT_THROW(service.from_file(path), std::runtime_error);
  reader->fail = false;
  // Read 6 was the one that failed, hence 7.
  EXPECT_EQ(service.from_file(path).placed_lessons, 7);  // the failed read was not kept

  EXPECT_THROW(service.from_file(folder.filePath(QStringLiteral("nincs.zorvek"))),
               std::filesystem::filesystem_error);
  // Still 7: the missing file was noticed before the reader was called.
  EXPECT_EQ(reader->reads, 7);
}

}  // namespace
}  // namespace zorvek
