// What the window does with requests that would pull the ground from under a running import:
// its own destruction during an import step, and replacing the project while the
// teaching-assignment wizard runs embedded (closing the window ends the wizard instead).
#include "application/project/project_service.h"
#include "importing/import_errors.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/ui/shell/scripted_wizard_run.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/background_work.h"
#include "ui/shell/import_flows.h"

#include <QDialog>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

namespace zorvek::testing {
namespace {

using ImportFlowGuardsTest = WindowFixture;

const QString STILL_RUNNING = QStringLiteral("Egy import vagy kimenet még fut. Várd meg a végét, vagy szakítsd meg.");

// run_import_step keeps this thread's event loop turning while the task works on another thread,
// so the zero timer fires inside that call and destroys the window under it. The flags then prove
// the order: the task is still waiting, the window goes, the thread has ended, and the call leaves
// with ImportCancelledError.
TEST_F(ImportFlowGuardsTest, DestroyingTheWindowDuringAnImportStepStopsTheTaskAndEndsItsThread) {
  MainWindow& window = make_window(false);
  std::atomic<bool> task_started{false};
  std::atomic<bool> task_returned{false};
  std::atomic<bool> release{false};
  std::atomic<QThread*> task_thread{nullptr};
  // Starts at the failing value, so a timer callback that never ran cannot pass for a task that
  // was still waiting.
  bool returned_before_window_gone = true;
  bool thread_finished_when_window_gone = false;
  QObject context;
  // The context is a local object rather than the window, because the callback destroys the window
  // and still has flags to write afterwards.
  QTimer::singleShot(0, &context, [&] {
    while (!task_started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read before the reset, since the window's end cancels the task and the flag would then no
    // longer show that it had been waiting.
    returned_before_window_gone = task_returned;
    window_.reset();
    // Taken before release is set, so the cancellation that comes with the window's destruction is
    // the one thing that can have ended the wait loop.
    thread_finished_when_window_gone = task_returned && task_thread.load()->isFinished();
    // Without the join the task still runs: let it go, so that a failing test ends.
    release = true;
  });
  bool cancelled = false;
  try {
    window.background_work().run_import_step(QStringLiteral("hosszú"), [&](const CancellationTest& is_cancelled) {
      task_thread = QThread::currentThread();
      task_started = true;
      while (!release && !is_cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      task_returned = true;
      // Leaving the loop through cancellation ends in this throw. A task let go by release alone
      // would return 1, and the missing exception would fail the test.
      if (is_cancelled()) throw ImportCancelledError();
      return std::any(1);
    });
  } catch (const ImportCancelledError&) {
    cancelled = true;
  }
  EXPECT_FALSE(returned_before_window_gone) << "the task was still blocked when the window went";
  EXPECT_TRUE(thread_finished_when_window_gone) << "the window went only after the task's thread had ended";
  EXPECT_TRUE(cancelled) << "a step whose window went ends as cancelled";
  EXPECT_EQ(window_, nullptr);
}

// The attempts run from inside the wizard's own run, while the import call further down has not
// yet returned. That is the moment at which a replaced project would leave the wizard working on
// something else.
TEST_F(ImportFlowGuardsTest, WhileTheEmbeddedWizardRunsOpeningAndCreatingAreRefused) {
  MainWindow& window = make_window(false);
  const QString project = project_file(QStringLiteral("iskola.zorvek"));
  ASSERT_TRUE(window.project_workflow().open_project(project));
  const QString other = project_file(QStringLiteral("masik.zorvek"));
  const QString workbook = path(QStringLiteral("ttf.xlsx"));
  test::write_assignment_workbook(
      workbook, {test::class_column_matrix({{QStringLiteral("9.b"), QString()}},
                                           {{QStringLiteral("Tanár 1"), QStringLiteral("Tantárgy 1"), {QStringLiteral("2")}}})});
  struct Attempt {
    const char* name;
    std::function<bool()> run;
  };
  const std::vector<Attempt> attempts{
      {"opening a project", [&] { return window.project_workflow().open_project(other); }},
      {"creating a project", [&] { return window.project_workflow().new_project(); }},
  };
  bool wizard_ran = false;
  answers_.imports.import_wizard = [&](QWidget*, ImportWizardRequest request, ImportWizardRequests) {
    EXPECT_TRUE(request.embedded);
    // The scripted run calls the lambda while it counts as the open wizard and then ends as
    // Rejected, which is why the import returns false.
    return std::make_unique<ScriptedWizardRun>(ScriptedWizardRun::Ending::Rejected, [&](QWidget*) {
      wizard_ran = true;
      QWidget* wizard = window.background_work().embedded_wizard();
      ASSERT_NE(wizard, nullptr);
      for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        // Both attempts expect the same text, so a message left by the first would hide that the
        // second gave none.
        window.statusBar()->clearMessage();
        EXPECT_FALSE(attempt.run());
        EXPECT_EQ(status(), STILL_RUNNING);
        EXPECT_TRUE(window.isVisible()) << "the window stays open";
        EXPECT_EQ(window.pages()->currentWidget(), wizard) << "the wizard stays in front";
        EXPECT_EQ(service_->file_path(), project) << "the wizard's project stays open";
      }
    });
  };
  // The visibility check inside the wizard needs a window that was shown before the import began.
  window.show();
  EXPECT_FALSE(window.import_flows().open_teaching_assignments_import(workbook));
  EXPECT_TRUE(wizard_ran);
  EXPECT_EQ(window.background_work().embedded_wizard(), nullptr);
  // Once the wizard has ended, the same requests go through again.
  EXPECT_TRUE(window.project_workflow().open_project(other));
}

}  // namespace
}  // namespace zorvek::testing
