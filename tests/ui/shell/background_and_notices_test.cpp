/*
 * Drives the window's background tasks and notices, with timers doing the user's part. run_task
 * keeps its caller in a nested event loop while a worker thread runs the task, so a zero-delay
 * timer is queued before the call and its callback acts while the task is running. The message box
 * test uses the same order for its modal box. Atomic flags link callback and worker, while the
 * notices of the main window are judged by the fixture's recorded answers and the status text.
 */
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/background_work.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/buttons.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace zorvek::testing {
namespace {

using BackgroundTaskTest = WindowFixture;

const QString REFUSED = QStringLiteral("Egy import vagy kimenet még fut. Várd meg a végét, vagy szakítsd meg.");

// Waits on the worker thread until `release` is set or the test has clearly gone wrong.
std::any wait_for(const std::atomic<bool>& release, const CancellationTest& cancelled) {
  QElapsedTimer waited;
  waited.start();
  // Ends on the first of three events: release, cancel or 10 s. The limit keeps a callback that
  // failed early from blocking the run for good.
  while (!release.load() && !cancelled() && waited.elapsed() < 10000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Only a cancel gives -1. A release and a timeout both give 42, so the value alone does not
  // prove that the callback got through.
  return std::any(cancelled() ? -1 : 42);
}

TEST_F(BackgroundTaskTest, CloseOpenAndNewAreRefusedWhileATaskRuns) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  window.show();
  std::atomic<bool> release{false};
  // Set at the end of the callback and checked after the task, since the checks inside would
  // otherwise go missing unnoticed if the timer never fired.
  bool checked = false;
  // Runs inside the task's nested event loop, as a click of the user would.
  QTimer::singleShot(0, &window, [&] {
    EXPECT_TRUE(window.background_work().running());
    EXPECT_NE(window.findChild<ZorvekBusyOverlay*>(), nullptr);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(status(), REFUSED);
    // Cleared before each further request, so that the next match on REFUSED can only come from
    // that request.
    window.statusBar()->clearMessage();
    EXPECT_FALSE(window.project_workflow().open_project(file));
    EXPECT_EQ(status(), REFUSED);
    window.statusBar()->clearMessage();
    EXPECT_FALSE(window.project_workflow().new_project());
    EXPECT_EQ(status(), REFUSED);
    EXPECT_FALSE(window.project_workflow().demos().open(DEMO_CATALOG.front().key));
    // A second task is neither queued nor run; the empty optional is its refusal.
    EXPECT_FALSE(window.background_work().run_task(QStringLiteral("Második"), [](const CancellationTest&) {
      return std::any();
    }));
    EXPECT_FALSE(window.host().has_active_project());
    checked = true;
    // Comes last, so the worker stays in its loop while the requests above are refused.
    release = true;
  });
  const std::optional<WorkerOutcome> outcome = window.background_work().run_task(
      QStringLiteral("A munkafüzet ellenőrzése…"),
      [&release](const CancellationTest& cancelled) { return wait_for(release, cancelled); });
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(checked);
  EXPECT_EQ(std::any_cast<int>(outcome->result_value), 42);
  EXPECT_FALSE(outcome->cancelled);
  EXPECT_FALSE(window.background_work().running());
  EXPECT_TRUE(answers_.asked.isEmpty());
  // Nothing was left half done: the refused requests work once the task has ended.
  EXPECT_TRUE(window.project_workflow().open_project(file));
  // The demo refused during the task must not have got as far as creating its folder.
  EXPECT_FALSE(QDir(path(QStringLiteral("Projektek"))).exists(QStringLiteral("Demók")));
}

TEST_F(BackgroundTaskTest, TheOverlaysCancelButtonStopsTheTask) {
  MainWindow& window = make_window();
  window.show();
  const std::atomic<bool> never{false};
  std::atomic<bool> started{false};
  QTimer::singleShot(0, &window, [&window, &started] {
    auto* overlay = window.findChild<ZorvekBusyOverlay*>();
    // A failed ASSERT leaves only this callback; the task would then end through the 10 s limit in
    // wait_for.
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->title_label->text(), QStringLiteral("A KRÉTA-órarend ellenőrzése…"));
    // A click before the worker picked the task up would skip the task altogether (a case of
    // its own); this test is about stopping a task that runs.
    QElapsedTimer waited;
    waited.start();
    // Sleeping here holds up the event loop but not the worker, which sets the flag on its own
    // thread.
    while (!started.load() && waited.elapsed() < 10000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    overlay->cancel_button->click();
  });
  const std::optional<WorkerOutcome> outcome = window.background_work().run_task(
      QStringLiteral("A KRÉTA-órarend ellenőrzése…"),
      [&never, &started](const CancellationTest& cancelled) {
        started = true;
        return wait_for(never, cancelled);
      });
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->cancelled);
  EXPECT_EQ(std::any_cast<int>(outcome->result_value), -1);
  // Delivers pending deferred deletions now. No event loop runs at this point, so an overlay
  // handed to deleteLater would otherwise still be found.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.findChild<ZorvekBusyOverlay*>(), nullptr);
}

using NoticeTest = WindowFixture;

TEST_F(NoticeTest, OnlyAnHttpsLinkOfANoticeIsOpened) {
  MainWindow& window = make_window(true);
  struct Case {
    const char* link;
    bool details_clicked;
    bool opened;
  };
  // Of the seven cases only the first opens a link: https, with a host, and details clicked. The
  // second has the same link without the click; the other five are clicked but have another
  // scheme, no host or no link at all.
  for (const Case& c : {Case{"https://zorvek.example/hirek/1", true, true},
                        Case{"https://zorvek.example/hirek/1", false, false},
                        Case{"http://zorvek.example/hirek/1", true, false},
                        Case{"file:///etc/passwd", true, false},
                        Case{"javascript:alert(1)", true, false},
                        Case{"https:///nincs-gep", true, false},
                        Case{"", true, false}}) {
    // Each round starts with no recorded links and one prepared answer, so it cannot pass on what
    // the round before left behind.
    answers_.opened_links.clear();
    answers_.details = {c.details_clicked};
    window.host().show_notice(QStringLiteral("Új tanév"), QStringLiteral("<b>Frissítés</b> érkezett."),
                       QString::fromUtf8(c.link));
    EXPECT_EQ(answers_.opened_links.size(), c.opened ? 1 : 0) << c.link;
    if (c.opened) {
      EXPECT_EQ(answers_.opened_links.front(), QUrl(QString::fromUtf8(c.link)));
    }
  }
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("<b>Frissítés</b> érkezett."));
  // One question per round: a link that may not be opened does not keep the notice itself from
  // being shown.
  EXPECT_EQ(answers_.asked.count(QStringLiteral("Új tanév")), 7);
}

