/*
 * Drives a whole main window, built anew in each test over scratch folders, and checks the frame
 * around the workspaces: title, status bar, stacked pages, navigation context, commands and
 * shortcuts. Tests that need a saved school write one with project_file() and open it through
 * project_workflow() before looking at the window. Outcomes are read back from the page index, the
 * navigator's context and status(), which should agree after a switch. The window runs without
 * interactive prompts here, so messages land in the status bar and last_notice(), and
 * answers_.asked has to stay empty.
 */
#include "domain/errors.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/window_commands.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/help/contextual_help_dialog.h"
#include "ui/output/output_center_page.h"
#include "ui/shell/workspace_pages.h"
#include "ui/start_center/start_center_page.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"

#include <QAction>
#include <QShortcut>
#include <QStackedWidget>

#include <stdexcept>

namespace zorvek::testing {
namespace {

using FrameTest = WindowFixture;

TEST_F(FrameTest, DefaultWindowStartsOnTheStartCenterWithElevenPages) {
  MainWindow& window = make_window();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("ZORVEK Ridevuz"));
  EXPECT_EQ(status(), QStringLiteral("Kezdőlap · Projektközpont"));
  EXPECT_EQ(window.pages()->count(), 11);
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::StartCenterIndex);
  EXPECT_FALSE(window.host().has_active_project());
  EXPECT_FALSE(window.header()->has_project());
  // Looking a page up through the navigator does not build it: the placeholder still holds the
  // slot. The accessors of workspace_pages() are what return the real page, as the next test
  // shows.
  EXPECT_EQ(window.page_navigator().page(MainWindow::AutomaticPlanningIndex)->objectName(),
            QStringLiteral("LazyAutomaticPlanning"));
}

TEST_F(FrameTest, PagesBuiltOnFirstUseAreBuiltOnceInTheirPlaceholdersPlace) {
  MainWindow& window = make_window();
  // The slot is made current first because taking the current widget out of a QStackedWidget moves
  // the selection to another page. A swap that did not restore it would fail at currentWidget()
  // below.
  window.pages()->setCurrentIndex(MainWindow::OutputCenterIndex);
  QWidget* first = window.workspace_pages().output_center();
  QWidget* second = window.workspace_pages().output_center();
  EXPECT_EQ(first, second);
  EXPECT_EQ(window.pages()->indexOf(first), MainWindow::OutputCenterIndex);
  EXPECT_EQ(window.pages()->currentWidget(), first);
  // A page inserted without removing its placeholder would make this 12 and shift the pages after
  // it away from their PageIndex values.
  EXPECT_EQ(window.pages()->count(), 11);
  EXPECT_NE(first->objectName(), QStringLiteral("LazyOutputCenter"));
}

TEST_F(FrameTest, ErrorsAndNoticesGoToTheStatusBarWithoutPrompts) {
  MainWindow& window = make_window();
  window.host().show_error(QStringLiteral("A projekt mentése nem sikerült"),
                    std::make_exception_ptr(PersistenceError(QStringLiteral("A lemez megtelt."))));
  // The status bar joins the caption and the exception's message with a colon, while last_notice()
  // keeps the message alone.
  EXPECT_EQ(status(), QStringLiteral("A projekt mentése nem sikerült: A lemez megtelt."));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("A lemez megtelt."));
  window.commands().run_command(QStringLiteral("about"));
  // The text pins both the program version and the project format number, so raising either one
  // needs a change here too.
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("Verzió: 2.2.10\nProjektformátum: 27"));
  EXPECT_TRUE(answers_.asked.isEmpty());
  // An unknown command id throws instead of being ignored, so a mistyped id in a caller shows up
  // at once.
  EXPECT_THROW(window.commands().run_command(QStringLiteral("no_such_command")), std::out_of_range);
}

TEST_F(FrameTest, WithoutAProjectEveryWorkspaceLeadsToTheProjectRequiredPage) {
  MainWindow& window = make_window();
  for (const QString& name : {QStringLiteral("Kapcsolatok"), QStringLiteral("Adatok"), QStringLiteral("Export")}) {
    window.page_navigator().set_primary_context(name);
    EXPECT_EQ(window.pages()->currentIndex(), MainWindow::ProjectRequiredIndex) << name.toStdString();
    // The context keeps the name that was asked for, although the page on show is the shared
    // project-required page; the status text is built from that name as well.
    EXPECT_EQ(window.page_navigator().current_context(), name);
    EXPECT_EQ(status(), QStringLiteral("%1 · Nincs megnyitott projekt · Hozz létre újat, vagy nyiss meg egy meglévőt")
                            .arg(name));
  }
  // The direct switchers behave differently from set_primary_context(): without a project they
  // return false, and this one ends on the start center rather than on the project-required page.
  EXPECT_FALSE(window.host().show_relationships());
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::StartCenterIndex);
  EXPECT_FALSE(window.host().show_editor());
}

