/*
 * Fires request signals of the window's parts from a table of cases and checks one effect that
 * shows the right operation ran: a page index, a notice, a status text, a question asked or a
 * change in the project service. One loop runs the table and gives every case its own settings
 * file, an emptied recovery folder, blank answers and a newly made window. The second test sends
 * an unknown toolbar command and expects the error to be shown rather than thrown.
 */
#include "application/project/recent_projects.h"
#include "editing_session/editing_session.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/data/data_center_page.h"
#include "ui/help/contextual_help_dialog.h"
#include "ui/shell/workspace_pages.h"
#include "ui/start_center/start_center_page.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTimer>

#include <functional>

namespace zorvek::testing {
namespace {

using WiringTest = WindowFixture;


// Every request of the header, the toolbar, the start center, the page without a project and
// the session reaches its operation of the window.
TEST_F(WiringTest, EveryRequestReachesItsOperation) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  // The request and its check are separate functions so that the loop can build the window first
  // and run both on it. The name goes into the trace, which tells a failing case from the others.
  struct Case {
    const char* name;
    std::function<void(MainWindow&)> request;
    std::function<void(MainWindow&)> check;
  };
  // Lambdas that read answers_, service_ or a fixture path capture this, so they see the fixture's
  // members as they are when the case runs, not when the table is built. The first case lands on
  // the project-required page because its window has no project open.
  const std::vector<Case> cases{
      {"header navigation", [](MainWindow& w) { emit w.header()->navigationChanged(QStringLiteral("Ellenőrzések")); },
       [](MainWindow& w) { EXPECT_EQ(w.pages()->currentIndex(), MainWindow::ProjectRequiredIndex); }},
      {"header command", [](MainWindow& w) { emit w.header()->projectCommandRequested(QStringLiteral("about")); },
       [](MainWindow& w) { EXPECT_EQ(w.host().last_notice(), QStringLiteral("Verzió: 2.2.10\nProjektformátum: 27")); }},
      {"header about", [](MainWindow& w) { emit w.header()->aboutRequested(); },
       [](MainWindow& w) { EXPECT_EQ(w.host().last_notice(), QStringLiteral("ZORVEK Ridevuz névjegye")); }},
      {"header help", [](MainWindow& w) { emit w.header()->contextualHelpRequested(); },
       [](MainWindow& w) { EXPECT_NE(w.findChild<ContextualHelpDialog*>(), nullptr); }},
      {"header demos", [](MainWindow& w) { emit w.header()->demoProjectsRequested(); },
       [this](MainWindow&) { EXPECT_TRUE(answers_.asked.contains(QStringLiteral("demo"))); }},
      // A build without an update host answers at once and asks no server.
      {"header update check", [](MainWindow& w) { emit w.header()->updateCheckRequested(); },
       [](MainWindow& w) {
         EXPECT_EQ(w.host().last_notice(), QStringLiteral("Ebben a kiadásban a frissítések nincsenek beállítva."));
       }},
      {"toolbar",
       [](MainWindow& w) {
         // Leaves the start center first; a window that already stood there would pass the check
         // without the home action.
         w.page_navigator().show_import_center();
         emit w.toolbar()->actionTriggered(QStringLiteral("home"));
       },
       [](MainWindow& w) { EXPECT_EQ(w.pages()->currentIndex(), MainWindow::StartCenterIndex); }},
      {"start new", [](MainWindow& w) { emit w.start_center()->newRequested(); },
       [](MainWindow& w) { EXPECT_TRUE(w.host().has_active_project()); }},
      {"start open", [](MainWindow& w) { emit w.start_center()->openRequested(); },
       [this](MainWindow&) { EXPECT_TRUE(answers_.asked.contains(QStringLiteral("ZORVEK projekt megnyitása"))); }},
      {"start recent open", [file](MainWindow& w) { emit w.start_center()->recentOpenRequested(file); },
       [this](MainWindow&) { EXPECT_TRUE(service_->is_file_backed()); }},
      {"start recent remove",
       [file](MainWindow& w) {
         // Opening the file puts it among the recent projects, so the removal has an entry to take
         // away. A failed ASSERT here leaves only this lambda, and the check still runs.
         ASSERT_TRUE(w.project_workflow().open_project(file));
         emit w.start_center()->recentRemoveRequested(file);
       },
       [](MainWindow& w) { EXPECT_TRUE(w.project_workflow().recent().recent_projects().entries().empty()); }},
      {"start recent relink", [file](MainWindow& w) { emit w.start_center()->recentRelinkRequested(file); },
       [this](MainWindow&) { EXPECT_TRUE(answers_.asked.contains(QStringLiteral("Projekt új helyének megadása"))); }},
      {"start folder open",
       [this](MainWindow& w) { emit w.start_center()->folderOpenRequested(path(QStringLiteral("nincs-ilyen"))); },
       [this](MainWindow&) { EXPECT_EQ(status(), QStringLiteral("A mappa nem található")); }},
      {"start folder change", [](MainWindow& w) { emit w.start_center()->folderChangeRequested(); },
       [this](MainWindow&) {
         EXPECT_TRUE(answers_.asked.contains(QStringLiteral("Projektek mappájának kiválasztása")));
       }},
      {"start copy path", [file](MainWindow& w) { emit w.start_center()->copyPathRequested(file); },
       [file](MainWindow&) { EXPECT_EQ(QApplication::clipboard()->text(), QDir::toNativeSeparators(file)); }},
      {"start restore", [](MainWindow& w) { emit w.start_center()->restoreRequested(); },
       [this](MainWindow&) { EXPECT_EQ(status(), QStringLiteral("Nincs helyreállítható munka")); }},
      {"start discard",
       [](MainWindow& w) {
         // A new project writes a recovery snapshot, which gives the discard something to delete.
         // It also moves the window to the editor, so the start center is shown again before its
         // signal is sent.
         ASSERT_TRUE(w.project_workflow().new_project());
         w.page_navigator().show_start_center();
         emit w.start_center()->discardRecoveryRequested();
       },
       [this](MainWindow&) { EXPECT_FALSE(service_->recovery_store()->exists()); }},
      {"start details", [file](MainWindow& w) { emit w.start_center()->detailsRequested(file); },
       [](MainWindow& w) { EXPECT_NE(w.findChild<QDialog*>(), nullptr); }},
      {"start demo", [](MainWindow& w) { emit w.start_center()->demoRequested(); },
       [this](MainWindow&) { EXPECT_TRUE(answers_.asked.contains(QStringLiteral("demo"))); }},
      {"start help", [](MainWindow& w) { emit w.start_center()->helpRequested(); },
       [](MainWindow& w) { EXPECT_NE(w.findChild<ContextualHelpDialog*>(), nullptr); }},
      {"start timetable import", [](MainWindow& w) { emit w.start_center()->kretaImportRequested(); },
       [this](MainWindow&) {
         EXPECT_TRUE(answers_.asked.contains(QStringLiteral("KRÉTA kész órarend kiválasztása")));
       }},
      {"no-project new", [](MainWindow& w) { emit static_cast<DataCenterNoProjectPage*>(w.page_navigator().page(MainWindow::ProjectRequiredIndex))->newRequested(); },
       [](MainWindow& w) { EXPECT_TRUE(w.host().has_active_project()); }},
      {"no-project open", [](MainWindow& w) { emit static_cast<DataCenterNoProjectPage*>(w.page_navigator().page(MainWindow::ProjectRequiredIndex))->openRequested(); },
       [this](MainWindow&) { EXPECT_TRUE(answers_.asked.contains(QStringLiteral("ZORVEK projekt megnyitása"))); }},
      {"data center new",
       [](MainWindow& w) { emit w.workspace_pages().data_center()->no_project_page->newRequested(); },
       [](MainWindow& w) { EXPECT_TRUE(w.host().has_active_project()); }},
      {"data center open",
       [](MainWindow& w) { emit w.workspace_pages().data_center()->no_project_page->openRequested(); },
       [this](MainWindow&) { EXPECT_TRUE(answers_.asked.contains(QStringLiteral("ZORVEK projekt megnyitása"))); }},
      // The open project's autosave follows its edits itself, below the window.
      {"project edit",
       [this, file](MainWindow& w) {
         ASSERT_TRUE(w.project_workflow().open_project(file));
         // Marks an edit without using a part of the window, so a running autosave timer shows
         // that the service's own change notice is enough.
         service_->mark_domain_changed();
       },
       [](MainWindow& w) { EXPECT_TRUE(w.project_workflow().autosave_timer()->isActive()); }},
      {"session state",
       [file](MainWindow& w) {
         ASSERT_TRUE(w.project_workflow().open_project(file));
         // The title is blanked so that the expected prefix has to come from the signal, not from
         // opening the project.
         w.setWindowTitle(QString());
         emit w.session().events().projectStateChanged();
       },
       [](MainWindow& w) { EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("ZORVEK Ridevuz — "))); }},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each request meets a window as the program's first start would.
    answers_ = {};
    // A snapshot left by an earlier case, such as the one a new project writes, would change what
    // restoring or creating a project does in the next case.
    QDir(path(QStringLiteral("recovery"))).removeRecursively();
    // The counter keeps the settings files apart, beallitasok-1.ini for the first case and
    // beallitasok-2.ini for the second, so what one case stores is not read by another. The store
    // has to be in place before make_window().
    settings_ = std::make_shared<QSettingsStore>(std::make_unique<QSettings>(
        path(QStringLiteral("beallitasok-%1.ini").arg(++run)), QSettings::IniFormat));
    // Keeps the preferred project folder under the fixture's own path.
    settings_->setValue(QStringLiteral("files/preferredProjectFolder"), path(QStringLiteral("Projektek")));
    MainWindow& window = make_window();
    // The check follows with no wait, so a request must have taken effect by the time its signal
    // returns.
    c.request(window);
    c.check(window);
  }
}

TEST_F(WiringTest, AFailingRequestIsShownAndNeverReachesTheEventLoop) {
  MainWindow& window = make_window();
  // An exception that leaves a slot must not pass through Qt's event loop, so the window has to
  // catch it and turn it into a status text and a notice.
  EXPECT_NO_THROW(emit window.toolbar()->actionTriggered(QStringLiteral("nincs_ilyen_parancs")));
  EXPECT_TRUE(status().startsWith(QStringLiteral("A művelet nem sikerült: "))) << status().toStdString();
  EXPECT_FALSE(window.host().last_notice().isEmpty());
}

}  // namespace
}  // namespace zorvek::testing
