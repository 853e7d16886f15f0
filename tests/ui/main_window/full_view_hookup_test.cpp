/*
 * Drives the main window with a project file and checks that the overview page becomes current,
 * lists the entities its model offers, and follows the zoom set on the editor page's control. The
 * two pages are linked through the window, which the test reaches by page index.
 */
#include "models/aggregate_timetable_model.h"
#include "models/prototype_session.h"
#include "tests/ui/main_window/window_fixture.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_zoom_control.h"

namespace zorvek::testing {
namespace {

using FullViewHookupTest = WindowFixture;

TEST_F(FullViewHookupTest, TheOverviewPageShowsTheOpenProjectAndSharesTheZoom) {
  FoundationMainWindow& window = make_window();
  auto* page = qobject_cast<FullViewPage*>(window.page(FoundationMainWindow::OverviewIndex));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(window.show_overview()) << "without a project the start center stays";
  ASSERT_TRUE(window.open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // Qt reports isVisible() as false until the ancestors are shown too, so the window must be shown
  // before the zoom control is checked below.
  window.show();
  ASSERT_TRUE(window.show_overview());
  EXPECT_EQ(window.pages()->currentWidget(), page);
  EXPECT_EQ(page->model()->rowCount(), static_cast<int>(page->model()->available_entities().size()));
  auto* editor = qobject_cast<TimetableEditorPage*>(window.page(FoundationMainWindow::EditorIndex));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->zoom_control()->isVisible());
  editor->zoom_control()->set_zoom(120);
  // Set on the editor's control and read from the overview's view, so 120 arrives here through the
  // window's wiring alone.
  EXPECT_EQ(page->view()->zoom_percent(), 120);
  ASSERT_TRUE(window.show_editor());
  EXPECT_TRUE(editor->zoom_control()->isVisible());
}

}  // namespace
}  // namespace zorvek::testing
