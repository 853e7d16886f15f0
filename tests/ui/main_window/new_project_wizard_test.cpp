/*
 * Runs the new-project flow from start to finish, to a cancel and into a failed check. A
 * timer-based driver is armed first and plays the user while new_project() is running; the
 * fixture's service, recovery store and repository then show what the flow left behind.
 */
#include "domain/project_normal_form.h"
#include "tests/ui/main_window/window_fixture.h"
#include "tests/ui/main_window/wizard_driver.h"

#include "ui_system/components/wizard_cards.h"

#include <QTableWidget>

namespace zorvek::testing {
namespace {

using NewProjectWizardTest = WindowFixture;

TEST_F(NewProjectWizardTest, TheWizardsProjectOpensUnsavedValidatesSavesAsAndReopensEqual) {
  MainWindow& window = make_window(true);
  // Must be armed before new_project(), because that call returns after the flow has ended and the
  // driver's timer acts while it runs.
  drive_new_project_wizard(window, QStringLiteral("Példa Általános Iskola"), [](ProjectWizardWorkspace& wizard) {
    EXPECT_EQ(wizard.route(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(wizard.current_step, 1);
    wizard.next();
    wizard.next();
    wizard.create();
  });
  ASSERT_TRUE(window.new_project());
  EXPECT_EQ(window.wizard_workspace(), nullptr);
  // The data page's manual path leads to the data center.
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::DataCenterIndex);
  EXPECT_EQ(window.pages()->count(), MainWindow::PAGE_COUNT);
  EXPECT_TRUE(window.has_active_project());
  EXPECT_FALSE(service_->is_file_backed());
  EXPECT_TRUE(service_->recovery_store()->exists());
  // A copy, so the bell period keys from before the save and the reopening can still be compared
  // at the end.
  const ProjectAggregate created = service_->project();
  EXPECT_NO_THROW(created.validate());
  EXPECT_EQ(created.metadata.institution_name, QStringLiteral("Példa Általános Iskola"));
  EXPECT_EQ(created.education_branches.size(), 1u);
  EXPECT_EQ(created.teaching_days.size(), 7u);

  const QString file = path(QStringLiteral("uj.zorvek"));
  ASSERT_TRUE(window.save_as_project(file));
  // The loaded project is compared with the normal form of the one in memory, since the two may
  // differ in form without differing in content.
  EXPECT_EQ(repository_->load(file), normal_form(service_->project()));
  ASSERT_TRUE(window.open_project(file));
  EXPECT_EQ(normal_form(service_->project()), repository_->load(file));
  EXPECT_EQ(service_->project().bell_periods.keys(), created.bell_periods.keys());
}

TEST_F(NewProjectWizardTest, CancellingTheStartWorkspaceCreatesNothingAndRestoresThePage) {
  MainWindow& window = make_window(true);
  const int before = window.pages()->currentIndex();
  // An empty institution makes the driver click the start workspace's cancel button, so the step
  // wizard is not reached.
  drive_new_project_wizard(window, QString());
  EXPECT_FALSE(window.new_project());
  EXPECT_FALSE(window.has_active_project());
  EXPECT_EQ(window.pages()->currentIndex(), before);
  EXPECT_EQ(window.pages()->count(), MainWindow::PAGE_COUNT);
}

TEST_F(NewProjectWizardTest, AFailedCheckKeepsTheWizardOpenUntilTheUserCancels) {
  MainWindow& window = make_window(true);
  drive_new_project_wizard(window, QStringLiteral("Példa Iskola"), [](ProjectWizardWorkspace& wizard) {
    // Answers the cancel question in code, so cancel() below does not wait for a person.
    wizard.confirm_cancel = [](QWidget*) { return true; };
    wizard.branch_table()->item(0, 0)->setText(QString());
    wizard.create();
    // A refused create() leaves the workspace shown, and it is the later cancel() that lets
    // new_project() return false.
    EXPECT_FALSE(wizard.isHidden());
    EXPECT_EQ(wizard.banner(2)->text(), QStringLiteral("• A nevek kötelezők és típuson belül egyediek."));
    wizard.cancel();
  });
  EXPECT_FALSE(window.new_project());
  EXPECT_FALSE(window.has_active_project());
  EXPECT_FALSE(service_->recovery_store()->exists());
}

}  // namespace
}  // namespace zorvek::testing
