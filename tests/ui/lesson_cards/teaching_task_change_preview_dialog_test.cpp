/*
 * Drives the confirmation dialog for destructive task changes through the ways a user can leave
 * it, and checks that only the apply button accepts. The tests that need a result queue their key
 * press or click with a zero timer before calling exec_or_fail, because exec blocks and its event
 * loop is what delivers the input. The others inspect the dialog without running it modally.
 */
#include "ui/lesson_cards/teaching_task_change_preview_dialog.h"

#include "tests/ui_system/support/ui_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

const QString TITLE = QStringLiteral("Elhelyezett struktúra destruktív módosítása");

// The dialog's exec, ended by a failure when the dialog is still open after a generous wait:
// a key that closes nothing makes the test fail instead of hanging.
constexpr int TIMEOUT_MS = 10000;

int exec_or_fail(QDialog& dialog) {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&dialog] {
    ADD_FAILURE() << "the dialog was still open after " << TIMEOUT_MS << " ms";
    // The result -1 is neither Rejected nor Accepted, so the caller's own expectation fails as
    // well.
    dialog.done(-1);
  });
  // The timer lives on the stack, so it stops as soon as exec returns and cannot touch a dialog
  // that closed in time.
  watchdog.start(TIMEOUT_MS);
  return dialog.exec();
}

TEST(TeachingTaskChangePreviewDialog, BuildsTheConfirmationAroundTheGivenText) {
  testing::install_application_theme();
  TeachingTaskChangePreviewDialog dialog(TITLE, QStringLiteral("Kedd 2. óra: Matematika · 9.A törlődik"));
  EXPECT_EQ(dialog.objectName(), "TeachingTaskChangePreviewDialog");
  EXPECT_EQ(dialog.windowTitle(), TITLE);
  EXPECT_EQ(dialog.size(), QSize(700, 520));
  EXPECT_TRUE(dialog.isModal());
  EXPECT_EQ(dialog.preview->objectName(), "TeachingTaskDestructivePreview");
  EXPECT_EQ(dialog.preview->textInteractionFlags(), Qt::TextSelectableByKeyboard);
  // The default button is the one Enter triggers, so making it the cancel button keeps a hasty
  // Enter from applying the change.
  EXPECT_TRUE(dialog.cancel->isDefault());
  EXPECT_FALSE(dialog.apply->isDefault());
  dialog.show();
  testing::save_screenshot(dialog, "teaching_task_change_preview_dialog");
}

TEST(TeachingTaskChangePreviewDialog, EnterRightAfterOpeningRejects) {
  TeachingTaskChangePreviewDialog dialog(TITLE, QStringLiteral("előnézet"));
  QTimer::singleShot(0, &dialog, [&dialog] {
    // The focus moves to "Mégse" on the first turn of the event loop; Enter then reaches it.
    QTimer::singleShot(0, &dialog, [&dialog] {
      EXPECT_EQ(QApplication::focusWidget(), dialog.cancel);
      // With no focus widget the key goes to the dialog itself, which avoids sending an event to a
      // null pointer.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
    });
  });
  EXPECT_EQ(exec_or_fail(dialog), QDialog::Rejected);
}

TEST(TeachingTaskChangePreviewDialog, EscapeRejectsAndApplyAccepts) {
  TeachingTaskChangePreviewDialog escaped(TITLE, QStringLiteral("előnézet"));
  // Escape is sent to the dialog, not to a focused child, so one turn of the loop is enough here.
  QTimer::singleShot(0, &escaped, [&escaped] { QTest::keyClick(&escaped, Qt::Key_Escape); });
  EXPECT_EQ(exec_or_fail(escaped), QDialog::Rejected);
  TeachingTaskChangePreviewDialog applied(TITLE, QStringLiteral("előnézet"));
  QTimer::singleShot(0, &applied, [&applied] { applied.apply->click(); });
  EXPECT_EQ(exec_or_fail(applied), QDialog::Accepted);
}

TEST(TeachingTaskChangePreviewDialog, ShowAffectedEmitsEveryTimeAndStaysOpen) {
  TeachingTaskChangePreviewDialog dialog(TITLE, QStringLiteral("előnézet"));
  QSignalSpy requests(&dialog, &TeachingTaskChangePreviewDialog::showAffectedRequested);
  // Shown without exec, so control returns at once and the two clicks can be followed by a check
  // that the window is still open.
  dialog.show();
  dialog.show_affected->click();
  dialog.show_affected->click();
  EXPECT_EQ(requests.count(), 2);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace zorvek
