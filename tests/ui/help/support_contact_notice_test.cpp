/*
 * Tests SupportContactNoticeDialog as it lies over a main window: the size of its card, copying
 * the address or the problem report to the clipboard, opening the log folder, closing, and which
 * parts are present for which arguments. Optional parts that are left out are null pointers in the
 * dialog's members. The system clipboard is shared by the tests, so a test that reads it first
 * sets or clears it. Input for a modal run is queued on a timer before exec().
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/help/support_contact_notice_dialog.h"
#include "ui_system/tokens.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zorvek {
namespace {

const QString ADDRESS = QStringLiteral("tamogatas@zorvek.example");

// The themed main window a notice opens over.
class ShownOwner {
 public:
  // The theme is installed before the window is shown. The window has to outlive a notice made
  // over it, so the tests declare the owner first.
  explicit ShownOwner(QSize size = {1280, 800}) {
    testing::install_application_theme();
    window_.resize(size);
    window_.show();
  }
  QWidget* window() { return &window_; }

 private:
  QWidget window_;
};

// The card takes the owner's frame minus 56 in each direction, at least 1 and at most 760 by 590.
// A frame of 1600x900 leaves 1544x844 and is capped at 760x590; 800x450 gives 744x394; 40x30 would
// go negative and ends at 1x1.
TEST(SupportContactNotice, TheCardFitsTheMainWindowsFrameWhenShown) {
  testing::install_application_theme();
  struct Case {
    QSize frame;
    QSize card;
  };
  for (const Case& c : {Case{{1600, 900}, {760, 590}}, Case{{800, 450}, {744, 394}}, Case{{40, 30}, {1, 1}}}) {
    QWidget owner;
    owner.setMinimumSize(1, 1);
    owner.resize(c.frame);
    owner.show();
    SupportContactNoticeDialog notice(&owner, ADDRESS);
    const QSize outer = owner.frameGeometry().size();
    notice.show();
    const QSize expected(std::min(760, std::max(1, outer.width() - 56)), std::min(590, std::max(1, outer.height() - 56)));
    EXPECT_EQ(notice.card->size(), expected) << c.frame.width();
    // The literal sizes assume a window without decorations; where the platform adds a frame, only
    // the computed size is checked.
    if (outer == c.frame) {
      EXPECT_EQ(notice.card->size(), c.card) << c.frame.width();
    }
    EXPECT_EQ(notice.geometry(), owner.frameGeometry());
    // Only the notice's own size changes the card, not the main window's.
    owner.resize(c.frame + QSize(300, 300));
    EXPECT_EQ(notice.card->size(), expected);
  }
}

TEST(SupportContactNotice, ALeftClickOnTheAddressCopiesItAndARightClickDoesNot) {
  ShownOwner owner;
  SupportContactNoticeDialog notice(owner.window(), ADDRESS);
  notice.show();
  // A known text is put in place first, so the right click can be shown to leave the clipboard
  // alone.
  QGuiApplication::clipboard()->setText(QStringLiteral("előző"));
  EXPECT_EQ(notice.email_label->text(), ADDRESS);
  EXPECT_EQ(notice.copy_feedback->text(), QStringLiteral("Másolás kattintással"));
  QTest::mouseClick(notice.email_label, Qt::RightButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("előző"));
  EXPECT_EQ(notice.copy_feedback->text(), QStringLiteral("Másolás kattintással"));
  QTest::mouseClick(notice.email_label, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), ADDRESS);
  EXPECT_EQ(notice.copy_feedback->text(), QStringLiteral("Másolva a vágólapra"));
  EXPECT_EQ(notice.copy_feedback->accessibleDescription(),
            QStringLiteral("A %1 e-mail-cím a vágólapra került.").arg(ADDRESS));
  EXPECT_TRUE(notice.isVisible());
  testing::save_screenshot(notice, QStringLiteral("support_contact_notice"));
}

TEST(SupportContactNotice, EnterAndSpaceOnTheAddressCopyWithoutClosing) {
  ShownOwner owner;
  SupportContactNoticeDialog notice(owner.window(), ADDRESS);
  bool checked = false;
  QTimer::singleShot(0, &notice, [&] {
    EXPECT_EQ(notice.focusWidget(), notice.acknowledge_button);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      // The clipboard is cleared for each key, so a copy made by the previous key cannot satisfy
      // the next check.
      QGuiApplication::clipboard()->clear();
      notice.email_label->setFocus(Qt::TabFocusReason);
      QTest::keyClick(notice.email_label, key);
      EXPECT_EQ(QGuiApplication::clipboard()->text(), ADDRESS) << key;
      EXPECT_TRUE(notice.isVisible()) << key;
    }
    // Set at the end of the lambda, since the Rejected result alone would not prove that the key
    // checks ran.
    checked = true;
    QTest::keyClick(&notice, Qt::Key_Escape);
  });
  // Ends a stuck exec() after three seconds; -1 is neither Accepted nor Rejected, so the test
  // fails.
  QTimer::singleShot(3000, &notice, [&notice] { notice.done(-1); });
  EXPECT_EQ(notice.exec(), QDialog::Rejected);
  EXPECT_TRUE(checked);
}

TEST(SupportContactNotice, BothButtonsCloseIt) {
  ShownOwner owner;
  SupportContactNoticeDialog notice(owner.window(), ADDRESS);
  EXPECT_EQ(notice.acknowledge_button->text(), QStringLiteral("Rendben"));
  EXPECT_EQ(notice.close_button->accessibleName(), QStringLiteral("A kapcsolati tájékoztató bezárása"));
  EXPECT_EQ(notice.once_label->text(), QStringLiteral("Ez a tájékoztató csak egyszer jelenik meg."));
  QTimer::singleShot(0, &notice, [&notice] { notice.acknowledge_button->click(); });
  EXPECT_EQ(notice.exec(), QDialog::Accepted);
  // The same dialog object runs a second time, so the first close must leave it usable; the two
  // buttons give different result codes.
  QTimer::singleShot(0, &notice, [&notice] { notice.close_button->click(); });
  EXPECT_EQ(notice.exec(), QDialog::Rejected);
}

TEST(SupportContactNotice, WithoutASupportAddressTheAddressPanelIsLeftOut) {
  ShownOwner owner;
  SupportContactNoticeDialog notice(owner.window(), QString(), QString());
  notice.show();
  // With the address empty, the panel and the prompt are not built at all; the acknowledge button
  // stays, so the notice can still be closed.
  EXPECT_EQ(notice.email_label, nullptr);
  EXPECT_EQ(notice.copy_feedback, nullptr);
  EXPECT_EQ(notice.findChild<QFrame*>(QStringLiteral("ZorvekSupportContactEmailPanel")), nullptr);
  EXPECT_EQ(notice.findChild<QLabel*>(QStringLiteral("ZorvekSupportContactPrompt")), nullptr);
  EXPECT_NE(notice.acknowledge_button, nullptr);
  EXPECT_TRUE(notice.isVisible());
}

TEST(SupportContactNotice, OnlyANoticeWithAnAddressAsksForAnEmail) {
  ShownOwner owner;
  const struct {
    QString address;
    QString contact_page;
    bool asks_for_email;
    bool names_contact_page;
  } cases[] = {{ADDRESS, QString(), true, false},
               {QString(), QStringLiteral("https://zorvek.example/kapcsolat"), false, true},
               {QString(), QString(), false, false}};
  for (const auto& c : cases) {
    SupportContactNoticeDialog notice(owner.window(), c.address, c.contact_page);
    notice.show();
    QStringList texts;
    // The label texts are joined, so the check holds wherever in the notice the words stand, and a
    // failure prints the whole text.
    for (const QLabel* label : notice.findChildren<QLabel*>()) texts << label->text();
    const QString all = texts.join(u'\n');
    EXPECT_EQ(all.contains(QStringLiteral("e-mail"), Qt::CaseInsensitive), c.asks_for_email) << all.toStdString();
    EXPECT_EQ(all.contains(QStringLiteral("Kapcsolat gomb")), c.names_contact_page) << all.toStdString();
  }
}

// Every build, also one with no address and no contact page, gives a way to report a problem
// without a server: a click copies the report (program, version, system, log folder) and says
// where it goes; another opens the log folder through the given opener and names the folder
// when it does not open.
TEST(SupportContactNotice, EveryNoticeOffersTheReportAndTheLogFolder) {
  ShownOwner owner({1366, 768});
  const QString folder = QStringLiteral("/home/tanar/.local/share/zorvek-ridevuz/logs");
  for (const bool opens : {true, false}) {
    // Declared inside the loop, so each run starts with no requests and the comparison below also
    // proves that the click asked exactly once.
    QStringList opened;
    SupportContactNoticeDialog notice(owner.window(), QString(), QString(),
                                      {.log_folder = folder, .open_folder = [&](const QString& asked) {
                                         opened << asked;
                                         return opens;
                                       }});
    notice.show();
    ASSERT_NE(notice.copy_report_button, nullptr);
    ASSERT_NE(notice.open_logs_button, nullptr);
    QStringList texts;
    for (const QLabel* label : notice.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("annak, aki a programot az iskoládban telepítette")))
        << texts.join(u'\n').toStdString();
    QGuiApplication::clipboard()->setText(QStringLiteral("előző"));
    QTest::mouseClick(notice.copy_report_button, Qt::LeftButton);
    const QString report = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(report.startsWith(QStringLiteral("ZORVEK Ridevuz "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Naplómappa: ") + QDir::toNativeSeparators(folder))) << report.toStdString();
    EXPECT_TRUE(notice.report_feedback->isVisible());
    QTest::mouseClick(notice.open_logs_button, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{folder});
    // Both sides are booleans: with opens true the feedback must not contain the folder, with
    // opens false it must.
    EXPECT_EQ(notice.report_feedback->text().contains(QDir::toNativeSeparators(folder)), !opens)
        << notice.report_feedback->text().toStdString();
  }
  // Without a log folder the report is still offered, with nothing to open.
  SupportContactNoticeDialog bare(owner.window(), ADDRESS);
  EXPECT_NE(bare.copy_report_button, nullptr);
  EXPECT_EQ(bare.open_logs_button, nullptr);
}

// The coloured strip at the card's top stays inside the card's rounded corners: where the
// corner curves away there is no strip colour, on either side.
TEST(SupportContactNotice, TheTopStripStaysInsideTheRoundedCorners) {
  ShownOwner owner;
  SupportContactNoticeDialog notice(owner.window(), ADDRESS);
  notice.show();
  QTest::qWait(10);
  // The grabbed image has its own coordinates, starting at the card's top left corner, so the
  // points below do not depend on where the card lies in the notice.
  const QImage card = notice.card->grab().toImage();
  const QColor strip(QString::fromLatin1(COLORS.teal_600));
  // Blending can shift colours a little, so each channel may differ by up to 23; a fully
  // transparent pixel never counts as strip.
  const auto is_strip = [&](int x, int y) {
    const QColor shown = card.pixelColor(x, y);
    return shown.alpha() > 0 && std::abs(shown.red() - strip.red()) < 24 && std::abs(shown.green() - strip.green()) < 24 &&
           std::abs(shown.blue() - strip.blue()) < 24;
  };
  const int right = card.width() - 1;
  // The points on the right mirror those on the left: in an image 760 wide, right is 759 and the
  // points lie at x 758 and 753.
  for (const QPoint corner : {QPoint(1, 1), QPoint(6, 2), QPoint(right - 1, 1), QPoint(right - 6, 2)}) {
    EXPECT_FALSE(is_strip(corner.x(), corner.y())) << corner.x() << "," << corner.y();
  }
  // Without this check the corner checks would also pass if no strip were painted.
  EXPECT_TRUE(is_strip(card.width() / 2, 3)) << "the strip itself shows along the top edge";
}

}  // namespace
}  // namespace zorvek
