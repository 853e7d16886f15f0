/*
 * Checks that the window brings up the right pages, already filled and set up. One test shows the
 * relationships page and expects the rules list as its first section, with the open project's
 * rules in it; the other shows the batch placement plan and expects its header to offer the
 * parallel overview. Both run the command that shows a page before fetching it from the navigator
 * by index and casting it to the expected type.
 */
#include "editing_session/editing_session.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/data/relationships_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/rules/rules_model.h"
#include "ui/shell/workspace_pages.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui_system/components/buttons.h"

#include <QStackedWidget>

namespace zorvek::testing {
namespace {

using RelationshipsHookupTest = SchoolWindowFixture;

TEST_F(RelationshipsHookupTest, TheRulesListStandsOnTheRelationshipsPage) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.host().show_relationships());
  auto* workspace = qobject_cast<RelationshipsWorkspace*>(window.page_navigator().page(MainWindow::RelationshipsIndex));
  ASSERT_NE(workspace, nullptr);
  EXPECT_EQ(window.workspace_pages().relationships_workspace(), workspace);
  EXPECT_EQ(window.pages()->currentWidget(), workspace);
  RelationshipsPage* page = window.workspace_pages().relationships_page();
  EXPECT_EQ(workspace->rules_page, page);
  EXPECT_EQ(workspace->stack->currentWidget(), page) << "the rules are the first section";
  // Rules of the student conflict type are left out of the expected count: five timetable rules
  // with two of that type must give three rows.
  int listed = 0;
  for (const auto& [id, rule] : window.session().commands().project().timetable_rules) {
    listed += rule.rule_type == u"student_conflict_groups_not_same_time" ? 0 : 1;
  }
  EXPECT_EQ(page->model->rowCount(), listed) << "the page shows the open project's rules when shown";
}

TEST_F(RelationshipsHookupTest, ThePlanningPageOffersTheParallelOverview) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.timetable_editor().panel_placement().show_batch_placement_plan());
  auto* planning =
      qobject_cast<AutomaticPlanningWorkspace*>(window.page_navigator().page(MainWindow::AutomaticPlanningIndex));
  ASSERT_NE(planning, nullptr);
  EXPECT_FALSE(planning->header().parallel_overview_button->isHidden());
}

}  // namespace
}  // namespace zorvek::testing
