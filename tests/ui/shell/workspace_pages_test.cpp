// The workspace pages leave a page that has not been built alone: the window's refreshes, its
// width, the planning page's stop and the New command's choice of section build nothing, and
// only the lazy pages are built on demand.
#include "tests/ui/shell/window_fixture.h"
#include "ui/data/data_center_page.h"
#include "ui/output/output_center_page.h"
#include "ui/shell/workspace_pages.h"

#include <QStackedWidget>

#include <stdexcept>

namespace zorvek::testing {
namespace {

using WorkspacePagesTest = WindowFixture;

// Opening the project is what puts the editor page in front, so the requests run in a window that
// has a project but none of its lazy pages. The three built_ getters only report and give null, so
// they can be asked here without creating what they look for.
TEST_F(WorkspacePagesTest, WhatTheWindowAsksOfPagesNotBuiltBuildsNone) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  WorkspacePages& pages = window.workspace_pages();
  pages.apply_width_mode(900);
  pages.refresh_lesson_cards();
  pages.refresh_shown_output_center();
  pages.forget_planning();
  EXPECT_FALSE(pages.planning_runs());
  EXPECT_TRUE(pages.shut_down_planning()) << "a planning page that does not exist has nothing to stop";
  EXPECT_FALSE(pages.create_in_shown_section()) << "the editor has no section to create in";
  EXPECT_EQ(pages.built_data_center(), nullptr);
  EXPECT_EQ(pages.built_output_center(), nullptr);
  EXPECT_EQ(pages.built_printing_center(), nullptr);
  // The loop goes through the whole of LAZY_PAGES, so a page added to that set is covered here
  // too.
  for (const PageNavigator::PageIndex index : LAZY_PAGES) {
    EXPECT_FALSE(window.page_navigator().page_built(index)) << index;
  }
  EXPECT_EQ(window.pages()->currentIndex(), PageNavigator::EditorIndex);
}

TEST_F(WorkspacePagesTest, APageThatIsAlwaysThereIsNotBuiltOnDemand) {
  MainWindow& window = make_window();
  for (const PageNavigator::PageIndex index : {PageNavigator::StartCenterIndex, PageNavigator::ProjectRequiredIndex,
                                               PageNavigator::EditorIndex, PageNavigator::OverviewIndex}) {
    // build_page() refuses an index outside the lazy set with std::logic_error instead of making a
    // second copy of a page the window already has.
    EXPECT_THROW(window.workspace_pages().build_page(index), std::logic_error) << index;
  }
}

TEST_F(WorkspacePagesTest, TheTypedPagesAreTheBuiltOnesOfTheStack) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  WorkspacePages& pages = window.workspace_pages();
  // data_center() builds the page on its first call, while built_data_center() would still give
  // null before it. The order of these lines matters for that reason.
  DataCenterPage* data = pages.data_center();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(pages.built_data_center(), data);
  EXPECT_EQ(pages.data_center(), data) << "a second read builds no second page";
  EXPECT_EQ(window.page_navigator().page(PageNavigator::DataCenterIndex), static_cast<QWidget*>(data));
  OutputCenterPage* output = pages.output_center();
  EXPECT_EQ(window.page_navigator().page(PageNavigator::OutputCenterIndex), static_cast<QWidget*>(output));
  EXPECT_EQ(pages.built_output_center(), output);
  // Reading two typed pages must not build a third one along the way.
  EXPECT_FALSE(window.page_navigator().page_built(PageNavigator::PrintingCenterIndex));
}

}  // namespace
}  // namespace zorvek::testing
