/*
 * Drives the update dialog through its states: offer, downloading, verified, cancelled and error.
 * The tests enter a state with a button click or with a setter such as set_downloading, then read
 * the widgets and the request signals. No download runs here: signal spies catch the requests, and
 * progress is fed in by hand through set_progress. The fixture's tests share one kind of offer,
 * while the tests for notes and for the logo build a dialog with other arguments.
 */
#include "ui/updates/release_notes_view.h"
#include "ui/updates/update_dialog.h"

#include "domain/errors.h"
#include "tests/support/offered_update.h"
#include "tests/ui_system/support/ui_test_support.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The dialog shows the installer's size, so it gets a real one.
UpdateManifestPtr manifest_with_notes(QStringList notes) {
  return testing::offered_update_manifest(std::move(notes), 5295309);
}

class UpdateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }
  // googletest builds a new fixture for each test, so a state set by one test does not reach the
  // next. The available version is not passed here; it comes with the manifest.
  UpdateDialog dialog{QStringLiteral("2.2.10"),
                      manifest_with_notes({QStringLiteral("Gyorsabb automatikus tervezés nagy iskolákban."),
                                     QStringLiteral("Javított nyomtatás A3-as lapra."),
                                     QStringLiteral("A termek ütközéseinek pontosabb jelzése.")})};
};

