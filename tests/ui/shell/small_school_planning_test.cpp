// A new small school goes from its teaching-assignment import to planning without the readiness
// gate: its lessons have no rooms yet, which is a warning, and nothing in it is tight.
#include "editing_session/editing_session.h"
#include "tests/ui/shell/teaching_assignment_import_driver.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui/shell/wizard_driver.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui/import/import_wizard_result_step.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/shell/import_dialogs.h"
#include "ui/shell/workspace_pages.h"
#include "ui_system/components/buttons.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace zorvek::testing {
namespace {

using SmallSchoolPlanningTest = WindowFixture;

// The import runs inside new_project(), so the helpers that operate its dialogs are set up before
// that call. The test then checks what the import produced, starts planning and records which
// modal dialogs appear.
TEST_F(SmallSchoolPlanningTest, ANewTwoClassSchoolWithoutRoomsGoesToPlanningWithoutTheGate) {
  MainWindow& window = make_window(true);
  answers_.imports = standard_import_dialogs();
  // Stands in for the guide dialog and answers yes at once, so the flow goes on to ask for the
  // workbook.
  answers_.imports.teaching_assignments_guide = [](QWidget*) { return true; };
  answers_.files = {write_two_class_assignment_workbook(path(QStringLiteral("tantargyfelosztas.xlsx")))};
  window.show();
  drive_new_project_wizard(window, QStringLiteral("Példa Általános Iskola"), {}, QStringLiteral("ttf"));
  // This only starts a polling timer and returns. The lambda runs later, from inside the import's
  // event loop, once the result page is visible.
  drive_import_to_result_page(window, [&window] {
    auto* wizard = qobject_cast<ImportWizardDialog*>(window.background_work().embedded_wizard());
    QTest::mouseClick(wizard->result_step->teaching_assignment_page->close_result, Qt::LeftButton);
  });
  ASSERT_TRUE(window.project_workflow().new_project());
  const ProjectAggregate& project = window.session().commands().project();
  // The two classes are 9.A and 9.B from the workbook.
  ASSERT_EQ(project.classes.size(), 2U);
  // Without this check the loop below would pass on a project with no lessons at all.
  ASSERT_FALSE(project.lesson_cards.empty());
  for (const auto& [id, card] : project.lesson_cards) ASSERT_TRUE(card.all_room_ids().isEmpty()) << "no rooms yet";

  window.host().show_automatic_planning(QStringLiteral("placement"));
  auto* page = qobject_cast<AutomaticPlanningWorkspace*>(window.workspace_pages().automatic_planning_workspace());
  ASSERT_NE(page, nullptr);
  // A run that got past the gate would start this test program as its planning child.
  page->run_controller().set_planning_process_target({.program = path(QStringLiteral("nincs-ilyen-program"))});
  bool start_dialog_seen = false;
  bool gate_seen = false;
  QTimer answer;
  answer.setInterval(5);
  // Runs every 5 ms while the click on the run button is being handled. The start dialog is
  // accepted. Any other modal widget is closed so that the test cannot hang on it, and gate_seen
  // stays true once a PlanningTestDialog has been met, whatever opens afterwards.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* start = qobject_cast<PlanningModeDialog*>(modal)) {
      start_dialog_seen = true;
      start->start_button->click();
      return;
    }
    gate_seen = gate_seen || qobject_cast<PlanningTestDialog*>(modal) != nullptr;
    modal->close();
  });
  answer.start();
  ASSERT_EQ(page->action_bar->run_button->text(), QStringLiteral("Terv készítése"));
  // The timer must already be running here, because dialogs opened by this click would hold up the
  // line after it.
  QTest::mouseClick(page->action_bar->run_button, Qt::LeftButton);
  answer.stop();

  EXPECT_TRUE(start_dialog_seen);
  EXPECT_FALSE(gate_seen) << "lessons without a room are no tight condition";
  EXPECT_NE(page->header().status_label->text(),
            QStringLiteral("A tervezés a szűk feltételek áttekintése után megszakítva"));
  // Waits up to 30 seconds for the page to be idle and its workers gone, so that the window is not
  // torn down under a run still in progress.
  ASSERT_TRUE(QTest::qWaitFor([page] { return !page->is_busy() && !page->has_active_workers(); }, 30'000));
}

}  // namespace
}  // namespace zorvek::testing
