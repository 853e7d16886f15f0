// The dialogs a planner opens from the window, on a 1366 × 768 and on a full HD screen, with
// the window filling the screen as the program shows it: each as it opens, its frame with the
// title bar a window manager adds inside the screen, every text whole, no buttons over each
// other and every column as wide as what it shows. The same suite runs once more on a virtual
// X display of 1366 × 768 with a real window manager (framed_under_xvfb.sh), where each
// dialog is judged by the frame it really gets.
#include "application/project/demo_catalog.h"
#include "application/project/project_service.h"
#include "ui_system/dialog_fit_geometry.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/ui/shell/kreta_weekly_workbook.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_center_page.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/import/kreta_timetable_export_guide_dialog.h"
#include "ui/import/kreta_timetable_import_dialog.h"
#include "ui/import/teaching_assignment_scope_page.h"
#include "ui/import/teaching_assignments_export_guide_dialog.h"
#include "ui_system/components/combo_fields.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_run_controller.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/shell/background_work.h"
#include "ui/shell/import_dialogs.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/window_host.h"
#include "ui_system/components/buttons.h"
#include "domain/kreta_timetable_names.h"
#include "exporting/excel/kreta_timetable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zorvek::testing {
namespace {

// Judges every modal dialog that opens while the test runs the event loop, once its layout
// and the window manager's placing have settled, then hands it to `answer` (rejects it when
// there is none), so that no test hangs.
class DialogJudge : public QObject {
 public:
  explicit DialogJudge(int screen_width) : screen_width_(screen_width) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    timer_.start();
  }

  std::function<void(QDialog&)> answer;
  QStringList judged;

 private:
  void look() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog == last_ || !dialog->isVisible()) return;
    last_ = dialog;
    // Under a window manager the frame comes some time after the dialog shows.
    wait_for_window_frame(*dialog);
    // What the dialog posted as it showed (its second fitting among them) comes first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("%1_%2").arg(QString::fromLatin1(dialog->metaObject()->className()).section(u':', -1)).arg(screen_width_);
    judged << dialog->windowTitle();
    save_picture(*dialog, name);
    expect_readable_layout(*dialog, name);
    if (answer) {
      answer(*dialog);
    } else {
      dialog->reject();
    }
  }

  int screen_width_;
  QTimer timer_;
  QPointer<QDialog> last_;
};

class WindowDialogsOnScreens : public WindowFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    install_application_theme();
    for (QScreen* candidate : QGuiApplication::screens()) {
      if (candidate->geometry().width() == GetParam()) screen_ = candidate;
    }
    if (screen_ == nullptr && QGuiApplication::platformName() != QLatin1String("offscreen")) {
      GTEST_SKIP() << "the display has no screen " << GetParam() << " px wide";
    }
    ASSERT_NE(screen_, nullptr) << "no screen of width " << GetParam();
  }

  // The window filling the screen, as the program shows it maximised there.
  MainWindow& shown_window(bool interactive_prompts = false) {
    MainWindow& window = make_window(interactive_prompts);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
      window.setGeometry(screen_->availableGeometry());
      window.show();
    } else {
      window.showMaximized();
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    wait_for_window_frame(window);
    return window;
  }

  QScreen* screen_ = nullptr;
};

