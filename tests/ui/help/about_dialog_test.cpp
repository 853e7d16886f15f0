/*
 * Builds AboutDialog with a page opener, a logo path and a contact page, and checks its texts, its
 * default button, its keyboard and click behaviour and its refusal to exist without a logo. The
 * opener is a lambda that takes the place of a browser, so a click can be observed as a recorded
 * URL. The test that needs a modal run queues its input before exec(), because exec() returns only
 * after the dialog closes.
 */
#include "domain/errors.h"
#include "program_version.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/help/about_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

const QString CONTACT_PAGE = QStringLiteral("https://zorvek.example/kapcsolat");

// An absent label becomes a visible placeholder text, so a renamed object fails the comparison
// instead of dereferencing null.
QString label_text(const QDialog& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
  return label != nullptr ? label->text() : QStringLiteral("<hiányzik>");
}

TEST(AboutDialog, ShowsTheProductItsVersionAndItsDescription) {
  testing::install_application_theme();
  AboutDialog dialog(nullptr, [](const QUrl&) { return true; }, QString(), CONTACT_PAGE);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("ZorvekAboutDialog"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZORVEK Ridevuz"));
  EXPECT_EQ(dialog.accessibleName(), QStringLiteral("ZORVEK Ridevuz névjegye"));
  EXPECT_TRUE(dialog.isModal());
  EXPECT_EQ(dialog.minimumSize(), QSize(760, 560));
  EXPECT_EQ(label_text(dialog, "ZorvekAboutHeaderTitle"), QStringLiteral("ZORVEK Ridevuz"));
  EXPECT_EQ(label_text(dialog, "ZorvekAboutProductName"), QStringLiteral("ZORVEK Ridevuz"));
  // The same program version as everywhere else, from the one generated constant.
  EXPECT_EQ(label_text(dialog, "ZorvekAboutVersion"),
            QStringLiteral("Verzió: %1").arg(QString::fromLatin1(PROGRAM_VERSION)));
  // The literal ties the test to one release: when PROGRAM_VERSION changes, the check above still
  // follows it and this one has to be edited.
  EXPECT_EQ(label_text(dialog, "ZorvekAboutVersion"), QStringLiteral("Verzió: 2.2.10"));
  EXPECT_EQ(label_text(dialog, "ZorvekAboutDescription"),
            QStringLiteral("Iskolai órarendek létrehozásához, ellenőrzéséhez és kiadásához."));
  for (const char* name : {"ZorvekAboutHeaderLogo", "ZorvekAboutProductLogo"}) {
    const auto* logo = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(logo, nullptr) << name;
    EXPECT_FALSE(logo->pixmap().isNull()) << name;
    EXPECT_EQ(logo->accessibleName(), QStringLiteral("ZORVEK-logó"));
  }
  // The loop above has already asserted that this label exists, so the result can be dereferenced
  // without a check.
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("ZorvekAboutProductLogo"))->size(), QSize(154, 154));
  EXPECT_EQ(dialog.contact_button->text(), QStringLiteral("Kapcsolat"));
  EXPECT_EQ(dialog.ok_button->text(), QStringLiteral("Rendben"));
  EXPECT_TRUE(dialog.ok_button->isDefault());
  dialog.show();
  testing::save_screenshot(dialog, QStringLiteral("about_dialog"));
}

TEST(AboutDialog, EnterRightAfterOpeningClosesIt) {
  testing::install_application_theme();
  AboutDialog dialog(nullptr, [](const QUrl&) { return true; }, QString(), CONTACT_PAGE);
  // The zero timer fires once exec() runs its event loop, so the key goes to the widget that has
  // the focus by itself at that moment.
  QTimer::singleShot(0, &dialog, [&dialog] {
    ASSERT_EQ(dialog.focusWidget(), dialog.ok_button);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
  });
  // If Enter does not close the dialog, this ends exec() after three seconds with -1, which
  // differs from Accepted, so the test fails rather than hangs.
  QTimer::singleShot(3000, &dialog, [&dialog] { dialog.done(-1); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(AboutDialog, TheContactButtonOpensTheContactPageAndLeavesTheDialogOpen) {
  testing::install_application_theme();
  QList<QUrl> opened;
  // The comma operator first stores the page and then makes the lambda answer false, so each click
  // is both recorded and refused.
  AboutDialog dialog(nullptr, [&opened](const QUrl& page) { return opened << page, false; }, QString(), CONTACT_PAGE);
  dialog.show();
  dialog.contact_button->click();
  dialog.contact_button->click();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened.front(), QUrl(CONTACT_PAGE));
  EXPECT_EQ(opened.front().scheme(), QStringLiteral("https"));
  // The browser's refusal is not reported and does not close anything.
  EXPECT_TRUE(dialog.isVisible());
}

TEST(AboutDialog, WithoutAContactPageThereIsNoContactButton) {
  testing::install_application_theme();
  QList<QUrl> opened;
  AboutDialog dialog(nullptr, [&opened](const QUrl& page) { return opened << page, true; }, QString(), QString());
  EXPECT_EQ(dialog.contact_button, nullptr);
  EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("ZorvekAboutContact")), nullptr);
  EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);
  EXPECT_TRUE(dialog.ok_button->isDefault());
  EXPECT_TRUE(opened.isEmpty());
}

TEST(AboutDialog, AMissingLogoStopsTheDialogBeingBuilt) {
  testing::install_application_theme();
  QTemporaryDir folder;
  const QString missing = folder.filePath(QStringLiteral("logo.png"));
  try {
    AboutDialog dialog(nullptr, [](const QUrl&) { return true; }, missing);
    FAIL() << "built without its logo";
  } catch (const ZorvekError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("A ZORVEK-logó nem tölthető be: %1").arg(missing));
  }
}

}  // namespace
}  // namespace zorvek
