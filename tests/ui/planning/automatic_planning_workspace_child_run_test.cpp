#include "ui/planning/automatic_planning_workspace.h"

#include "tests/models/planning_process/child_processes.h"
#include "tests/ui/planning/planning_run_fixtures.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_selection_list.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::living_children;
using testing::OpenProject;
using testing::wait_until;

PlanningProcessTarget test_child(const QStringList& behaviour) {
  return {.program = QStringLiteral(ZORVEK_TEST_PLANNING_CHILD), .arguments = behaviour};
}

TEST(PlanningChildRun, APreparationThatEndsWhileAForgottenChildStopsStartsTheRunOnceItHasGone) {
  testing::install_application_theme();
  QTemporaryDir folder;
  OpenProject open(testing::school_with_class_cards(40, 0));
  AutomaticPlanningWorkspace page(*open.session);
  page.scope_combo->setCurrentIndex(page.scope_combo->findData(QStringLiteral("classes")));
  for (int row = 0; row < page.scope_entities->count(); ++row) {
    QListWidgetItem* item = page.scope_entities->item(row);
    item->setSelected(item->data(Qt::UserRole).toString() == QLatin1String("kx"));
  }
  // A child that sits out its cancellation until the runtime kills it.
  page.set_planning_process_target(test_child({QStringLiteral("ignore_cancel"), folder.filePath("term")}));
  page.start_run();
  ASSERT_TRUE(page.process_runtime().has_active_workers());
  page.cancel_and_forget();
  ASSERT_TRUE(page.process_runtime().has_active_workers()) << "the forgotten child is still held";

  page.budget_combo->setCurrentIndex(2);
  page.start_run_with_domain_preparation();
  ASSERT_TRUE(page.is_busy());
  page.domain_preparation_failed(page.generation(), QString());
  EXPECT_TRUE(page.start_is_waiting_for_child());
  EXPECT_TRUE(page.is_busy());
  EXPECT_TRUE(page.cancel_button->isVisible() || !page.isVisible());
  EXPECT_EQ(page.current_run_stage(), "Az előző tervezőfolyamat leállására vár…");

  ASSERT_TRUE(wait_until([&] { return page.process_runtime().active_generation() == page.generation(); }, 5000))
      << "the run starts once the forgotten child has gone";
  EXPECT_FALSE(page.start_is_waiting_for_child());
  EXPECT_TRUE(page.is_busy());

  page.cancel_run();
  ASSERT_TRUE(wait_until([&] { return !page.has_active_workers() && living_children().empty(); }, 5000));
  EXPECT_EQ(page.status_label->text(), "Megszakítva");
}

TEST(PlanningChildRun, AChildThatCannotStartEndsTheRunAsFailed) {
  testing::install_application_theme();
  OpenProject open(testing::school_with_class_cards(3, 0));
  AutomaticPlanningWorkspace page(*open.session);
  page.set_planning_process_target({.program = QStringLiteral("/nonexistent/zorvek-planning-child")});
  page.start_run();
  ASSERT_TRUE(wait_until([&] { return !page.is_busy() && !page.has_active_workers(); }, 5000));
  EXPECT_EQ(page.status_label->text(), "Hiba");
  EXPECT_EQ(page.right_status->text(), "A tervezés nem fejezhető be");
  EXPECT_TRUE(living_children().empty());
}

}  // namespace
}  // namespace zorvek