// The check counts the title bar a window manager puts above a dialog: a dialog sized to the
// screen's height less its frame on this platform runs below the screen; one that leaves room
// for a title bar does not.
TEST_P(WindowDialogsOnScreens, TheCheckCountsTheTitleBarAboveADialog) {
  QWidget owner;
  owner.setGeometry(screen_->availableGeometry());
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const QRect available = screen_->availableGeometry();
  QDialog dialog(&owner);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const int platform_frame = dialog.frameGeometry().height() - dialog.height();
  ASSERT_LT(platform_frame, UNKNOWN_FRAME_OVERHEAD) << "the offscreen platform draws no title bar";
  dialog.setGeometry(available.left() + 100, available.top() + 8, 600, available.height() - 8 - platform_frame);
  QApplication::processEvents();
  ASSERT_TRUE(available.contains(dialog.frameGeometry())) << "as the platform frames it, it fits";
  const QStringList overhanging = off_screen_frame(dialog);
  ASSERT_EQ(overhanging.size(), 1);
  EXPECT_TRUE(overhanging.front().contains(QStringLiteral("alul"))) << overhanging.front().toStdString();
  dialog.setGeometry(available.left() + 100, available.top() + 8, 600, available.height() - 8 - UNKNOWN_FRAME_OVERHEAD);
  QApplication::processEvents();
  EXPECT_TRUE(off_screen_frame(dialog).isEmpty()) << off_screen_frame(dialog).join(u',').toStdString();
}

// "Új tanár" and every other editor that a data center section's "Új" button opens, on the
// largest demonstration school.
TEST_P(WindowDialogsOnScreens, TheEditorsOfTheDataCenterSections) {
  MainWindow& window = shown_window();
  ASSERT_TRUE(window.project_workflow().demos().open(DEMO_CATALOG.back().key));
  ASSERT_TRUE(window.page_navigator().show_data_center());
  DataCenterPage* data = window.page_navigator().data_center();
  ASSERT_NE(data, nullptr);
  DialogJudge judge(GetParam());
  for (const QString& section : data->section_keys()) {
    ASSERT_TRUE(data->show_section(section)) << section.toStdString();
    QApplication::processEvents();
    QAbstractButton* create = nullptr;
    for (QAbstractButton* button : data->page(section)->findChildren<QAbstractButton*>()) {
      if (button->isVisible() && button->isEnabled() && button->text().startsWith(QStringLiteral("Új "))) {
        create = button;
        break;
      }
    }
    if (create == nullptr) continue;
    const qsizetype before = judge.judged.size();
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(judge.judged.size(), before + 1) << "„" << create->text().toStdString() << "” opened no dialog";
  }
  EXPECT_GE(judge.judged.size(), 4) << judge.judged.join(u',').toStdString();
}

