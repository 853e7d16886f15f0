/*
 * Emits the update runtime's signals by hand on a main window and checks what the window's update
 * flow does with them, so the tests start no update check or download themselves. An offer opens
 * the update dialog, waits as the pending manifest while another modal box is open, or, without
 * prompts, ends as a status bar text. Download and launch signals then feed the open dialog.
 * Expectations placed right after an emit rely on the handlers having finished when emit returns;
 * the delayed opening is waited for instead.
 */
#include "tests/ui/shell/window_fixture.h"

#include "ui/shell/update_flow.h"
#include "ui/updates/update_dialog.h"

#include "tests/support/offered_update.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace zorvek::testing {
namespace {

// An upper bound, not a pause: qWaitFor returns as soon as the dialog exists.
constexpr int UPDATE_DIALOG_WAIT_MS = 5000;

class UpdateFlowTest : public WindowFixture {};

TEST_F(UpdateFlowTest, OfferWhileABoxIsOpenOpensAfterTheBoxCloses) {
  MainWindow& window = make_window(true);
  window.show();
  QMessageBox box(QMessageBox::Information, QStringLiteral("Doboz"), QStringLiteral("Nyitva"), QMessageBox::Ok, &window);
  // With show() instead of exec() the test keeps control while the box still counts as the active
  // modal widget, which the assertion below makes sure of before the offer arrives.
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  const UpdateManifestPtr manifest = offered_update_manifest();
  emit window.update_flow().runtime()->updateAvailable(manifest);
  EXPECT_EQ(window.update_flow().dialog(), nullptr);
  EXPECT_EQ(window.update_flow().pending_manifest(), manifest);
  EXPECT_TRUE(window.update_flow().pending_timer()->isActive());
  // Retries while the box stays open keep the offer pending.
  QTest::qWait(600);
  EXPECT_EQ(window.update_flow().dialog(), nullptr);
  EXPECT_EQ(window.update_flow().pending_manifest(), manifest);
  box.close();
  // The offer is not emitted again, so the dialog has to come from the pending manifest. The wait
  // also runs the event loop that the retry timer needs.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.update_flow().dialog() != nullptr; }, UPDATE_DIALOG_WAIT_MS));
  EXPECT_EQ(window.update_flow().dialog()->manifest(), manifest);
  EXPECT_EQ(window.update_flow().pending_manifest(), nullptr);
  EXPECT_TRUE(window.update_flow().dialog()->isVisible());
}

TEST_F(UpdateFlowTest, OfferWithoutPromptsOnlyReachesTheStatusBar) {
  MainWindow& window = make_window(false);
  emit window.update_flow().runtime()->updateAvailable(offered_update_manifest());
  EXPECT_EQ(window.update_flow().dialog(), nullptr);
  EXPECT_EQ(status(), QStringLiteral("Új ZORVEK-verzió érhető el."));
}

TEST_F(UpdateFlowTest, SecondOfferRaisesTheOpenDialogAndEscapeForgetsIt) {
  MainWindow& window = make_window(true);
  window.show();
  emit window.update_flow().runtime()->updateAvailable(offered_update_manifest());
  UpdateDialog* dialog = window.update_flow().dialog();
  ASSERT_NE(dialog, nullptr);
  emit window.update_flow().runtime()->updateAvailable(offered_update_manifest());
  EXPECT_EQ(window.update_flow().dialog(), dialog);
  // The same pointer alone would not rule out a second, untracked dialog, so the window's children
  // are counted too.
  EXPECT_EQ(window.findChildren<UpdateDialog*>().size(), 1);
  EXPECT_EQ(window.update_flow().pending_manifest(), nullptr);
  dialog->set_downloading();
  // Escape has to work in the downloading state as well, and the flow must drop its pointer at
  // once, with no wait in between.
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_EQ(window.update_flow().dialog(), nullptr);
}

TEST_F(UpdateFlowTest, DownloadSignalsReachTheDialogAndFailuresTheStatusBar) {
  MainWindow& window = make_window(true);
  window.show();
  // Without a dialog a download failure still reaches the status bar and nothing breaks.
  emit window.update_flow().runtime()->downloadProgress(10, 20);
  emit window.update_flow().runtime()->downloadFailed(QStringLiteral("A telepítő SHA-256 ellenőrzése sikertelen."));
  EXPECT_EQ(status(), QStringLiteral("A telepítő SHA-256 ellenőrzése sikertelen."));
  emit window.update_flow().runtime()->updateAvailable(offered_update_manifest());
  UpdateDialog* dialog = window.update_flow().dialog();
  ASSERT_NE(dialog, nullptr);
  emit window.update_flow().runtime()->downloadStarted();
  EXPECT_TRUE(dialog->downloading());
  emit window.update_flow().runtime()->downloadProgress(500, 1000);
  EXPECT_EQ(dialog->progress->value(), 500);
  emit window.update_flow().runtime()->installerReady(QStringLiteral("/tmp/x"));
  EXPECT_TRUE(dialog->install_button->isVisible());
}

TEST_F(UpdateFlowTest, LaunchFailureResetsTheShutdownAndShowsTheMessage) {
  MainWindow& window = make_window(true);
  window.show();
  emit window.update_flow().runtime()->updateAvailable(offered_update_manifest());
  ASSERT_NE(window.update_flow().dialog(), nullptr);
  // Puts the shutdown in the state that lets a close pass without a question, so that the failure
  // has something to undo.
  ASSERT_TRUE(window.project_workflow().shutdown().prepare_for_update());
  emit window.update_flow().runtime()->launchFailed(QStringLiteral("A frissítő telepítő nem indítható el."));
  EXPECT_EQ(window.update_flow().dialog()->status_label->text(),
            QStringLiteral("A frissítő telepítő nem indítható el."));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("A frissítő telepítő nem indítható el."));
  EXPECT_TRUE(answers_.asked.contains(QStringLiteral("A frissítés nem indítható")));
  // The shutdown is no longer prepared: an ordinary close asks again.
  answers_.questions.push_back(false);
  // The queued false answers the closing question with no, so the window stays open. A shutdown
  // that was still prepared would close it without asking.
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(answers_.asked.contains(QStringLiteral("ZORVEK Ridevuz bezárása")));
}

TEST_F(UpdateFlowTest, LaunchSuccessClosesTheWindowWithoutAQuestion) {
  MainWindow& window = make_window(true);
  window.show();
  ASSERT_TRUE(window.project_workflow().shutdown().prepare_for_update());
  EXPECT_TRUE(answers_.asked.isEmpty());  // a saved project is not asked about
  emit window.update_flow().runtime()->launchSucceeded();
  // The list of questions is empty before and after, so the window closed through the prepared
  // shutdown and not through an answered question.
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(answers_.asked.isEmpty());
}

}  // namespace
}  // namespace zorvek::testing
