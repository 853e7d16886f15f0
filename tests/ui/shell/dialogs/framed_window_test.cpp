// The window's pages as a window manager shows them maximised on a 1366 × 768 screen: the
// frame with its title bar inside the screen, the status bar with the save state on it, and
// every page readable, the new-project wizard's among them. Runs only on the X display that framed_under_xvfb.sh starts.
#include "application/project/demo_catalog.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui/shell/wizard_driver.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/import_center_page.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/window_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <string>

namespace zorvek::testing {
namespace {

std::string place(const QRect& rect) {
  return QStringLiteral("%1,%2 %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

class FramedWindow : public WindowFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
      GTEST_SKIP() << "the offscreen platform draws no frame: framed_under_xvfb.sh runs this suite";
    }
    WindowFixture::SetUp();
    install_application_theme();
  }

  // The window as the program shows it: maximised, once the window manager has framed it.
  MainWindow& maximised_window(bool interactive_prompts = false) {
    MainWindow& window = make_window(interactive_prompts);
    window.showMaximized();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(wait_for_window_frame(window)) << "the window manager framed no window";
    QTest::qWait(100);
    return window;
  }

  // Judges the page on screen: its picture with the frame, the frame within the screen, the
  // status bar shown within it (on a page that keeps one), and the page's texts and buttons as
  // the layout check reads them.
  void judge(MainWindow& window, const QString& name, bool status_bar = true) {
    // Judged from inside the flows' own drivers too: no waiting loop here, which would run
    // their timers again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    const QRect available = window.screen()->availableGeometry();
    save_picture(window, QStringLiteral("framed_%1").arg(name));
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << name.toStdString() << ": the frame " << place(window.frameGeometry()) << " leaves the screen "
        << place(available);
    QStatusBar* status = window.statusBar();
    if (status_bar) {
      EXPECT_TRUE(status->isVisible()) << name.toStdString() << ": no status bar";
      const QRect bar(status->mapToGlobal(QPoint(0, 0)), status->size());
      EXPECT_TRUE(available.contains(bar)) << name.toStdString() << ": the status bar " << place(bar)
                                           << " lies off the screen " << place(available);
    }
    expect_readable_layout(window, QStringLiteral("framed_%1").arg(name));
  }
};

// Every page the navigation reaches on the largest demonstration school, the editor's full
// view among them.
TEST_F(FramedWindow, EveryPageKeepsItsFrameAndStatusBarOnTheScreen) {
  MainWindow& window = maximised_window();
  judge(window, QStringLiteral("start"));
  ASSERT_TRUE(window.project_workflow().demos().open(DEMO_CATALOG.back().key));
  PageNavigator& pages = window.page_navigator();
  struct Page {
    const char* name;
    std::function<bool()> show;
  };
  const Page shown_pages[] = {
      {"editor", [&] { return window.host().show_editor(); }},
      {"full_view", [&] { return pages.show_overview(); }},
      {"data_center", [&] { return pages.show_data_center(); }},
      {"lesson_cards", [&] { return pages.show_lesson_card_manager(); }},
      {"import_center", [&] { return pages.show_import_center(); }},
      {"relationships", [&] { return pages.show_relationships(); }},
      {"checks", [&] { return pages.show_checks(); }},
      {"output_center", [&] { return pages.show_output_center(); }},
      {"automatic_planning",
       [&] {
         window.host().show_automatic_planning(QStringLiteral("placement"));
         return true;
       }},
  };
  for (const Page& page : shown_pages) {
    SCOPED_TRACE(page.name);
    ASSERT_TRUE(page.show()) << page.name;
    judge(window, QString::fromLatin1(page.name));
  }
  // The guided entry carries its own step line in place of the status bar.
  ASSERT_TRUE(pages.show_import_center());
  window.import_flows().import_center()->show_manual_journey(true);
  judge(window, QStringLiteral("guided_entry"), false);
}

// The new-project flow along its defaults: every step of the wizard and the data page after it,
// which stand in the window in place of its status bar.
TEST_F(FramedWindow, TheNewProjectWizardFitsTheFramedScreen) {
  MainWindow& window = maximised_window(true);
  QStringList judged;
  const auto every_step = [&](ProjectWizardWorkspace& wizard) {
    for (int shown = 0; shown < 8; ++shown) {
      const int step = wizard.current_step;
      judge(window, QStringLiteral("new_project_step%1").arg(step + 1), false);
      judged << QString::number(step);
      wizard.next();
      if (wizard.current_step == step) break;
    }
    wizard.create();
  };
  const auto data_page = [&](NewProjectStartWorkspace&) {
    judge(window, QStringLiteral("new_project_data"), false);
    judged << QStringLiteral("data");
  };
  drive_new_project_wizard(window, QStringLiteral("Példa Általános Iskola"), every_step, QString(), {}, data_page);
  window.project_workflow().new_project();
  EXPECT_GE(judged.size(), 3) << judged.join(u',').toStdString();
  EXPECT_TRUE(judged.contains(QStringLiteral("data"))) << judged.join(u',').toStdString();
}

}  // namespace
}  // namespace zorvek::testing
