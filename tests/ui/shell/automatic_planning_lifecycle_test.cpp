/*
 * Checks how planning runs get on with the rest of the window: leaving the page, opening another
 * project and closing. Each test opens a project and its planning page first, then uses the shared
 * StandInState to decide when a run may end and whether it heeds a cancel. The page's worker
 * state, its stored results and the window's status text show what the window did about the run.
 */
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui/planning/planning_run_fixtures.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_results_view.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui_system/components/buttons.h"

#include <QGuiApplication>
#include <QLabel>

namespace zorvek::testing {
namespace {

const QString PLANNING_RUNS = QStringLiteral("Az automatikus tervezés még fut. Várd meg a végét, vagy szakítsd meg.");
const QString STOPPING = QStringLiteral("Az automatikus tervezés leállítása…");

// The window with a project open and its planning page shown; the planning services are
// stand-ins, so every run stays in this process and ends when the test says.
class AutomaticPlanningLifecycleTest : public WindowFixture {
 protected:
  // Reports with EXPECT, since a gtest ASSERT may stand only in a function that returns void and
  // this one returns the page.
  AutomaticPlanningWorkspace& open_planning_page() {
    MainWindow& window = make_window();
    EXPECT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
    EXPECT_TRUE(window.timetable_editor().panel_placement().show_batch_placement_plan());
    auto* page =
        qobject_cast<AutomaticPlanningWorkspace*>(window.page_navigator().page(MainWindow::AutomaticPlanningIndex));
    EXPECT_NE(page, nullptr);
    return *page;
  }

  // Leaves the page at rest with exactly one variant, the starting point for the tests that check
  // what is kept or forgotten.
  void complete_one_run(AutomaticPlanningWorkspace& page) {
    page.start_run();
    // Both have to be over, the page's busy state and the workers, before the results are read or
    // a second run is started.
    ASSERT_TRUE(wait_until([&] { return !page.is_busy() && !page.has_active_workers(); }));
    ASSERT_EQ(page.results_view().planning_variants().size(), 1U);
  }

  // A member of the fixture object, so it exists before SetUp makes anything and lasts until after
  // TearDown.
  StandInServices services;
};

TEST_F(AutomaticPlanningLifecycleTest, ReturningToTheEditorForgetsResultsAndVariants) {
  AutomaticPlanningWorkspace& page = open_planning_page();
  complete_one_run(page);
  ASSERT_TRUE(page.results_view().stored.feasibility_result.has_value());
  page.action_bar->back_button->click();
  EXPECT_EQ(window_->pages()->currentIndex(), MainWindow::EditorIndex);
  EXPECT_TRUE(page.results_view().planning_variants().empty());
  EXPECT_FALSE(page.results_view().stored.feasibility_result.has_value());
}

TEST_F(AutomaticPlanningLifecycleTest, AnotherProjectWaitsForTheRunAndThenMakesThePageForget) {
  AutomaticPlanningWorkspace& page = open_planning_page();
  complete_one_run(page);
  const QString other = project_file(QStringLiteral("masik.zorvek"));

  // Held from here on, so the second run is still active during all three refusals below.
  StandInState::get().hold = true;
  page.start_run();
  ASSERT_TRUE(page.has_active_workers());
  EXPECT_FALSE(window_->project_workflow().open_project(other));
  EXPECT_EQ(status(), PLANNING_RUNS);
  EXPECT_FALSE(window_->project_workflow().new_project());
  EXPECT_FALSE(window_->project_workflow().recovery().restore());
  EXPECT_EQ(page.results_view().planning_variants().size(), 1U) << "the refused open left the page alone";

  // The hold is still set, so it is the cancel that ends this run.
  page.cancel_run();
  ASSERT_TRUE(wait_until([&] { return !page.has_active_workers(); }));
  // Still the one variant of the completed run: the cancelled run added none, and the cancel
  // itself cleared nothing.
  EXPECT_EQ(page.results_view().planning_variants().size(), 1U);
  EXPECT_TRUE(window_->project_workflow().open_project(other));
  EXPECT_TRUE(page.results_view().planning_variants().empty()) << "the replacement made the page forget";
}

TEST_F(AutomaticPlanningLifecycleTest, ClosingStopsThePlanningWorkAndIsRefusedWhileItDoesNotStop) {
  AutomaticPlanningWorkspace& page = open_planning_page();
  StandInState::get().hold = true;
  // With both flags set neither a cancel nor time ends the run, which forces prepare to give up
  // and return false.
  StandInState::get().ignore_cancel = true;
  page.start_run();
  // Waits until the service has really been called, so the shutdown meets a run in progress and
  // not one that has yet to begin.
  ASSERT_TRUE(wait_until([] { return StandInState::get().call_count() == 1; }));
  EXPECT_FALSE(window_->project_workflow().shutdown().prepare(false)) << "a run that does not stop keeps the window open";
  EXPECT_TRUE(status().startsWith(QStringLiteral("Az automatikus tervezés leállítása még tart.")));

  // The cancel is still ignored, but without the hold the run can end by itself, and the same
  // shutdown call now succeeds.
  StandInState::get().hold = false;
  EXPECT_TRUE(window_->project_workflow().shutdown().prepare(false));
  EXPECT_FALSE(page.has_active_workers());
  EXPECT_EQ(page.results_view().stored.feasibility_result, std::nullopt) << "no end signal is handled after the shutdown";
}

TEST_F(AutomaticPlanningLifecycleTest, ClosingAfterARunHasEndedStopsNothingAndSaysNothing) {
  AutomaticPlanningWorkspace& page = open_planning_page();
  complete_one_run(page);
  EXPECT_TRUE(window_->close());
  // Since closing sets this text when it stops a run, its absence shows that the finished run was
  // not waited for.
  EXPECT_NE(status(), STOPPING) << "nothing ran, so nothing was waited for";
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(AutomaticPlanningLifecycleTest, ClosingDuringARunStopsItSaysSoAndCloses) {
  AutomaticPlanningWorkspace& page = open_planning_page();
  StandInState::get().hold = true;
  page.start_run();
  ASSERT_TRUE(wait_until([] { return StandInState::get().call_count() == 1; }));
  // Shown first, because isVisible would be false after the close anyway if the window had never
  // been on screen.
  window_->show();
  // The hold is never lifted here and ignore_cancel is not set, so the stop that comes with
  // closing is what ends the run.
  EXPECT_TRUE(window_->close());
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(page.has_active_workers());
  EXPECT_EQ(status(), STOPPING);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor goes with the wait";
}

}  // namespace
}  // namespace zorvek::testing
