/*
 * Opens a project in a shown window and follows the overview command into the editor page, whose
 * full view has to list the project's entities and obey the editor's own zoom control. The window
 * is shown because isVisible() is false for widgets in a hidden window.
 */
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_zoom_control.h"

namespace zorvek::testing {
namespace {

using FullViewHookupTest = WindowFixture;

// The overview command opens the full view inside the editor page.
TEST_F(FullViewHookupTest, TheOverviewCommandShowsTheOpenProjectInTheEditorsFullViewAndSharesTheZoom) {
  MainWindow& window = make_window();
  auto* editor = qobject_cast<TimetableEditorPage*>(window.page_navigator().page(MainWindow::EditorIndex));
  ASSERT_NE(editor, nullptr);
  FullViewPage* page = editor->aggregate_page();
  EXPECT_FALSE(window.page_navigator().show_overview()) << "without a project the start center stays";
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  window.show();
  ASSERT_TRUE(window.page_navigator().show_overview());
  EXPECT_EQ(window.pages()->currentWidget(), editor);
  EXPECT_TRUE(editor->shows_full_view());
  // One row per available entity, so nothing is filtered out at first.
  EXPECT_EQ(page->model()->rowCount(), static_cast<int>(page->model()->available_entities().size()));
  EXPECT_TRUE(editor->zoom_control()->isVisible());
  editor->zoom_control()->set_zoom(120);
  // The value set on the editor's control, 120, must arrive in the full view unchanged.
  EXPECT_EQ(page->view()->zoom_percent(), 120);
  ASSERT_TRUE(window.host().show_editor());
  // Going back to the editor must not take the zoom control away.
  EXPECT_TRUE(editor->zoom_control()->isVisible());
}

}  // namespace
}  // namespace zorvek::testing
