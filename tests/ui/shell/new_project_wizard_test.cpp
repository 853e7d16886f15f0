/*
 * Drives the new-project flow through a main window, from the start workspace and the wizard to
 * the guided data entry and its data check. A test first hands drive_new_project_wizard() the
 * callbacks that act on the wizard, then calls new_project(), whose result tells whether a project
 * was created. Afterwards the test compares the window's pages, the project held by service_ and
 * the recovery store. The driver has to be set up before new_project() is called, because the
 * callbacks work on workspaces that belong to that call.
 */
#include "application/checks/check_service.h"
#include "domain/project_normal_form.h"
#include "editing_session/editing_session.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui/shell/wizard_driver.h"

#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_completion_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui/shell/import_flows.h"
#include "ui/wizard/wizard_days_page.h"
#include "ui/wizard/wizard_structure_page.h"
#include "ui_system/components/wizard_cards.h"

#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

namespace zorvek::testing {
namespace {

using NewProjectWizardTest = WindowFixture;

TEST_F(NewProjectWizardTest, TheWizardsProjectOpensUnsavedValidatesSavesAsAndReopensEqual) {
  MainWindow& window = make_window(true);
  drive_new_project_wizard(window, QStringLiteral("Példa Általános Iskola"), [&window](ProjectWizardWorkspace& wizard) {
    EXPECT_TRUE(window.statusBar()->isHidden()) << "the wizard's pages run without the window's status bar";
    EXPECT_EQ(wizard.route(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(wizard.current_step, 1);
    // The route is 1, 2, 3 and the wizard stands on 1, so two next() calls reach the last page
    // before create().
    wizard.next();
    wizard.next();
    wizard.create();
  });
  ASSERT_TRUE(window.project_workflow().new_project());
  EXPECT_EQ(window.page_navigator().wizard_workspace(), nullptr);
  // The data page's manual path is the import center's guided entry, at its first step.
  EXPECT_EQ(window.pages()->currentWidget(), window.import_flows().import_center());
  EXPECT_EQ(window.import_flows().import_center()->content_stack->currentWidget(),
            window.import_flows().import_center()->manual_journey);
  EXPECT_EQ(window.import_flows().import_center()->manual_journey->current_step(), 0);
  EXPECT_EQ(status(), QStringLiteral("Kézi adatbevitel · 1/5. lépés: %1")
                          .arg(window.import_flows().import_center()->manual_journey->current_title()));
  // A count equal to PAGE_COUNT shows that no extra page from the flow is left in the stack.
  EXPECT_EQ(window.pages()->count(), MainWindow::PAGE_COUNT);
  EXPECT_TRUE(window.host().has_active_project());
  // The project has no file yet, but a recovery copy already exists for it.
  EXPECT_FALSE(service_->is_file_backed());
  EXPECT_TRUE(service_->recovery_store()->exists());
  // A copy is taken because open_project() below replaces the project in the service, and the bell
  // period keys are compared across that change.
  const ProjectAggregate created = service_->project();
  EXPECT_NO_THROW(created.validate());
  EXPECT_EQ(created.metadata.institution_name, QStringLiteral("Példa Általános Iskola"));
  EXPECT_EQ(created.education_branches.size(), 1u);
  EXPECT_EQ(created.teaching_days.size(), 7u);

  const QString file = path(QStringLiteral("uj.zorvek"));
  ASSERT_TRUE(window.project_workflow().save_as_project(file));
  // The loaded project is compared with the normal form of the one in memory, not with the raw
  // aggregate, so a difference that only normalising removes does not count as lost data.
  EXPECT_EQ(repository_->load(file), normal_form(service_->project()));
  ASSERT_TRUE(window.project_workflow().open_project(file));
  EXPECT_EQ(normal_form(service_->project()), repository_->load(file));
  EXPECT_EQ(service_->project().bell_periods.keys(), created.bell_periods.keys());
}

TEST_F(NewProjectWizardTest, ANewUserCanSetUpTwoTeachingPeriods) {
  MainWindow& window = make_window(true);
  window.show();
  // The count is kept outside the callback because the wizard is no longer at hand once
  // new_project() has returned.
  int rows = 0;
  drive_new_project_wizard(
      window, QStringLiteral("Félév Gimnázium"),
      [&rows](ProjectWizardWorkspace& wizard) {
        wizard.next();
        // isHidden() reports the card's own state, while isVisible() would also be false whenever
        // a parent is not shown.
        EXPECT_FALSE(wizard.days_page()->periods_card()->isHidden()) << "the teaching periods have a card of their own";
        rows = wizard.days_page()->period_table()->rowCount();
        wizard.create();
      },
      QStringLiteral("quick"),
      [](NewProjectStartWorkspace& start) {
        SetupQuestion* periods = start.questions().value(QStringLiteral("multiple_teaching_periods"));
        // A fatal assertion inside a lambda leaves only the lambda, so it guards the click below
        // but does not end the test.
        ASSERT_NE(periods, nullptr);
        QTest::mouseClick(periods->check, Qt::LeftButton);
        EXPECT_TRUE(start.selected_setup_options().contains(QStringLiteral("multiple_teaching_periods")));
      });
  ASSERT_TRUE(window.project_workflow().new_project());
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(service_->project().teaching_periods.size(), 2u);
}

TEST_F(NewProjectWizardTest, CancellingTheStartWorkspaceCreatesNothingAndRestoresThePage) {
  MainWindow& window = make_window(true);
  const int before = window.pages()->currentIndex();
  drive_new_project_wizard(window, QString());
  EXPECT_FALSE(window.project_workflow().new_project());
  EXPECT_FALSE(window.host().has_active_project());
  EXPECT_EQ(window.pages()->currentIndex(), before);
  EXPECT_EQ(window.pages()->count(), MainWindow::PAGE_COUNT);
}

TEST_F(NewProjectWizardTest, AFailedCheckKeepsTheWizardOpenUntilTheUserCancels) {
  MainWindow& window = make_window(true);
  drive_new_project_wizard(window, QStringLiteral("Példa Iskola"), [](ProjectWizardWorkspace& wizard) {
    // The replaced hook answers yes at once, so cancel() needs no reply from a user.
    wizard.confirm_cancel = [](QWidget*) { return true; };
    // Emptying the first branch name breaks the rule that names are required. create() is then
    // called without a next(), yet the message appears on banner 2, so the check also covers pages
    // the user has not visited.
    wizard.structure_page()->branch_table()->item(0, 0)->setText(QString());
    wizard.create();
    EXPECT_FALSE(wizard.isHidden());
    EXPECT_EQ(wizard.banner(2)->text(), QStringLiteral("• A nevek kötelezők és típuson belül egyediek."));
    wizard.cancel();
  });
  EXPECT_FALSE(window.project_workflow().new_project());
  EXPECT_FALSE(window.host().has_active_project());
  // A cancelled wizard must leave no recovery copy behind, or there would be something to recover
  // for a project that never existed.
  EXPECT_FALSE(service_->recovery_store()->exists());
}

TEST_F(NewProjectWizardTest, TheGuidedEntrysWayToTheDataCheckRunsTheCheckAndSaysWhatItFound) {
  MainWindow& window = make_window(true);
  window.show();
  drive_new_project_wizard(window, QStringLiteral("Példa Általános Iskola"), [](ProjectWizardWorkspace& wizard) {
    wizard.next();
    wizard.next();
    wizard.create();
  });
  ASSERT_TRUE(window.project_workflow().new_project());
  ManualImportJourney& journey = *window.import_flows().import_center()->manual_journey;
  const CheckService& check = window.session().commands().check_service();
  ASSERT_FALSE(check.check_state().last_run_at) << "a new project has not been checked yet";
  // Every step left as it opens, the last one by "Tovább az adatellenőrzéshez".
  for (int step = 0; step < ManualImportJourney::STEP_COUNT; ++step) {
    // The journey opens at step 0, so the last of the STEP_COUNT clicks is the one that leaves the
    // final step and brings up the completion card.
    QTest::mouseClick(journey.next_button, Qt::LeftButton);
  }
  ASSERT_TRUE(journey.showing_completion());
  ASSERT_TRUE(check.check_state().last_run_at) << "the step named after the data check runs it";
  // A project with nothing entered yet holds nothing to object to; the card says so, and the
  // checks page holds the same run.
  EXPECT_EQ(check.check_state().last_error_count + check.check_state().last_warning_count +
                check.check_state().last_suggestion_count,
            0);
  EXPECT_EQ(journey.completion->check_summary->text(), QStringLiteral("Az adatellenőrzés nem talált problémát."));
}

}  // namespace
}  // namespace zorvek::testing
