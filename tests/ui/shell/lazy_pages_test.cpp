// The window paints before its heavy workspaces exist: each is built the first time it is
// shown, once, and wired to the window as if it had been there from the start.
#include "application/checks/check_service.h"
#include "editing_session/editing_session.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/data/data_center_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/relationships_workspace.h"
#include "ui/import/import_center_page.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/rules/checks_page.h"
#include "ui/rules/issues_model.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui_system/components/app_header.h"

#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace zorvek::testing {
namespace {

using LazyPagesTest = WindowFixture;

// Looks in two independent places: the navigator's own record of built pages, and the window's
// widget tree. findChildren searches the tree recursively, so a page created without the
// navigator's knowledge would also be found.
void expect_no_heavy_page(MainWindow& window) {
  for (const MainWindow::PageIndex index : LAZY_PAGES) EXPECT_FALSE(window.page_navigator().page_built(index)) << index;
  EXPECT_TRUE(window.findChildren<DataCenterPage*>().isEmpty());
  EXPECT_TRUE(window.findChildren<LessonCardManagerPage*>().isEmpty());
  EXPECT_TRUE(window.findChildren<RelationshipsWorkspace*>().isEmpty());
  EXPECT_TRUE(window.findChildren<ChecksPage*>().isEmpty());
  EXPECT_TRUE(window.findChildren<ImportCenterPage*>().isEmpty());
}

// A failed ASSERT leaves this helper but not the calling test. It reports a button that was not
// found and keeps the null pointer from reaching mouseClick.
void click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Checks at two moments, once after the window is shown and once after a project is opened,
// because either step could build a page too early. The project opens on the editor, so none of
// the heavy pages is needed yet.
TEST_F(LazyPagesTest, NeitherStartingNorOpeningAProjectBuildsTheHeavyPages) {
  MainWindow& window = make_window();
  window.resize(1366, 768);
  window.show();
  expect_no_heavy_page(window);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);
  expect_no_heavy_page(window);
}

// Follows two pages through their first showing, a request sent from each, and a second visit. A
// page that was built but not connected would show up here as a click without effect.
TEST_F(LazyPagesTest, TheFirstShowBuildsThePageOnceAndItsRequestsReachTheWindowAndTheSession) {
  MainWindow& window = make_window();
  window.resize(1366, 768);
  window.show();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));

  click(window.header()->button(QStringLiteral("Ellenőrzések")));
  // qobject_cast gives null if the navigator holds a different kind of widget at this index, so
  // the ASSERT covers both a missing and a wrong page.
  auto* checks = qobject_cast<ChecksPage*>(window.page_navigator().page(MainWindow::ChecksIndex));
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(window.pages()->currentWidget(), checks);
  EXPECT_FALSE(window.page_navigator().page_built(MainWindow::DataCenterIndex)) << "showing one page builds no other";
  click(checks->run_button);
  // The click on the page's own button has to reach the session's check service, which then has a
  // time of its last run. The row count compared next shows that the results came back to the
  // page's model.
  EXPECT_TRUE(window.session().commands().check_service().check_state().last_run_at);
  EXPECT_EQ(checks->model->rowCount(),
            static_cast<int>(window.session().commands().check_service().last_issues().size()));

  // Leaves the page and returns to it. The same pointer and a single ChecksPage in the window show
  // that the second visit reused the first page.
  click(window.header()->button(QStringLiteral("Órarend")));
  click(window.header()->button(QStringLiteral("Ellenőrzések")));
  EXPECT_EQ(window.page_navigator().page(MainWindow::ChecksIndex), checks);
  EXPECT_EQ(window.findChildren<ChecksPage*>().size(), 1);

  // The card shelf leads into the data center's lesson-card section, built now, whose way back
  // the window wired when it built it.
  click(window.header()->button(QStringLiteral("Órarend")));
  auto* editor = qobject_cast<TimetableEditorPage*>(window.page_navigator().page(MainWindow::EditorIndex));
  ASSERT_NE(editor, nullptr);
  click(editor->panel()->manage_button);
  auto* center = qobject_cast<DataCenterPage*>(window.page_navigator().page(MainWindow::DataCenterIndex));
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(window.pages()->currentWidget(), center);
  EXPECT_EQ(center->current_section(), "lesson_cards");
  click(center->lesson_cards->back_button);
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);

  // The data center was first built through the card shelf. Coming in through the header has to
  // reach that same page and not make a second one.
  click(window.header()->button(QStringLiteral("Adatok")));
  EXPECT_EQ(window.page_navigator().page(MainWindow::DataCenterIndex), center);
  EXPECT_EQ(window.findChildren<DataCenterPage*>().size(), 1);
  // value() returns a null pointer for an unknown key, which click reports as a failure.
  click(center->navigation->buttons.value(QStringLiteral("classes")));
  EXPECT_EQ(status(), "Adatok · Osztályok") << "the window follows the section of a page it built late";
}

}  // namespace
}  // namespace zorvek::testing
