// The planner's road through the main window on the first demonstration school: the whole
// timetable emptied with "Órarend kiürítése", then "Terv készítése" for "Teljes projekt" with
// "Csak jelenleg elhelyezetlen órák" unticked and the depth the dialog offers, the readiness
// gate passed, the run in the shipped program's planning child, the proposal previewed and
// applied, and every card that had a place has one again. Every step is a click or key press
// on the window's own buttons and dialogs.
#include "application/project/demo_catalog.h"
#include "editing_session/editing_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/editing_session/planning_process/child_processes.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_run_controller.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_timetable_preview_dialog.h"
#include "ui/shell/page_navigator.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/segmented_control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zorvek {
namespace {

using testing::built_demo_folder;

// Waits with the event loop running until the condition holds or the time is up.
bool wait_with_events(const std::function<bool()>& condition, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeout_ms) return false;
    QTest::qWait(20);
  }
  return true;
}

// Runs `step` once the modal dialog of the given type is up, with the event loop running.
template <typename Dialog>
void when_modal_opens(const std::function<void(Dialog&)>& step) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    step(*dialog);
  });
  timer->start();
}

void click_shown(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
  ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

// One of the row's actions: its own button where the row has room for it, else its entry in
// the row's overflow menu, clicked once the menu is up.
void choose_row_action(ViewControls& row, QAbstractButton* action) {
  if (action->isVisible()) {
    click_shown(action);
    return;
  }
  ASSERT_TRUE(row.row_actions().overflow_button()->isVisible()) << action->accessibleName().toStdString();
  QMenu* menu = row.row_actions().overflow_menu();
  const QString name = action->accessibleName();
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, menu, name] {
    if (QApplication::activePopupWidget() != menu || !menu->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    for (QAction* entry : menu->actions()) {
      if (entry->text() == name) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        return;
      }
    }
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  timer->start();
  QTest::mouseClick(row.row_actions().overflow_button(), Qt::LeftButton);
}

class DemoSchoolPlanning : public testing::EditorWindowTest {
 protected:
  // The window's editor boxes run as the program runs them, each answered by a click on the
  // button with the next scripted text.
  MainWindow& open_planning_window(const ProjectAggregate& project) {
    EditorDecisionProvider clicked_boxes{
        .ask =
            [this](ZorvekMessageBox& box) -> QAbstractButton* {
              asked.append(box.windowTitle());
              const QString answer = box_answers.isEmpty() ? QString() : box_answers.takeFirst();
              QTimer::singleShot(50, &box, [&box, answer] {
                for (QAbstractButton* button : box.buttons()) {
                  if (button->text() == answer) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                  }
                }
                QTest::keyClick(&box, Qt::Key_Escape);
              });
              box.exec();
              return box.clickedButton();
            },
        .open = [](ZorvekMessageBox& box) { box.show(); },
    };
    return open_window_answering(project, std::move(clicked_boxes), true, false, {1600, 960});
  }

  QStringList box_answers;
  QStringList asked;
};