TEST_F(FrameTest, AnOpenProjectNamesItselfInTheTitleAndReachesItsWorkspaces) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(file));
  // The expected name comes from the service, so the test does not depend on what rich_project()
  // calls its school.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("ZORVEK Ridevuz — %1").arg(service_->project().metadata.display_name));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);
  window.page_navigator().set_primary_context(QStringLiteral("Órarend"));
  EXPECT_EQ(status(), QStringLiteral("Órarend · Projektmunkatér"));
  window.page_navigator().set_primary_context(QStringLiteral("Kapcsolatok"));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::RelationshipsIndex);
  EXPECT_EQ(status(), QStringLiteral("Kapcsolatok · Órarendi szabályok"));
  // The start center stays reachable while a project is open.
  window.page_navigator().set_primary_context(QStringLiteral("Főmenü"));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::StartCenterIndex);
}

TEST_F(FrameTest, EachSwitcherSetsPageContextHeaderAndStatusTogether) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(file));
  struct Case {
    bool (PageNavigator::*show)();
    MainWindow::PageIndex page;
    const char* context;
    const char* status;
  };
  // The rows run in one window, one after the other, so each switch starts from the page the
  // previous row left.
  for (const Case& c : {
           Case{&PageNavigator::show_lesson_card_manager, MainWindow::DataCenterIndex, "Adatok",
                "Adatok · Órakártyák · Enter vagy dupla kattintás: szerkesztés"},
           Case{&PageNavigator::show_import_center, MainWindow::ImportCenterIndex, "Importközpont",
                "Importközpont · KRÉTA törzsadatok és tantárgyfelosztás"},
           Case{&PageNavigator::show_checks, MainWindow::ChecksIndex, "Ellenőrzések", "Ellenőrzések · Problémaközpont"},
           Case{&PageNavigator::show_editor, MainWindow::EditorIndex, "Órarend",
                "Szerkesztő · Válassz órakártyát, majd célcellát · J: hely ajánlása · Enter: elhelyezés · N: "
                "következő kártya"},
           Case{&PageNavigator::show_start_center, MainWindow::StartCenterIndex, "Kezdőlap",
                "Kezdőlap · Projektközpont"},
       }) {
    // The inner parentheses are required, because a call binds tighter than the .* operator. The
    // status text is streamed to tell which row failed.
    EXPECT_TRUE((window.page_navigator().*c.show)()) << c.status;
    EXPECT_EQ(window.pages()->currentIndex(), c.page) << c.status;
    EXPECT_EQ(window.page_navigator().current_context(), QString::fromUtf8(c.context));
    EXPECT_EQ(status(), QString::fromUtf8(c.status));
    EXPECT_FALSE(window.toolbar()->isVisible());
  }
}

TEST_F(FrameTest, TheShortcutsAreActionsOfTheWindow) {
  MainWindow& window = make_window();
  const auto action_for = [&window](const QKeySequence& keys) -> QAction* {
    for (QAction* action : window.actions()) {
      // Searches the whole shortcuts() list, not just the primary shortcut, so an action's
      // alternative keys are found too.
      if (action->shortcuts().contains(keys)) return action;
    }
    return nullptr;
  };
  QAction* help = action_for(QKeySequence(Qt::Key_F1));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->text(), QStringLiteral("Segítség ezen az oldalon"));
  // The dialog must be findable as soon as trigger() returns; a blocking exec() would hold the
  // test here until something closed it.
  help->trigger();
  EXPECT_NE(window.findChild<ContextualHelpDialog*>(), nullptr);
  QAction* save = action_for(QKeySequence(QKeySequence::Save));
  ASSERT_NE(save, nullptr);
  // The same pointer is checked again after new_project(), so the action has to be updated in
  // place when a project appears, not replaced by another one.
  EXPECT_FALSE(save->isEnabled());
  ASSERT_NE(action_for(QKeySequence(QStringLiteral("Ctrl+Y"))), nullptr);
  EXPECT_EQ(action_for(QKeySequence(QStringLiteral("Ctrl+E")))->toolTip(), QStringLiteral("Export munkaterület megnyitása"));
  // These two are QShortcut objects rather than window actions, so action_for() cannot find them
  // and they are looked up by object name.
  EXPECT_NE(window.findChild<QShortcut*>(QStringLiteral("FocusRecentProjectsShortcut")), nullptr);
  EXPECT_NE(window.findChild<QShortcut*>(QStringLiteral("FullscreenShortcut")), nullptr);
  ASSERT_TRUE(window.project_workflow().new_project());
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(answers_.asked.isEmpty());
}

}  // namespace
}  // namespace zorvek::testing