TEST_F(NoticeTest, WithoutPromptsANoticeGoesToTheStatusBar) {
  MainWindow& window = make_window();
  window.host().show_notice(QStringLiteral("Karbantartás"), QStringLiteral("Szombaton\nnem érhető el."),
                     QStringLiteral("https://zorvek.example"));
  // The status bar has a single line, so title and body are joined with a dot and the line break
  // turns into a space. last_notice keeps the body with its break.
  EXPECT_EQ(status(), QStringLiteral("Karbantartás · Szombaton nem érhető el."));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("Szombaton\nnem érhető el."));
  EXPECT_TRUE(answers_.asked.isEmpty());
  EXPECT_TRUE(answers_.opened_links.isEmpty());
}

TEST(NoticeBox, ShowsItsBodyAsPlainTextAndTellsWhetherDetailsWereAskedFor) {
  install_application_theme();
  QWidget host;
  host.resize(900, 600);
  host.show();
  const QString body = QStringLiteral("<a href=\"file:///etc\">Kattints ide</a>");
  for (const QString& button : {QStringLiteral("Részletek"), QStringLiteral("Rendben")}) {
    // Queued before notice is called, because that call returns only once the box has been
    // answered.
    QTimer::singleShot(0, &host, [&host, &body, button] {
      auto* box = host.findChild<ZorvekMessageBox*>();
      ASSERT_NE(box, nullptr);
      // This is the object name Qt gives the label with a QMessageBox's informative text.
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
      ASSERT_NE(label, nullptr);
      // As plain text the anchor in the body appears as typed characters and not as something to
      // click.
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_EQ(label->text(), body);
      EXPECT_FALSE(label->openExternalLinks());
      for (QPushButton* candidate : box->findChildren<QPushButton*>()) {
        if (candidate->text() == button) candidate->click();
      }
    });
    // The result tells which button closed the box: true for "Részletek", false for "Rendben".
    EXPECT_EQ(standard_window_dialogs().notice(&host, QStringLiteral("Új tanév"), body),
              button == QStringLiteral("Részletek"));
  }
}

}  // namespace
}  // namespace zorvek::testing