TEST_F(DemoSchoolPlanning, AClearedTimetablePlannedWithTheDialogAsItOpensGetsEveryCardBack) {
  const QString folder = built_demo_folder();
  ASSERT_FALSE(folder.isEmpty()) << "the build writes demo-projects beside the program";
  const QString program = QFileInfo(QStringLiteral(ZORVEK_PROGRAM)).canonicalFilePath();
  ASSERT_FALSE(program.isEmpty()) << "the desktop program is built before this test";
  const DemoDescriptor& demo = DEMO_CATALOG.at(0);
  const ProjectAggregate project = SQLiteProjectRepository().load(QDir(folder).absoluteFilePath(demo.filename));
  MainWindow& shown = open_planning_window(project);
  QStringList placed_before;
  for (const auto& [id, placement] : session().commands().project().placements) placed_before.append(id);
  ASSERT_GT(placed_before.size(), 400) << "the demonstration school comes planned";

  // The whole timetable, then "Órarend kiürítése" and its box's clear button.
  ViewControls& row = *shown.view_controls();
  click_shown(row.scope_selector()->button(QStringLiteral("all")));
  box_answers = {QStringLiteral("%1 óra visszahelyezése").arg(placed_before.size())};
  choose_row_action(row, row.row_actions().clear_button());
  ASSERT_EQ(asked, QStringList{QStringLiteral("Órarend kiürítése")});
  ASSERT_TRUE(session().commands().project().placements.empty()) << status().toStdString();

  // "Automatikus terv" leads to the planning page, whose tiles count what waits before a run.
  choose_row_action(row, shown.editor_page()->panel()->batch_plan_button);
  auto* page =
      qobject_cast<AutomaticPlanningWorkspace*>(shown.page_navigator().page(MainWindow::AutomaticPlanningIndex));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(shown.pages()->currentWidget(), page);
  // The run goes to the shipped program as its planning child, as a planner's run does.
  page->run_controller().set_planning_process_target({.program = program});
  PlanningResultsView& results = page->results_view();
  const int waiting = static_cast<int>(page->settings_panel().snapshot()->scope.unplaced_card_ids.size());
  EXPECT_GE(waiting, placed_before.size());
  EXPECT_EQ(results.center_panel->metric_primary->value->text(), QString::number(waiting)) << "no zero before a run";

  // "Terv készítése" with the dialog's defaults, and the readiness gate passed as it opens.
  bool dialog_checked = false;
  when_modal_opens<PlanningModeDialog>([&dialog_checked](PlanningModeDialog& dialog) {
    // The dialog opens on the page's own choices (the current view, only the unplaced cards);
    // the planner picks "Teljes projekt" with the arrow keys, unticks "Csak jelenleg
    // elhelyezetlen órák" and keeps the depth it offers.
    EXPECT_TRUE(dialog.depth_selector->currentText().startsWith("Normál"))
        << dialog.depth_selector->currentText().toStdString();
    dialog.scope_selector->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < dialog.scope_selector->count() && dialog.selected_scope_key() != "project"; ++step) {
      QTest::keyClick(dialog.scope_selector, Qt::Key_Down);
    }
    EXPECT_EQ(dialog.scope_selector->currentText(), "Teljes projekt");
    if (dialog.unplaced_only->isChecked()) QTest::mouseClick(dialog.unplaced_only, Qt::LeftButton);
    EXPECT_FALSE(dialog.unplaced_only->isChecked());
    dialog_checked = true;
    QTest::mouseClick(dialog.start_button, Qt::LeftButton);
  });
  int gates = 0;
  when_modal_opens<PlanningTestDialog>([&gates](PlanningTestDialog& dialog) {
    ++gates;
    if (dialog.override_checkbox != nullptr) QTest::mouseClick(dialog.override_checkbox, Qt::LeftButton);
    QTest::mouseClick(dialog.continue_button, Qt::LeftButton);
  });
  ASSERT_EQ(page->action_bar->run_button->text(), "Terv készítése");
  click_shown(page->action_bar->run_button);
  ASSERT_TRUE(dialog_checked);
  EXPECT_LE(gates, 1);
  // While the whole project is planned anew the tiles count the cards that wait, not zero.
  EXPECT_EQ(results.center_panel->metric_secondary->title->text(), "Elhelyezetlen órák");
  EXPECT_EQ(results.center_panel->metric_secondary->value->text(), QString::number(waiting));
  ASSERT_TRUE(wait_with_events([&] { return !page->is_busy() && !page->has_active_workers(); }, 240000))
      << page->header().status_label->text().toStdString();
  EXPECT_TRUE(wait_with_events([] { return testing::living_children().empty(); }, 10000));
  ASSERT_EQ(page->mode(), PlanningMode::Regeneration) << "an unticked box plans the whole project over again";
  ASSERT_TRUE(results.stored.regeneration_result.has_value()) << page->header().status_label->text().toStdString();
  ASSERT_TRUE(results.stored.regeneration_result->change_set.has_value())
      << "status: " << page->header().status_label->text().toStdString()
      << "; message: " << results.stored.regeneration_result->message_hu.toStdString();

  // The proposal is looked at, then applied.
  click_shown(results.preview_button);
  QPointer<PlanningTimetablePreviewDialog> preview = results.preview_dialog();
  ASSERT_TRUE(preview);
  ASSERT_TRUE(wait_with_events([&] { return preview->isVisible(); }, 5000));
  click_shown(preview->close_button());
  ASSERT_TRUE(wait_with_events([&] { return !preview || !preview->isVisible(); }, 5000));
  click_shown(results.apply_button);
  ASSERT_TRUE(wait_with_events([&] { return shown.pages()->currentIndex() == MainWindow::EditorIndex; }, 30000))
      << page->header().status_label->text().toStdString();

  QStringList missing;
  for (const QString& id : placed_before) {
    if (!session().commands().project().placements.contains(id)) missing.append(id);
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " cards without a place, first "
                                 << missing.value(0).toStdString();
  EXPECT_TRUE(status().contains(QStringLiteral("tervváltozása alkalmazva"))) << status().toStdString();
  EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

}  // namespace
}  // namespace zorvek
