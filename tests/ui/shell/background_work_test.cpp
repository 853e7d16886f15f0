/*
 * Tests the background worker without a main window, over two plain widgets and a feedback object
 * that records its events. A request can come in as a plain task, an import step or an output
 * task, and each way reports a refusal, a failure or a cancel differently. The tests act from
 * timers while a task holds its caller in a nested event loop, then compare what reached the
 * caller with what was recorded as feedback.
 */
#include "ui/shell/background_work.h"

#include "domain/errors.h"
#include "exporting/errors.h"
#include "importing/import_errors.h"
#include "ui_system/components/busy_overlay.h"

#include "tests/ui/shell/recording_feedback.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace zorvek::testing {
namespace {

const QString WORK_REFUSED = QStringLiteral("Egy import vagy kimenet még fut. Várd meg a végét, vagy szakítsd meg.");
const QString IMPORT_BUSY = QStringLiteral("Már folyamatban van egy importellenőrzés.");

// The three ways into the worker, each reporting how the request ended: "ran", or the
// refusal as it reached the caller.
QString try_each(BackgroundWork& work, const QString& way) {
  // Does no work and returns at once, so the answer shows only whether the request was let in.
  const BackgroundTask quick = [](const CancellationTest&) { return std::any(1); };
  try {
    // A refused plain task throws nothing but returns an empty optional, which becomes the empty
    // string here. The other two ways refuse by throwing.
    if (way == u"task") return work.run_task(QStringLiteral("Feladat"), quick) ? QStringLiteral("ran") : QString();
    if (way == u"import") work.run_import_step(QStringLiteral("Import"), quick);
    if (way == u"output") work.run_output_task(QStringLiteral("Kimenet"), quick);
    return QStringLiteral("ran");
  } catch (const ExportError& error) {
    return QStringLiteral("export error: ") + error.message();
  } catch (const ZorvekError& error) {
    return QStringLiteral("error: ") + error.message();
  }
}

class BackgroundWorkTest : public ::testing::Test {
 protected:
  BackgroundWorkTest()
      : work_(feedback_, BackgroundWorkSurfaces{.window_area = &window_,
                                                .current_page = [this] { return &page_; },
                                                .progress_parent = [this] { return &window_; }}) {
    // Makes page_ a child of window_, so a search from window_ also finds an overlay placed on the
    // page.
    page_.setParent(&window_);
  }

  RecordingFeedback feedback_{false};
  QWidget window_;
  // Has to stay declared after window_, its parent. Members are destroyed in reverse order, so
  // page_ goes first and takes itself off the parent's child list; otherwise window_ would try to
  // delete a member.
  QWidget page_;
  // Declared last because it is built from feedback_ and the two widgets, and so it is also
  // destroyed before them.
  BackgroundWork work_;
};

TEST_F(BackgroundWorkTest, WhileATaskRunsEveryOtherRequestIsRefusedAndAnEmbeddedWizardStillLetsImportStepsRun) {
  struct Expected {
    const char* way;
    QString while_task_runs;
    QString while_wizard_runs;
  };
  // One row per way in. During a task all three are refused, the plain one with an empty string;
  // with a wizard set only the import step gets through.
  const Expected cases[] = {
      {"task", QString(), QString()},
      {"import", QStringLiteral("error: ") + IMPORT_BUSY, QStringLiteral("ran")},
      {"output", QStringLiteral("export error: ") + WORK_REFUSED, QStringLiteral("export error: ") + WORK_REFUSED},
  };
  QStringList during_task;
  bool running_during_task = false;
  std::atomic<bool> release{false};
  // Inside the task's nested event loop, as a click of the user would come.
  QTimer::singleShot(0, &window_, [&] {
    // refuse_while_running also posts the status text, which makes the first of the two events
    // expected below.
    running_during_task = work_.running() && work_.refuse_while_running();
    for (const Expected& c : cases) during_task.push_back(try_each(work_, QString::fromLatin1(c.way)));
    // Set after all requests have been tried, so that each of them meets a running task.
    release = true;
  });
  const std::optional<WorkerOutcome> first =
      work_.run_task(QStringLiteral("Első"), [&release](const CancellationTest& cancelled) {
        while (!release && !cancelled()) QThread::msleep(2);
        return std::any(7);
      });
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(std::any_cast<int>(first->result_value), 7);
  EXPECT_TRUE(running_during_task);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].way);
    EXPECT_EQ(during_task.value(static_cast<int>(i)), cases[i].while_task_runs);
  }
  // The refused plain task and the refusal test both told the user why.
  EXPECT_EQ(feedback_.events, (QStringList{QStringLiteral("status: ") + WORK_REFUSED, QStringLiteral("status: ") + WORK_REFUSED}));

  EXPECT_FALSE(work_.running());
  QWidget wizard;
  work_.set_embedded_wizard(&wizard);
  // A set wizard counts as running work even though no task is active.
  EXPECT_TRUE(work_.running());
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.way);
    EXPECT_EQ(try_each(work_, QString::fromLatin1(c.way)), c.while_wizard_runs);
  }
  // With the wizard taken away all three ways run again, so none of the refusals left the worker
  // blocked.
  work_.set_embedded_wizard(nullptr);
  for (const Expected& c : cases) EXPECT_EQ(try_each(work_, QString::fromLatin1(c.way)), QStringLiteral("ran"));
}

