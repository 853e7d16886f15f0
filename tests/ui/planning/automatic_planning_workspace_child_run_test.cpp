#include "ui/planning/automatic_planning_workspace.h"

#include "editing_session/editing_session.h"
#include "tests/editing_session/planning_process/child_processes.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui/planning/planning_run_fixtures.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_timetable_preview_dialog.h"
#include "ui/planning/planning_variants_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::living_children;
using testing::ModalAnswers;
using testing::OpenProject;
using testing::scope_to_class;
using testing::wait_until;

PlanningProcessTarget test_child(const QStringList& behaviour) {
  return {.program = QStringLiteral(ZORVEK_TEST_PLANNING_CHILD), .arguments = behaviour};
}

TEST(PlanningChildRun, APreparationThatEndsWhileAForgottenChildStopsStartsTheRunOnceItHasGone) {
  testing::install_application_theme();
  QTemporaryDir folder;
  OpenProject open(testing::school_with_class_cards(40, 0));
  AutomaticPlanningWorkspace page(*open.session);
  scope_to_class(page);
  // A child that sits out its cancellation until the runtime kills it.
  page.run_controller().set_planning_process_target(test_child({QStringLiteral("ignore_cancel"),
                                                               folder.filePath("term")}));
  page.start_run();
  ASSERT_TRUE(page.run_controller().process_runtime().has_active_workers());
  page.cancel_and_forget();
  ASSERT_TRUE(page.run_controller().process_runtime().has_active_workers()) << "the forgotten child is still held";

  page.settings_panel().budget_combo->setCurrentIndex(2);
  page.run_controller().start_with_domain_preparation(page.run_inputs());
  ASSERT_TRUE(page.is_busy());
  page.run_controller().domain_preparation_failed(page.run_controller().generation(), QString());
  EXPECT_TRUE(page.run_controller().start_is_waiting_for_child());
  EXPECT_TRUE(page.is_busy());
  EXPECT_TRUE(page.action_bar->cancel_button->isVisible() || !page.isVisible());
  EXPECT_EQ(page.run_controller().progress().stage(), "Az előző tervezőfolyamat leállására vár…");

  ASSERT_TRUE(wait_until([&] { return page.run_controller().process_runtime().active_generation() == page.run_controller().generation(); }, 5000))
      << "the run starts once the forgotten child has gone";
  EXPECT_FALSE(page.run_controller().start_is_waiting_for_child());
  EXPECT_TRUE(page.is_busy());

  page.cancel_run();
  ASSERT_TRUE(wait_until([&] { return !page.has_active_workers() && living_children().empty(); }, 5000));
  EXPECT_EQ(page.header().status_label->text(), "Megszakítva");
}

TEST(PlanningChildRun, APageDestroyedWhileItsChildAndAPreparationRunLeavesNothingBehind) {
  testing::install_application_theme();
  QTemporaryDir folder;
  OpenProject open(testing::school_with_class_cards(40, 0));
  auto page = std::make_unique<AutomaticPlanningWorkspace>(*open.session);
  scope_to_class(*page);
  page->run_controller().set_planning_process_target(test_child({QStringLiteral("ignore_cancel"),
                                                                folder.filePath("term")}));
  page->start_run();
  ASSERT_TRUE(page->run_controller().process_runtime().has_active_workers());
  page->cancel_and_forget();
  // A deep request prepares its domains on the pool while the forgotten child is still held.
  page->settings_panel().budget_combo->setCurrentIndex(2);
  page->run_controller().start_with_domain_preparation(page->run_inputs());
  ASSERT_TRUE(page->is_busy());
  ASSERT_EQ(page->run_controller().progress().stage(), "A lehetséges időpontok előkészítése a tervezőnek…");

  page.reset();
  EXPECT_TRUE(living_children().empty()) << "the page's end takes its planning child with it";
  // Whatever the pool task reported on its way out is dropped with the page.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
}

// A deep run takes the domains that the page prepared for it to the planning child, which
// reads them after the project and runs the service: the run ends with the service's verdict
// (the class's forty lessons do not fit its thirty slots), not as a failed run.
TEST(PlanningChildRun, ADeepRunTakesItsPreparedDomainsToTheChild) {
  testing::install_application_theme();
  ProjectAggregate project = testing::school_with_class_cards(40, 0);
  // The child reads the project from its image, which holds only a valid project.
  project.classes.mutable_at(QStringLiteral("kx")).code = QStringLiteral("9X");
  OpenProject open(project);
  AutomaticPlanningWorkspace page(*open.session);
  scope_to_class(page);
  page.run_controller().set_planning_process_target(test_child({QStringLiteral("real")}));
  page.settings_panel().budget_combo->setCurrentIndex(2);  // thorough: its domains are prepared ahead
  page.run_controller().start_with_domain_preparation(page.run_inputs());
  ASSERT_EQ(page.run_controller().progress().stage(), "A lehetséges időpontok előkészítése a tervezőnek…");
  ASSERT_TRUE(wait_until([&] { return !page.is_busy() && !page.has_active_workers(); }, 120000));
  ASSERT_TRUE(page.run_controller().prepared_global_domains().has_value()) << "the run was given prepared domains";
  ASSERT_TRUE(page.results_view().stored.feasibility_result.has_value())
      << page.header().status_label->toolTip().toStdString();
  EXPECT_EQ(page.results_view().stored.feasibility_result->status, FeasibilityStatus::InvalidConfiguration)
      << page.results_view().stored.feasibility_result->message_hu.toStdString();
  EXPECT_NE(page.header().status_label->text(), "Hiba");
  // The runtime reaps a child that has not yet exited on a later tick of its own.
  EXPECT_TRUE(wait_until([] { return living_children().empty(); }, 10000));
}

