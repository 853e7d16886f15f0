// A close request ends the program whatever the teaching-assignment import left on screen: its
// result page, or another page that the person reached by a tab while the wizard still ran.
// The window asks about the unsaved project and closes, by the window manager's close and by
// Ctrl+Q alike.
#include "tests/ui/shell/teaching_assignment_import_driver.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui/shell/wizard_driver.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui/import/import_wizard_result_step.h"
#include "ui/shell/background_work.h"
#include "ui/shell/import_dialogs.h"
#include "ui/shell/import_flows.h"
#include "ui_system/components/app_header.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <ostream>

namespace zorvek::testing {
namespace {

using ClosingAfterImportTest = WindowFixture;

// How the person asks the program to end.
enum class CloseBy { WindowManager, QuitKey };

void request_close(MainWindow& window, CloseBy how) {
  if (how == CloseBy::QuitKey) {
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    return;
  }
  // What the window manager's close button and Alt+F4 deliver: a close event to the window.
  QCloseEvent event;
  QCoreApplication::sendEvent(window.windowHandle(), &event);
}

struct CloseCase {
  const char* name;
  bool leave_by_timetable_tab;
  CloseBy how;
};

void PrintTo(const CloseCase& close_case, std::ostream* out) { *out << close_case.name; }

class ClosingAfterImport : public ClosingAfterImportTest, public ::testing::WithParamInterface<CloseCase> {};

// The default path of a new user: the wizard's defaults, the teaching-assignment workbook as the
// data path, the import along its defaults; then the close request.
TEST_P(ClosingAfterImport, TheNewProjectsImportLeavesAWindowThatAsksAndCloses) {
  const CloseCase& c = GetParam();
  MainWindow& window = make_window(true);
  answers_.imports = standard_import_dialogs();
  answers_.imports.teaching_assignments_guide = [](QWidget*) { return true; };
  answers_.files = {write_two_class_assignment_workbook(path(QStringLiteral("tantargyfelosztas.xlsx")))};
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  bool result_page_seen = false;
  bool closed = false;
  drive_new_project_wizard(window, QStringLiteral("Példa Általános Iskola"), {}, QStringLiteral("ttf"));
  drive_import_to_result_page(window, [&] {
    auto* wizard = qobject_cast<ImportWizardDialog*>(window.background_work().embedded_wizard());
    result_page_seen = wizard->result_step->teaching_assignment_page->title->text() ==
                       QStringLiteral("Az import sikeresen befejeződött!");
    if (c.leave_by_timetable_tab) {
      QTest::mouseClick(window.header()->button(QStringLiteral("Órarend")), Qt::LeftButton);
    }
    request_close(window, c.how);
    closed = !window.isVisible();
    // A request that did nothing leaves the wizard running: it ends here, so that the test
    // fails instead of waiting for ever.
    if (!closed) wizard->accept();
  });
  window.project_workflow().new_project();

  EXPECT_TRUE(result_page_seen);
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 1) << "the imported project is asked about";
  EXPECT_TRUE(closed) << "the window closed";
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.background_work().embedded_wizard(), nullptr);
  if (c.leave_by_timetable_tab) {
    EXPECT_EQ(window.pages()->currentWidget(), window.page_navigator().page(PageNavigator::EditorIndex));
    EXPECT_FALSE(window.statusBar()->isHidden()) << "the status bar with the save state is back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    CloseRequests, ClosingAfterImport,
    ::testing::Values(CloseCase{"OnTheResultPageByTheWindowManager", false, CloseBy::WindowManager},
                      CloseCase{"OnTheResultPageByCtrlQ", false, CloseBy::QuitKey},
                      CloseCase{"AfterTheTimetableTabByTheWindowManager", true, CloseBy::WindowManager},
                      CloseCase{"AfterTheTimetableTabByCtrlQ", true, CloseBy::QuitKey}),
    [](const ::testing::TestParamInfo<CloseCase>& shown) { return std::string(shown.param.name); });

// From the import center of an open project, before anything is imported: the wizard ends
// without a question (nothing decided yet) and a cancelled unsaved-changes question keeps the
// window, with its pages and status bar as they were before the import.
TEST_F(ClosingAfterImportTest, ACancelledQuestionOnTheImportCentersWizardKeepsTheWindowInOrder) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  answers_.imports = standard_import_dialogs();
  const QString workbook = write_two_class_assignment_workbook(path(QStringLiteral("ttf.xlsx")));
  window.show();
  ASSERT_TRUE(window.page_navigator().show_import_center());
  QWidget* import_center = window.pages()->currentWidget();
  service_->mark_domain_changed();
  answers_.unsaved = {UnsavedChangesDecision::Cancel};
  bool closed = true;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &window, [&] {
    auto* wizard = qobject_cast<ImportWizardDialog*>(window.background_work().embedded_wizard());
    if (wizard == nullptr || !wizard->isVisible()) return;
    poll.stop();
    closed = window.close();
    // A close request that did nothing leaves the wizard running: it ends here, so that the
    // test fails instead of waiting for ever.
    if (window.background_work().embedded_wizard() != nullptr) wizard->reject();
  });
  poll.start();
  EXPECT_FALSE(window.import_flows().open_teaching_assignments_import(workbook));
  EXPECT_FALSE(closed);
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 1);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.pages()->currentWidget(), import_center);
  EXPECT_TRUE(window.statusBar()->isVisible());
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  EXPECT_TRUE(window.close()) << "the next request closes";
}

}  // namespace
}  // namespace zorvek::testing
