/*
 * Runs the timetable editor's batch planning entry in a main window and follows the way there and
 * back: the entry shows the planning page, and the back button or an applied plan returns to the
 * editor. The page is fetched from the page navigator after the entry has run, and the tests then
 * act on its own button and signal.
 */
#include "editing_session/editing_session.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui_system/components/buttons.h"

#include <QLabel>

namespace zorvek::testing {
namespace {

using AutomaticPlanningHookupTest = SchoolWindowFixture;

TEST_F(AutomaticPlanningHookupTest, TheBatchPlanningEntryOpensThePlanningPage) {
  MainWindow& window = *window_;
  window.resize(1400, 860);
  // The mode expected below depends on the fixture's project: unplaced cards visible in the grid
  // give Placement, none gives Regeneration. The grid is read before the entry leaves the editor.
  const bool unplaced_in_view = !window.session().grid().visible_unplaced().isEmpty();
  ASSERT_TRUE(window.timetable_editor().panel_placement().show_batch_placement_plan());
  auto* page =
      qobject_cast<AutomaticPlanningWorkspace*>(window.page_navigator().page(MainWindow::AutomaticPlanningIndex));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(window.pages()->currentWidget(), page);
  EXPECT_EQ(page->mode(), unplaced_in_view ? PlanningMode::Placement : PlanningMode::Regeneration);
  EXPECT_TRUE(page->responsive_mode().has_value());
  const ProjectAggregate& project = window.session().commands().project();
  EXPECT_EQ(page->header().project_badge->text(),
            project.metadata.display_name + QStringLiteral("  ·  ") + project.metadata.school_year);
  // The page is built once: a second entry reuses it.
  ASSERT_TRUE(window.timetable_editor().panel_placement().show_batch_placement_plan());
  EXPECT_EQ(window.page_navigator().page(MainWindow::AutomaticPlanningIndex), page);

  page->action_bar->back_button->click();
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);
}

TEST_F(AutomaticPlanningHookupTest, AnAppliedPlanReturnsToTheEditorWithItsCount) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.timetable_editor().panel_placement().show_batch_placement_plan());
  auto* page =
      qobject_cast<AutomaticPlanningWorkspace*>(window.page_navigator().page(MainWindow::AutomaticPlanningIndex));
  ASSERT_NE(page, nullptr);
  // No plan is computed here; the signal alone must switch the page and put its count, 3, into the
  // status text.
  emit page->applied(3, {});
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);
  EXPECT_TRUE(status().contains(QStringLiteral("3 órakártya tervváltozása alkalmazva")));
}

}  // namespace
}  // namespace zorvek::testing
