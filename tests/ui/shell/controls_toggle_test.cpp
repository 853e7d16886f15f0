// The control row's collapse button as the window places it in the header.
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/buttons.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>

namespace zorvek::testing {
namespace {

using ControlsToggleTest = WindowFixture;

// The visibility checks read isHidden, which is the toggle's own flag. They therefore do not
// depend on whether the window itself is on the screen, as isVisible would.
TEST_F(ControlsToggleTest, StandsInTheHeaderBeforeHelpAndShowsOnlyOnTheEditorWithAProject) {
  MainWindow& window = make_window();
  QToolButton* toggle = window.view_controls()->collapse_button;
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle, window.view_controls()->collapse_button);
  EXPECT_EQ(toggle->parentWidget(), window.header());
  AppHeader* header = window.header();
  // Adjacent layout indexes are compared, not just their order, so nothing can stand between the
  // toggle and the about button.
  EXPECT_EQ(header->layout->indexOf(toggle) + 1, header->layout->indexOf(header->about_button));
  EXPECT_EQ(toggle->text(), "Nézetvezérlők");
  EXPECT_EQ(toggle->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(toggle->height(), 32);
  EXPECT_TRUE(toggle->isHidden()) << "no project";

  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  ASSERT_TRUE(window.host().show_editor());
  EXPECT_FALSE(toggle->isHidden());
  ASSERT_TRUE(window.host().show_data_center());
  EXPECT_TRUE(toggle->isHidden());
  ASSERT_TRUE(window.host().show_editor());
  EXPECT_FALSE(toggle->isHidden());
  ASSERT_TRUE(window.page_navigator().show_start_center());
  EXPECT_TRUE(toggle->isHidden());
}

TEST_F(ControlsToggleTest, FoldsTheRowAndOpensItAgainAndDropsItsLabelWhenNarrow) {
  install_application_theme();
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  ASSERT_TRUE(window.host().show_editor());
  QToolButton* toggle = window.view_controls()->collapse_button;
  ViewControls* row = window.view_controls();
  // The fold state is read here, not assumed, so the test holds whether the row starts folded or
  // open. Two clicks must bring it back to this value.
  const bool start = row->folding().is_collapsed();
  toggle->click();
  EXPECT_EQ(row->folding().is_collapsed(), !start);
  toggle->click();
  EXPECT_EQ(row->folding().is_collapsed(), start);

  struct Case {
    int width;
    int toggle_width;
    Qt::ToolButtonStyle style;
  };
  // The first two widths stand on either side of the limit: at 1039 the toggle is an icon 36 wide,
  // at 1040 it has its label and is 132 wide. 1600 shows that more room changes nothing further.
  for (const Case& c : {Case{1039, 36, Qt::ToolButtonIconOnly}, Case{1040, 132, Qt::ToolButtonTextBesideIcon},
                        Case{1600, 132, Qt::ToolButtonTextBesideIcon}}) {
    SCOPED_TRACE(c.width);
    window.resize(c.width, 800);
    // Qt holds back the resize event of a widget that is not visible yet, so the mode is applied
    // by hand after each resize.
    window.apply_responsive_mode();
    EXPECT_EQ(toggle->width(), c.toggle_width);
    EXPECT_EQ(toggle->toolButtonStyle(), c.style);
  }
  window.show();
  save_screenshot(*window.header(), "header_with_controls_toggle");
}

}  // namespace
}  // namespace zorvek::testing
