// The checks page in the main window: the validate command runs it, another project empties
// it, and a jump reaches the timetable editor.
#include "application/checks/check_service.h"
#include "editing_session/editing_session.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/window_commands.h"
#include "ui/rules/checks_page.h"
#include "ui/rules/issues_model.h"
#include "ui/shell/workspace_pages.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/buttons.h"

#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace zorvek::testing {
namespace {

using ChecksHookupTest = SchoolWindowFixture;
using ChecksDemoSchoolHookupTest = WindowFixture;

// The page, the time of the last run and the rows are read straight after run_command, so the
// checks have to be finished when the command returns.
TEST_F(ChecksHookupTest, ValidateShowsThePageAndRunsTheChecks) {
  MainWindow& window = *window_;
  ChecksPage* page = window.workspace_pages().checks_page();
  // The navigator and the workspace pages must hand out the same object, or the test would watch a
  // page that the command does not fill.
  ASSERT_EQ(window.page_navigator().page(MainWindow::ChecksIndex), page);
  window.commands().run_command(QStringLiteral("validate"));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::ChecksIndex);
  EXPECT_TRUE(window.session().commands().check_service().check_state().last_run_at);
  EXPECT_EQ(page->model->rowCount(),
            static_cast<int>(window.session().commands().check_service().last_issues().size()));
  EXPECT_FALSE(page->interactive_prompts()) << "the window's prompt setting reaches the page";

  // Opening another project leaves none of the first project's findings on the page.
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("masik.zorvek"))));
  window.host().show_checks();
  // The old findings are gone, and showing the page does not put in new ones: the model stays at 0
  // rows.
  EXPECT_EQ(page->model->rowCount(), 0);
}

TEST_F(ChecksHookupTest, AJumpToAPlacedFindingOpensTheEditor) {
  MainWindow& window = *window_;
  window.host().show_checks();
  const auto& placements = window.session().commands().project().placements;
  ASSERT_FALSE(placements.empty());
  // A finding made by hand, so no check has to run. It borrows the id of a real placement, because
  // the jump needs a lesson card that exists in the project.
  const CheckIssue finding{.check_type = "teacher_conflict", .severity = "error",
                           .description = "Ütközés", .placement_ids = {placements.begin()->second.id}};
  emit window.workspace_pages().checks_page()->jumpRequested(finding);
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);
  // The other way out of the page: this signal carries only an id and leads to the data centre,
  // while the whole finding above led to the editor.
  emit window.workspace_pages().checks_page()->entityRequested(placements.begin()->first);
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::DataCenterIndex);
}

TEST_F(ChecksDemoSchoolHookupTest, EveryKretaExportFindingIsNamedByItsOwnType) {
  MainWindow& window = make_window();
  // The school of two profiles, whose laboratory blocks are double lessons.
  ASSERT_TRUE(window.project_workflow().demos().open(QStringLiteral("combined_school")));
  window.show();
  // Header and run button are clicked with real mouse events in a shown window, so their
  // connections are tested along with the checks.
  QTest::mouseClick(window.header()->button(QStringLiteral("Ellenőrzések")), Qt::LeftButton);
  ChecksPage* page = window.workspace_pages().checks_page();
  ASSERT_EQ(window.pages()->currentWidget(), page);
  QTest::mouseClick(page->run_button, Qt::LeftButton);
  // Every finding of the run, whatever the page's filters show.
  const QAbstractItemModel* shown = page->model;
  int export_rows = 0;
  bool blocks_named = false;
  for (int row = 0; row < shown->rowCount(); ++row) {
    const QString type = shown->index(row, 1).data().toString();
    // Column 2 tells which group a finding belongs to; rows outside the export group are skipped
    // and not counted. Column 1 has the type's name and column 3 the description.
    if (shown->index(row, 2).data().toString() != u"KRÉTA-export") continue;
    ++export_rows;
    // This is the general name. An export finding that carries it fails the test, with its
    // description as the message.
    EXPECT_NE(type, QStringLiteral("Egyéb ellenőrzés")) << shown->index(row, 3).data().toString().toStdString();
    if (shown->index(row, 3).data().toString().startsWith(u"A többperiódusos blokkok")) {
      // Stays false if no row begins with this text, so the last check demands both that the
      // finding turns up and that it has its own name.
      blocks_named = type == u"Többidősávos blokk sorokra bontása";
    }
  }
  // Without an export row the loop would have checked no name at all, and the test would pass on
  // nothing.
  EXPECT_GT(export_rows, 0);
  EXPECT_TRUE(blocks_named) << "the laboratory blocks become rows of their own in the workbook";
}

}  // namespace
}  // namespace zorvek::testing