TEST(UpdateSizeText, Table) {
  // The unit is chosen before rounding: 1048575 bytes is still under one MiB, so it shows as
  // 1024.0 KiB and not as 1.0 MiB. Below 1024 the bytes are shown whole, without a decimal.
  const std::pair<qint64, const char*> cases[] = {{1023, "1023 B"},         {1024, "1.0 KiB"},
                                                  {1048575, "1024.0 KiB"},  {1048576, "1.0 MiB"},
                                                  {5295309, "5.1 MiB"},     {262144000, "250.0 MiB"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(update_size_text(value), QString::fromLatin1(text)) << value;
}

TEST_F(UpdateDialogTest, OfferShowsBothVersionsAndTheNotes) {
  // isVisible() is false for a child of a hidden window, so the dialog must be shown before the
  // visibility checks mean anything.
  dialog.show();
  EXPECT_EQ(dialog.current_version_value->text(), QStringLiteral("2.2.10"));
  EXPECT_EQ(dialog.available_version_value->text(), QStringLiteral("2.3.0"));
  EXPECT_EQ(dialog.notes->count(), 3);
  EXPECT_EQ(dialog.notes->item(1)->text(), QStringLiteral("Javított nyomtatás A3-as lapra."));
  EXPECT_FALSE(dialog.progress_panel->isVisible());
  EXPECT_TRUE(dialog.download_button->isVisible());
  EXPECT_TRUE(dialog.later_button->isEnabled());
  EXPECT_FALSE(dialog.install_button->isVisible());
  EXPECT_FALSE(dialog.cancel_download_button->isVisible());
  testing::save_screenshot(dialog, QStringLiteral("update_dialog_offer"));
}

TEST(UpdateDialogNotes, NoNotesShowOneMaintenanceNote) {
  // An empty list of notes is replaced with one general line, so the list on screen is not blank.
  UpdateDialog dialog(QStringLiteral("2.2.10"), manifest_with_notes({}));
  ASSERT_EQ(dialog.notes->count(), 1);
  EXPECT_EQ(dialog.notes->item(0)->text(), QStringLiteral("Karbantartási és biztonsági frissítés."));
}

TEST(UpdateDialogNotes, LongNotesWrapAndScrollOnlyVertically) {
  QStringList notes;
  // Each note is 400 letters without a space, so wrapping between words is not enough: the text
  // must break inside a word to keep the horizontal bar away.
  for (int i = 0; i < 20; ++i) notes << QString(400, u'é');
  UpdateDialog dialog(QStringLiteral("2.2.10"), manifest_with_notes(notes));
  dialog.show();
  // Layout and scroll bars settle in events after show(), so these run before the sizes are read.
  QApplication::processEvents();
  EXPECT_LE(dialog.width(), 920);
  EXPECT_FALSE(dialog.notes->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(dialog.notes->verticalScrollBar()->isVisible());
}

TEST_F(UpdateDialogTest, DownloadButtonShowsDownloadingAndEmitsOnce) {
  dialog.show();
  QSignalSpy requested(&dialog, &UpdateDialog::downloadRequested);
  dialog.download_button->click();
  EXPECT_EQ(requested.size(), 1);
  EXPECT_TRUE(dialog.downloading());
  EXPECT_EQ(dialog.status_label->text(), QStringLiteral("A telepítő letöltése…"));
  // With a minimum and a maximum of 0, QProgressBar shows a busy indicator, which suits a download
  // with no known progress yet.
  EXPECT_EQ(dialog.progress->maximum(), 0);
  EXPECT_TRUE(dialog.cancel_download_button->isVisible());
  EXPECT_TRUE(dialog.later_button->isVisible());
  EXPECT_FALSE(dialog.later_button->isEnabled());
  testing::save_screenshot(dialog, QStringLiteral("update_dialog_downloading"));
}

TEST_F(UpdateDialogTest, ProgressShowsBothSizesAndClampsToFull) {
  dialog.show();
  dialog.set_downloading();
  dialog.set_progress(2097152, 5295309);
  // The bar runs to 1000, not to the byte count: 2097152 / 5295309 × 1000 is 396.04, shown as 396.
  EXPECT_EQ(dialog.progress->value(), 396);
  EXPECT_EQ(dialog.progress->format(), QStringLiteral("2.0 MiB / 5.1 MiB"));
  testing::save_screenshot(dialog, QStringLiteral("update_dialog_progress"));
  // More bytes than the total fill the bar at 1000, while the text keeps the numbers as given.
  dialog.set_progress(5, 4);
  EXPECT_EQ(dialog.progress->value(), 1000);
  EXPECT_EQ(dialog.progress->format(), QStringLiteral("5 B / 4 B"));
  // A total of 0 gives no ratio to compute, so the bar goes back to busy and the dialog stays in
  // the downloading state.
  dialog.set_progress(0, 0);
  EXPECT_EQ(dialog.progress->maximum(), 0);
  EXPECT_TRUE(dialog.downloading());
}

TEST_F(UpdateDialogTest, VerifiedThenErrorKeepsInstallBesideRetry) {
  dialog.show();
  dialog.set_downloading();
  dialog.set_verified();
  EXPECT_FALSE(dialog.downloading());
  EXPECT_EQ(dialog.progress->value(), 1000);
  EXPECT_EQ(dialog.progress->format(), QStringLiteral("Ellenőrzés kész"));
  EXPECT_TRUE(dialog.install_button->isVisible());
  EXPECT_FALSE(dialog.download_button->isVisible());
  testing::save_screenshot(dialog, QStringLiteral("update_dialog_verified"));
  QSignalSpy install(&dialog, &UpdateDialog::installRequested);
  dialog.install_button->click();
  EXPECT_EQ(install.size(), 1);
  // An error after verification leaves the install button in place, so the user can try the
  // install again as well as the download.
  dialog.set_error(QStringLiteral("A telepítő tartalma időközben megváltozott."));
  EXPECT_EQ(dialog.status_label->text(), QStringLiteral("A telepítő tartalma időközben megváltozott."));
  EXPECT_EQ(dialog.download_button->text(), QStringLiteral("Újrapróbálás"));
  EXPECT_TRUE(dialog.download_button->isVisible());
  EXPECT_TRUE(dialog.install_button->isVisible());
  EXPECT_FALSE(dialog.progress->isVisible());
  testing::save_screenshot(dialog, QStringLiteral("update_dialog_error"));
  QSignalSpy requested(&dialog, &UpdateDialog::downloadRequested);
  dialog.download_button->click();
  EXPECT_EQ(requested.size(), 1);
  EXPECT_TRUE(dialog.downloading());
}

TEST_F(UpdateDialogTest, CancelButtonShowsCancelledAndOffersDownloadAgain) {
  dialog.show();
  QSignalSpy cancelled(&dialog, &UpdateDialog::cancelDownloadRequested);
  dialog.download_button->click();
  // The dialog leaves the downloading state on the click itself; nothing here answers the signal.
  dialog.cancel_download_button->click();
  EXPECT_EQ(cancelled.size(), 1);
  EXPECT_FALSE(dialog.downloading());
  EXPECT_EQ(dialog.status_label->text(), QStringLiteral("A telepítő letöltése megszakítva."));
  EXPECT_EQ(dialog.download_button->text(), QStringLiteral("Letöltés újra"));
  EXPECT_TRUE(dialog.later_button->isEnabled());
  testing::save_screenshot(dialog, QStringLiteral("update_dialog_cancelled"));
}

TEST_F(UpdateDialogTest, EscapeWhileDownloadingCancelsOnceAndCloses) {
  dialog.show();
  QSignalSpy cancelled(&dialog, &UpdateDialog::cancelDownloadRequested);
  QSignalSpy finished(&dialog, &QDialog::finished);
  dialog.set_downloading();
  // Escape takes two paths at once: it asks for the download to end and closes the dialog, each
  // exactly once.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(cancelled.size(), 1);
  EXPECT_EQ(finished.size(), 1);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(UpdateDialogTest, EscapeWhenVerifiedOnlyCloses) {
  dialog.show();
  QSignalSpy cancelled(&dialog, &UpdateDialog::cancelDownloadRequested);
  // Once verified, no download is left to cancel, so Escape must not send that request.
  dialog.set_verified();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(cancelled.isEmpty());
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(UpdateDialogTest, LaterOnlyEmitsItsRequest) {
  dialog.show();
  QSignalSpy later(&dialog, &UpdateDialog::laterRequested);
  // The click does not close the dialog; that is left to whoever receives the signal.
  dialog.later_button->click();
  EXPECT_EQ(later.size(), 1);
  EXPECT_TRUE(dialog.isVisible());
}

TEST(UpdateDialogLogo, MissingLogoRefusesToBuild) {
  QTemporaryDir folder;
  // The new temporary folder is empty, so this path names no file.
  const QString missing = QDir(folder.path()).filePath(QStringLiteral("logo.png"));
  try {
    UpdateDialog dialog(QStringLiteral("2.2.10"), manifest_with_notes({}), nullptr, missing);
    // Reached only if the constructor returns normally. An exception of another type would pass
    // the catch below and be reported by googletest.
    FAIL() << "built without a logo";
  } catch (const ZorvekError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A ZORVEK-logó nem tölthető be: %1").arg(missing));
  }
}

}  // namespace
}  // namespace zorvek