TEST_F(BackgroundWorkTest, AnImportStepHandsBackItsResultOrItsOwnFailureAndTakesItsOverlayAlong) {
  struct Case {
    const char* name;
    bool fails;
  };
  for (const Case& c : {Case{"result", false}, Case{"failure", true}}) {
    SCOPED_TRACE(c.name);
    QString failure;
    std::optional<int> result;
    try {
      result = std::any_cast<int>(work_.run_import_step(QStringLiteral("A munkafüzet ellenőrzése…"),
                                                        [&](const CancellationTest&) -> std::any {
                                                          // Thrown inside the task, it must come out of
                                                          // run_import_step as a ZorvekError with the same
                                                          // message.
                                                          if (c.fails) throw ZorvekError(QStringLiteral("Hibás lap"));
                                                          return 11;
                                                        }));
    } catch (const ImportCancelledError&) {
      failure = QStringLiteral("cancelled");
    } catch (const ZorvekError& error) {
      failure = error.message();
    }
    EXPECT_EQ(failure, c.fails ? QStringLiteral("Hibás lap") : QString());
    // Either the result or the failure is set, not both: 11 with an empty message, or nullopt with
    // "Hibás lap".
    EXPECT_EQ(result, c.fails ? std::nullopt : std::optional<int>(11));
    EXPECT_FALSE(work_.import_step_running());
    // Carries out a deferred deletion of the overlay before looking for it, as no event loop is
    // running here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_.findChild<ZorvekBusyOverlay*>(), nullptr);
  }
  EXPECT_TRUE(feedback_.events.isEmpty()) << "the flow that asked shows the failure, not the worker";
}

TEST_F(BackgroundWorkTest, TheProgressDialogStandsOverItsParentAndItsCancelEndsATaskThatReturnedNothing) {
  std::atomic<bool> started{false};
  QWidget* progress_parent = nullptr;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* progress = window_.findChild<QProgressDialog*>(QStringLiteral("OutputProgressDialog"));
    // Waits for both the dialog and the running task. Once the parent is noted, later ticks return
    // here, so the button is clicked only once.
    if (!started || progress == nullptr || progress_parent != nullptr) return;
    progress_parent = progress->parentWidget();
    // A QProgressDialog's one push button is its cancel button.
    progress->findChild<QPushButton*>()->click();
  });
  poll.start(5);
  bool cancelled = false;
  try {
    work_.run_output_task(QStringLiteral("Kimenet"), [&](const CancellationTest& is_cancelled) {
      started = true;
      while (!is_cancelled()) QThread::msleep(2);
      // The empty value does not pass for a normal end: after the cancel the caller gets
      // ExportCancelledError instead of a result.
      return std::any();
    });
  } catch (const ExportCancelledError&) {
    cancelled = true;
  }
  poll.stop();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(progress_parent, &window_);
  EXPECT_FALSE(work_.running());
}

}  // namespace
}  // namespace zorvek::testing
