/*
 * Runs a real window through file and folder failures, with scripted answers in place of message
 * boxes. Tests drive the project workflow, then compare three traces: the status line, the host's
 * last notice and the list of questions asked. Answers have to be put into the shared answer
 * object before the call that consumes them. Prompts are off by default; the tests that expect a
 * question build their window with true.
 */
#include "application/project/recent_projects.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/ui/shell/window_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace zorvek::testing {
namespace {

using FoldersAndFailuresTest = WindowFixture;

// An open project whose file was meanwhile replaced by another project's file: every write
// into it is refused.
void open_project_with_replaced_file(MainWindow& window, const QString& file,
                                     const SQLiteProjectRepository& repository) {
  // A failed ASSERT returns from this helper, not from the test that called it.
  ASSERT_TRUE(window.project_workflow().open_project(file));
  // Gives the autosave something to write, and the callers something that must still be dirty
  // afterwards.
  window.project_service().mark_domain_changed();
  ProjectAggregate other = rich_project();
  // The opened project carries the id of rich_project(), so this different id is what makes the
  // file on disk a stranger's.
  other.metadata.id = QStringLiteral("masik-projekt");
  QFile::remove(file);
  repository.create(file, other);
}

TEST_F(FoldersAndFailuresTest, AFailedAutosaveKeepsTheProjectUnsavedAndBlocksNothingWithoutPrompts) {
  MainWindow& window = make_window();
  open_project_with_replaced_file(window, project_file(QStringLiteral("iskola.zorvek")), *repository_);
  window.project_workflow().perform_autosave();
  EXPECT_TRUE(status().startsWith(QStringLiteral("Az automatikus mentés nem sikerült: "))) << status().toStdString();
  EXPECT_TRUE(window.host().last_notice().endsWith(QStringLiteral("próbáld meg kézzel menteni.")));
  EXPECT_TRUE(service_->dirty());
  // No question may be asked here: the failure is told through the status line and the notice
  // alone.
  EXPECT_TRUE(answers_.asked.isEmpty());
}

TEST_F(FoldersAndFailuresTest, AFailedAutosaveWarnsInABoxWhenPromptsAreOn) {
  MainWindow& window = make_window(true);
  open_project_with_replaced_file(window, project_file(QStringLiteral("iskola.zorvek")), *repository_);
  window.project_workflow().perform_autosave();
  // Comparing the whole list also proves that no second box followed.
  EXPECT_EQ(answers_.asked, QStringList{QStringLiteral("Az automatikus mentés nem sikerült")});
  EXPECT_TRUE(service_->dirty());
}

TEST_F(FoldersAndFailuresTest, FoldersAreOpenedOnlyWhenTheyExistOrTheUserHasThemMade) {
  MainWindow& window = make_window();
  const QString missing = path(QStringLiteral("nincs/meg"));
  EXPECT_FALSE(window.project_workflow().recent().open_os_folder(missing));
  EXPECT_EQ(status(), QStringLiteral("A mappa nem található"));
  // Being refused must not create the folder as a side effect.
  EXPECT_FALSE(QFileInfo::exists(missing));

  EXPECT_FALSE(window.project_workflow().recent().change_project_folder(missing));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("A kiválasztott mappa nem található vagy nem érhető el."));
  const QString chosen = path(QStringLiteral("uj-projektek"));
  ASSERT_TRUE(QDir().mkpath(chosen));
  EXPECT_TRUE(window.project_workflow().recent().change_project_folder(chosen));
  // Canonical paths make the comparison hold even when the temporary folder is reached through a
  // symbolic link.
  EXPECT_EQ(QDir(window.project_workflow().dialog_initial_folder()).canonicalPath(), QDir(chosen).canonicalPath());
}

TEST_F(FoldersAndFailuresTest, RecentEntriesAndTheSnapshotGoOnlyWithTheUsersWord) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(file));
  answers_.questions = {false};
  EXPECT_FALSE(window.project_workflow().recent().remove_recent_project(file));
  EXPECT_EQ(window.project_workflow().recent().recent_projects().entries().size(), 1u);

  EXPECT_FALSE(window.project_workflow().recovery().discard());
  // Counts one title instead of expecting an empty list, since the removal question above came
  // first. With no snapshot on disk there is nothing to ask about.
  EXPECT_EQ(answers_.asked.count(QStringLiteral("Helyreállítható munka eldobása")), 0);
  RecoveryStore(repository_, folder_.filePath(QStringLiteral("recovery"))).write(rich_project());
  // Taken in order: the first discard is declined and leaves the snapshot, the second is confirmed
  // and deletes it.
  answers_.questions = {false, true};
  EXPECT_FALSE(window.project_workflow().recovery().discard());
  EXPECT_TRUE(service_->recovery_store()->exists());
  EXPECT_TRUE(window.project_workflow().recovery().discard());
  EXPECT_FALSE(service_->recovery_store()->exists());
  EXPECT_EQ(status(), QStringLiteral("A helyreállítási pillanatkép eldobva"));
}

TEST_F(FoldersAndFailuresTest, RestoringTheSnapshotSettlesTheOpenProjectsChangesFirst) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  ProjectAggregate earlier = rich_project();
  // A distinct id lets the checks below tell the restored project from the opened one.
  earlier.metadata.id = QStringLiteral("korabbi-munka");
  RecoveryStore(repository_, folder_.filePath(QStringLiteral("recovery"))).write(earlier);
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(file));
  service_->mark_domain_changed();
  answers_.unsaved = {UnsavedChangesDecision::Cancel};
  EXPECT_FALSE(window.project_workflow().recovery().restore());
  EXPECT_EQ(service_->project().metadata.id, rich_project().metadata.id);
  EXPECT_TRUE(service_->dirty());
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  EXPECT_TRUE(window.project_workflow().recovery().restore());
  EXPECT_EQ(service_->project().metadata.id, QStringLiteral("korabbi-munka"));
  // The restored work must not stay tied to iskola.zorvek, the file of the project it replaced.
  EXPECT_FALSE(service_->is_file_backed());
}

}  // namespace
}  // namespace zorvek::testing
