#include "application/project/recent_projects.h"
#include "persistence/current_schema_version.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/support/live_project.h"
#include "ui_system/components/app_header.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace zorvek::testing {
namespace {

using SavingTest = WindowFixture;

TEST_F(SavingTest, SaveGivesTheFileItsExtensionAndRemembersTheFolder) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().new_project());
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("T"))));
  ASSERT_TRUE(window.project_workflow().save_project(path(QStringLiteral("T/a.txt"))));
  const QString saved = path(QStringLiteral("T/a.zorvek"));
  EXPECT_TRUE(QFileInfo::exists(saved));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("T/a.txt"))));
  EXPECT_EQ(repository_->schema_version(saved), CURRENT_SCHEMA_VERSION);
  EXPECT_EQ(status(), QStringLiteral("Mentve · a.zorvek"));
  EXPECT_EQ(settings_->value(QStringLiteral("files/lastFolder")).toString(), QFileInfo(saved).absolutePath());
  EXPECT_EQ(window.project_workflow().dialog_initial_folder(), QFileInfo(saved).absolutePath());
  EXPECT_FALSE(service_->dirty());
  // The new project's recovery snapshot went with its first save.
  EXPECT_FALSE(service_->recovery_store()->exists());
}

TEST_F(SavingTest, AFailedSaveLeavesTheFileWholeAndSaysWhyInHungarian) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(file));
  service_->mark_domain_changed();
  // Meanwhile another project took the file's place: it must not be overwritten.
  ProjectAggregate other = rich_project();
  other.metadata.id = QStringLiteral("masik-projekt");
  ASSERT_TRUE(QFile::remove(file));
  repository_->create(file, other);
  const QByteArray before = file_bytes(file);

  EXPECT_FALSE(window.project_workflow().save_project());
  EXPECT_TRUE(status().startsWith(QStringLiteral("A projekt mentése nem sikerült: "))) << status().toStdString();
  EXPECT_FALSE(window.host().last_notice().isEmpty());
  EXPECT_EQ(file_bytes(file), before);
  EXPECT_EQ(repository_->load(file).metadata.id, QStringLiteral("masik-projekt"));
  EXPECT_TRUE(service_->dirty());
}

TEST_F(SavingTest, SaveWithoutAFileSuggestsASafeNameInsideTheStartFolder) {
  MainWindow& window = make_window();
  ProjectAggregate project = rich_project();
  project.metadata.display_name = QStringLiteral("../Órarend: 2027/2028");
  ASSERT_TRUE(window.project_workflow().new_project(project));
  answers_.files = {QString()};  // the user cancels
  EXPECT_FALSE(window.project_workflow().save_project());
  EXPECT_TRUE(service_->dirty());
  ASSERT_EQ(answers_.starts.size(), 1);
  const QFileInfo suggested(answers_.starts.front());
  EXPECT_EQ(suggested.absolutePath(), QDir(window.project_workflow().dialog_initial_folder()).absolutePath());
  EXPECT_EQ(suggested.fileName(), QStringLiteral("..-Órarend- 2027-2028.zorvek"));

  answers_.files = {path(QStringLiteral("valasztott"))};
  ASSERT_TRUE(window.project_workflow().save_project());
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("valasztott.zorvek"))));
}

// The folder a file dialog was told to start in: a save dialog gets the suggested file.
QString start_folder(const QString& start) {
  const QFileInfo info(start);
  return info.isDir() ? QDir(start).absolutePath() : info.absolutePath();
}

// Every save, save-as and open dialog starts where projects live: the last used project folder,
// else the project folder the start page names. A dialog told to start in a folder that does not
// exist would start in the program's working folder, so that folder must be there when it opens.
TEST_F(SavingTest, EveryProjectFileDialogStartsInTheLastProjectFolderElseTheProjectFolder) {
  const QString project_folder = path(QStringLiteral("Projektek"));
  ASSERT_FALSE(QFileInfo::exists(project_folder)) << "a fresh user's project folder is not made yet";
  struct Request {
    const char* name;
    std::function<void(MainWindow&)> run;
  };
  const std::vector<Request> requests{
      {"Ctrl+S", [](MainWindow& window) { QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier); }},
      {"Mentés másként",
       [](MainWindow& window) { emit window.header()->projectCommandRequested(QStringLiteral("save_as")); }},
      {"Ctrl+O", [](MainWindow& window) { QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier); }},
  };
  const auto expect_every_dialog_in = [&](MainWindow& window, const QString& folder) {
    for (const Request& request : requests) {
      SCOPED_TRACE(request.name);
      answers_.starts.clear();
      answers_.files = {QString()};  // the user looks and cancels
      request.run(window);
      ASSERT_EQ(answers_.starts.size(), 1);
      EXPECT_EQ(start_folder(answers_.starts.front()), QDir(folder).absolutePath());
      EXPECT_TRUE(QFileInfo(folder).isDir()) << "the dialog can start there";
    }
  };

  MainWindow& first = make_window();
  ASSERT_TRUE(first.project_workflow().new_project(rich_project()));
  first.show();
  first.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
  expect_every_dialog_in(first, project_folder);

  // A project saved elsewhere makes that folder the last used one, for the next start too.
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Masik"))));
  answers_.files = {path(QStringLiteral("Masik/orarend"))};
  QTest::keyClick(&first, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("Masik/orarend.zorvek"))));
  MainWindow& next = make_window();
  ASSERT_TRUE(next.project_workflow().new_project(rich_project()));
  next.show();
  next.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&next));
  expect_every_dialog_in(next, path(QStringLiteral("Masik")));
}