// The run button's start dialog and the readiness gate after it, over the sample school, which
// holds more than lessons without a room for the gate to show.
TEST_P(WindowDialogsOnScreens, ThePlanningDialogAndTheReadinessGate) {
  MainWindow& window = shown_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  window.host().show_automatic_planning(QStringLiteral("placement"));
  auto* page = window.findChild<AutomaticPlanningWorkspace*>();
  ASSERT_NE(page, nullptr);
  // A run that got past the gate would start this test program as its planning child.
  page->run_controller().set_planning_process_target({.program = path(QStringLiteral("nincs-ilyen-program"))});
  DialogJudge judge(GetParam());
  bool gate_seen = false;
  judge.answer = [&gate_seen](QDialog& dialog) {
    if (qobject_cast<PlanningModeDialog*>(&dialog) != nullptr) {
      dialog.accept();
      return;
    }
    gate_seen = gate_seen || qobject_cast<PlanningTestDialog*>(&dialog) != nullptr;
    dialog.reject();
  };
  QTest::mouseClick(page->action_bar->run_button, Qt::LeftButton);
  const bool gate_shown = QTest::qWaitFor([&gate_seen] { return gate_seen; }, 60'000);
  EXPECT_TRUE(gate_shown) << judge.judged.join(u',').toStdString();
  EXPECT_GE(judge.judged.size(), 2);
}

// The KRÉTA timetable import: the export guide, then the review of the chosen file.
TEST_P(WindowDialogsOnScreens, TheKretaTimetableGuideAndReview) {
  MainWindow& window = shown_window(true);
  answers_.imports = standard_import_dialogs();
  answers_.files = {two_lesson_kreta_weekly_workbook(path(QStringLiteral("OrarendExport.xlsx")))};
  DialogJudge judge(GetParam());
  bool review_seen = false;
  judge.answer = [&review_seen](QDialog& dialog) {
    if (auto* guide = qobject_cast<KretaTimetableExportGuideDialog*>(&dialog)) {
      guide->choose_button->click();
      return;
    }
    review_seen = review_seen || qobject_cast<KretaTimetableImportDialog*>(&dialog) != nullptr;
    dialog.reject();
  };
  EXPECT_FALSE(window.import_flows().import_kreta_timetable());
  EXPECT_TRUE(review_seen) << judge.judged.join(u',').toStdString();
}

// The teaching-assignment import as the import center leads it: its guide, then the
// embedded wizard's summary of what the import will make, the window judged as it shows it.
TEST_P(WindowDialogsOnScreens, TheTeachingAssignmentGuideAndSummary) {
  MainWindow& window = shown_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  answers_.imports = standard_import_dialogs();
  const QString workbook = path(QStringLiteral("ttf.xlsx"));
  test::write_assignment_workbook(
      workbook, {test::class_column_matrix(
                    {{QStringLiteral("9.B"), QString()}},
                    {{QStringLiteral("Kiss Anna"), QStringLiteral("Matematika"), {QStringLiteral("4")}},
                     {QStringLiteral("Dr. Kovácsné Szabó Erzsébet Katalin"),
                      QStringLiteral("Természettudományos gyakorlatok és vizsgálatok"), {QStringLiteral("2")}}})});
  answers_.files = {workbook};
  DialogJudge judge(GetParam());
  judge.answer = [](QDialog& dialog) {
    if (auto* guide = qobject_cast<TeachingAssignmentsExportGuideDialog*>(&dialog)) {
      guide->choose_button->click();
      return;
    }
    dialog.reject();
  };
  bool summary_seen = false;
  int attempts = 0;
  QTimer drive;
  drive.setInterval(20);
  QObject::connect(&drive, &QTimer::timeout, [&] {
    auto* wizard = qobject_cast<ImportWizardDialog*>(window.background_work().embedded_wizard());
    if (wizard == nullptr || !wizard->isVisible() || QApplication::activeModalWidget() != nullptr) return;
    if (wizard->current_step() < 3) {
      // The school has two branches and sites: the import goes into the first branch and the
      // site of 9.B, as a planner picks them.
      auto* scope = wizard->findChild<TeachingAssignmentScopePage*>();
      if (scope != nullptr && scope->isVisible() && !scope->can_continue() && scope->scope_branch->count() > 1 &&
          scope->scope_branch->currentIndex() != 1) {
        scope->scope_branch->setCurrentIndex(1);
      }
      if (scope != nullptr && scope->isVisible() && !scope->can_continue() &&
          scope->scope_site->findData(QStringLiteral("s2")) > 0 && scope->scope_site->currentIndex() == 0) {
        scope->scope_site->setCurrentIndex(scope->scope_site->findData(QStringLiteral("s2")));
      }
      if (++attempts > 200) {
        ADD_FAILURE() << "the wizard stays at step " << wizard->current_step() << ", scope "
                      << (scope != nullptr ? scope->scope_branch->currentText().toStdString() + " / " +
                                                 scope->scope_site->currentText().toStdString() + ": " +
                                                 scope->processing_info->text().toStdString()
                                           : std::string("none"));
        drive.stop();
        wizard->reject();
        return;
      }
      wizard->next();
      return;
    }
    drive.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    summary_seen = true;
    const QString name = QStringLiteral("teaching_assignment_summary_%1").arg(GetParam());
    save_picture(window, name);
    expect_readable_layout(window, name);
    wizard->confirmation->cancel_button->click();
  });
  drive.start();
  window.import_flows().open_teaching_assignments_import();
  drive.stop();
  EXPECT_TRUE(summary_seen) << judge.judged.join(u',').toStdString();
  EXPECT_TRUE(judge.judged.size() >= 1) << "the guide opened";
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, WindowDialogsOnScreens, ::testing::Values(1366, 1920));

}  // namespace
}  // namespace zorvek::testing