TEST(PlanningChildRun, AChildThatCannotStartEndsTheRunAsFailed) {
  testing::install_application_theme();
  OpenProject open(testing::school_with_class_cards(3, 0));
  AutomaticPlanningWorkspace page(*open.session);
  page.run_controller().set_planning_process_target({.program = QStringLiteral("/nonexistent/zorvek-planning-child")});
  page.results_view().center_panel->search->setText(QStringLiteral("a keresés az előző eredményből"));
  page.start_run();
  EXPECT_TRUE(page.results_view().center_panel->search->text().isEmpty()) << "a new run shows all its rows";
  ASSERT_TRUE(wait_until([&] { return !page.is_busy() && !page.has_active_workers(); }, 5000));
  EXPECT_EQ(page.header().status_label->text(), "Hiba");
  EXPECT_EQ(page.results_view().right_panel->right_status->text(), "A tervezés nem fejezhető be");
  // The runtime reaps a child that has not yet exited on a later tick of its own.
  EXPECT_TRUE(wait_until([] { return living_children().empty(); }, 10000));
}

TEST(PlanningChildRun, AChildThatAbortsIsAFailedRunThatDoesNotBlameTheProject) {
  testing::install_application_theme();
  OpenProject open(testing::school_with_class_cards(3, 0));
  AutomaticPlanningWorkspace page(*open.session);
  page.run_controller().set_planning_process_target(test_child({QStringLiteral("abort")}));
  page.start_run();
  ASSERT_TRUE(wait_until([&] { return !page.is_busy() && !page.has_active_workers(); }, 5000));
  EXPECT_EQ(page.header().status_label->text(), "Hiba");
  EXPECT_EQ(page.results_view().right_panel->right_status->text(), "A tervezés nem fejezhető be");
  EXPECT_TRUE(page.results_view().right_panel->right_summary->text().contains("nem a projekt hibája"))
      << page.results_view().right_panel->right_summary->text().toStdString();
  EXPECT_FALSE(page.results_view().right_panel->right_summary->text().contains("projektbeállítás"));
  // The runtime reaps a child that has not yet exited on a later tick of its own.
  EXPECT_TRUE(wait_until([] { return living_children().empty(); }, 10000));
}

// Answers the start dialog with the quick depth and lets every readiness level continue.
void answer_start_quickly(ModalAnswers& answers) {
  answers.on<PlanningModeDialog>([](PlanningModeDialog& dialog) {
    dialog.depth_selector->setCurrentIndex(0);
    dialog.accept();
  });
  answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
}