TEST_F(SavingTest, SaveAsMovesTheProjectToTheNewFileAndLeavesTheOldOne) {
  const QString original = project_file(QStringLiteral("eredeti.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(original));
  service_->mark_domain_changed();
  const QByteArray before = file_bytes(original);
  ASSERT_TRUE(window.project_workflow().save_as_project(path(QStringLiteral("masolat"))));
  const QString copy = path(QStringLiteral("masolat.zorvek"));
  EXPECT_EQ(service_->file_path(), RecentProjectsService::canonical_path(copy));
  EXPECT_EQ(status(), QStringLiteral("Mentés másként kész · masolat.zorvek"));
  EXPECT_EQ(file_bytes(original), before);
  EXPECT_EQ(window.project_workflow().recent().recent_projects().entries().front().path,
            RecentProjectsService::canonical_path(copy));

  // Onto the open file itself: refused with the reason; onto another existing file without
  // prompts: nothing written.
  EXPECT_FALSE(window.project_workflow().save_as_project(copy, true));
  EXPECT_EQ(status(), QStringLiteral("A projekt másolatának mentése nem sikerült: A Mentés másként célja nem lehet az "
                                     "aktív projektfájl."));
  EXPECT_FALSE(window.project_workflow().save_as_project(original));
  EXPECT_EQ(file_bytes(original), before);
}

TEST_F(SavingTest, ABurstOfEditsGivesOneAutosaveAfterTheLastOne) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(file));
  for (int edit = 0; edit < 10; ++edit) {
    service_->mark_domain_changed();
    QTest::qWait(500);
    EXPECT_TRUE(service_->list_project_backups().empty()) << "autosave before the pause, edit " << edit;
  }
  QTest::qWait(1300);
  EXPECT_EQ(service_->list_project_backups().size(), 1u);
  EXPECT_FALSE(service_->dirty());
  EXPECT_EQ(status(), QStringLiteral("Automatikusan mentve"));
  QTest::qWait(1700);
  EXPECT_EQ(service_->list_project_backups().size(), 1u);
}

// The autosave after an undo leaves "Visszavonva: …" on the status line until its own time is
// up: the person is still reading what the step took back.
TEST_F(SavingTest, TheAutosaveLeavesTheMessageOfTheLastStepStanding) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(file));
  window.host().show_status(QStringLiteral("Visszavonva: Matematika áthelyezése"), 6000);
  service_->mark_domain_changed();
  QTest::qWait(2500);
  EXPECT_FALSE(service_->dirty()) << "the autosave ran";
  EXPECT_EQ(status(), QStringLiteral("Visszavonva: Matematika áthelyezése"));
}

TEST_F(SavingTest, AProjectWithoutAFileAutosavesIntoTheRecoverySnapshotAndComesBack) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().new_project(rich_project()));
  ASSERT_TRUE(service_->recovery_store()->exists());
  testing::live_project(*service_).metadata.notes = QStringLiteral("Helyreállítandó megjegyzés");
  service_->mark_domain_changed();
  // The new project's own message has had its time; the autosave then says what it did.
  window.statusBar()->clearMessage();
  window.project_workflow().perform_autosave();
  EXPECT_EQ(status(), QStringLiteral("Helyreállítási pillanatkép frissítve"));

  // The next run finds the snapshot and restores it as unsaved work without a file.
  MainWindow& next = make_window();
  ASSERT_FALSE(next.host().has_active_project());
  ASSERT_TRUE(next.project_workflow().recovery().restore());
  EXPECT_EQ(service_->project().metadata.notes, QStringLiteral("Helyreállítandó megjegyzés"));
  EXPECT_TRUE(service_->dirty());
  EXPECT_FALSE(service_->is_file_backed());
  EXPECT_EQ(next.pages()->currentIndex(), MainWindow::EditorIndex);
  ASSERT_TRUE(next.project_workflow().save_project(path(QStringLiteral("helyreallitott.zorvek"))));
  EXPECT_FALSE(service_->recovery_store()->exists());
}

}  // namespace
}  // namespace zorvek::testing
