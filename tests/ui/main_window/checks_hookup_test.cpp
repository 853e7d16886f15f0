// The checks page in the main window: the validate command runs it, another project empties
// it, and a jump reaches the timetable editor.
#include "models/editing_session.h"
#include "tests/ui/main_window/window_fixture.h"
#include "ui/rules/checks_page.h"
#include "ui/rules/issues_model.h"

#include <QStackedWidget>

namespace zorvek::testing {
namespace {

using ChecksHookupTest = WindowFixture;

TEST_F(ChecksHookupTest, ValidateShowsThePageAndRunsTheChecks) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.open_project(project_file(QStringLiteral("iskola.zorvek"))));
  ChecksPage* page = window.checks_page();
  ASSERT_EQ(window.page(MainWindow::ChecksIndex), page);
  window.run_command(QStringLiteral("validate"));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::ChecksIndex);
  EXPECT_TRUE(window.session().check_service().check_state().last_run_at);
  EXPECT_EQ(page->model->rowCount(), static_cast<int>(window.session().check_service().last_issues().size()));
  EXPECT_FALSE(page->interactive_prompts()) << "the window's prompt setting reaches the page";

  // Opening another project leaves none of the first project's findings on the page.
  ASSERT_TRUE(window.open_project(project_file(QStringLiteral("masik.zorvek"))));
  window.show_checks();
  EXPECT_EQ(page->model->rowCount(), 0);
}

TEST_F(ChecksHookupTest, AJumpToAPlacedFindingOpensTheEditor) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.open_project(project_file(QStringLiteral("iskola.zorvek"))));
  window.show_checks();
  const auto& placements = window.session().project().placements;
  ASSERT_FALSE(placements.empty());
  const CheckIssue finding{.check_type = "teacher_conflict", .severity = "error",
                           .description = "Ütközés", .placement_ids = {placements.begin()->second.id}};
  emit window.checks_page()->jumpRequested(finding);
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);
  emit window.checks_page()->entityRequested(placements.begin()->first);
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::DataCenterIndex);
}

}  // namespace
}  // namespace zorvek::testing