TEST(PlanningChildRun, EndToEndOnTheSecondDemonstrationSchool) {
  testing::install_application_theme();
  testing::BuiltDemoSchool school(QStringLiteral("zorvek_demo_2_altalanos_es_gimnazium.zorvek"));
  ASSERT_TRUE(school.session) << "the build writes demo-projects beside the program";
  EditingSession& session = *school.session;
  auto page = std::make_unique<AutomaticPlanningWorkspace>(session);
  page->run_controller().set_planning_process_target(test_child({QStringLiteral("real")}));
  page->resize(1500, 860);
  page->apply_width_mode(1500, true);
  page->show();
  ASSERT_EQ(page->mode(), PlanningMode::Placement);
  ASSERT_GT(page->settings_panel().snapshot()->scope.unplaced_card_ids.size(), 0);

  ModalAnswers answers;
  answer_start_quickly(answers);
  page->action_bar->run_button->click();
  EXPECT_EQ(answers.seen<PlanningModeDialog>(), 1);
  ASSERT_TRUE(page->is_busy());
  ASSERT_TRUE(page->run_controller().process_runtime().has_active_workers()) << "the run went to the planning child";
  EXPECT_EQ(living_children().size(), 1U);
  testing::save_screenshot(*page, QStringLiteral("automatic_planning_workspace_running"));

  ASSERT_TRUE(wait_until([&] { return !page->is_busy(); }, 120000));
  ASSERT_TRUE(page->results_view().stored.feasibility_result.has_value()) << page->header().status_label->text().toStdString();
  ASSERT_TRUE(page->results_view().stored.placement_plan.has_value());
  EXPECT_EQ(page->header().status_label->text(),
            feasibility_status_label(page->results_view().stored.feasibility_result->status));
  EXPECT_GT(page->results_view().center_panel->table_stack->table->rowCount(), 0);
  EXPECT_EQ(page->results_view().planning_variants().size(), 1U);
  EXPECT_EQ(page->results_view().variants_button->text(), "Tervváltozatok (1)");
  testing::save_screenshot(*page, QStringLiteral("automatic_planning_workspace_placement_result"));

  answers.on<PlanningVariantsDialog>([](PlanningVariantsDialog& dialog) { dialog.reject(); });
  page->results_view().variants_button->click();
  EXPECT_EQ(answers.seen<PlanningVariantsDialog>(), 1);

  page->results_view().preview_button->click();
  ASSERT_NE(page->results_view().preview_dialog(), nullptr);
  ASSERT_TRUE(page->results_view().apply_button->isEnabled()) << page->header().status_label->text().toStdString();
  const QString before = page->results_view().current_fingerprint();
  QSignalSpy applied(page.get(), &AutomaticPlanningWorkspace::applied);
  page->results_view().apply_button->click();
  ASSERT_EQ(applied.count(), 1) << page->header().status_label->text().toStdString();
  EXPECT_GT(applied.front().at(0).toInt(), 0);
  EXPECT_NE(page->results_view().current_fingerprint(), before);
  session.commands().undo_stack().undo();
  EXPECT_EQ(page->results_view().current_fingerprint(), before) << "one undo step takes the whole plan back";

  page->action_bar->run_button->click();
  ASSERT_TRUE(page->run_controller().process_runtime().has_active_workers());
  page->action_bar->cancel_button->click();
  ASSERT_TRUE(wait_until([&] { return !page->is_busy(); }, 10000));
  EXPECT_EQ(page->header().status_label->text(), "Megszakítva");
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
  QElapsedTimer gone;
  gone.start();
  EXPECT_TRUE(wait_until([] { return living_children().empty(); }, 300))
      << "a child was left after " << gone.elapsed() << " ms";
  EXPECT_TRUE(page->results_view().planning_variants().empty()) << "the applied plan was a project edit";
  EXPECT_FALSE(page->results_view().variants_button->isEnabled());

  EXPECT_TRUE(page->shutdown_workers());
  page.reset();
  EXPECT_TRUE(living_children().empty());
}

// A 5 ms timer keeps ticking while the planning child plans the largest demonstration school:
// the window handles its events during the whole run and never stalls for seconds. (How short
// its gaps are is a speed goal of the benchmarks; on a loaded machine any test would see long
// ones.)
TEST(PlanningChildRun, TheWindowStaysResponsiveWhileTheChildPlansTheLargestSchool) {
  testing::install_application_theme();
  testing::BuiltDemoSchool school(QStringLiteral("zorvek_demo_3_tobbtelephelyes_szakertoi.zorvek"));
  ASSERT_TRUE(school.session) << "the build writes demo-projects beside the program";
  AutomaticPlanningWorkspace page(*school.session);
  page.run_controller().set_planning_process_target(test_child({QStringLiteral("real")}));
  page.resize(1500, 860);
  page.show();
  page.settings_panel().scope_combo->setCurrentIndex(
      page.settings_panel().scope_combo->findData(QStringLiteral("project")));
  const auto unplaced = page.settings_panel().snapshot()->scope.unplaced_card_ids.size();
  // Its unplaced cards are placed; a school without any is planned again as a whole.
  if (unplaced == 0) page.set_mode(QStringLiteral("full_regeneration"));
  page.settings_panel().budget_combo->setCurrentIndex(0);

  QElapsedTimer clock;
  clock.start();
  page.start_run();
  const qint64 start_ms = clock.elapsed();
  ASSERT_TRUE(page.run_controller().process_runtime().has_active_workers());

  qint64 last = clock.elapsed();
  qint64 run_gap = 0;
  qint64 end_gap = 0;
  int ticks_while_busy = 0;
  QTimer ticks;
  ticks.setInterval(5);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    // The gap in which the result arrived holds the page's own handling of it.
    (page.is_busy() ? run_gap : end_gap) = std::max(page.is_busy() ? run_gap : end_gap, now - last);
    last = now;
    if (page.is_busy()) ++ticks_while_busy;
    if (!page.is_busy()) ticks.stop();
  });
  ticks.start();
  ASSERT_TRUE(wait_until([&] { return !ticks.isActive(); }, 240000));
  std::printf("%s, %lld unplaced cards: start %lld ms, largest gap while planning %lld ms, result handling gap "
              "%lld ms, run %lld ms, %s\n",
              qPrintable(planning_mode_key(page.mode())), static_cast<long long>(unplaced), static_cast<long long>(start_ms),
              static_cast<long long>(run_gap), static_cast<long long>(end_gap),
              static_cast<long long>(clock.elapsed()), page.header().status_label->text().toUtf8().constData());
  EXPECT_NE(page.header().status_label->text(), "Hiba");
  // A run of several seconds with the window answering all along: many ticks, no stall.
  EXPECT_GT(ticks_while_busy, 20);
  EXPECT_LT(run_gap, 2000);
}

}  // namespace
}  // namespace zorvek
