/*
 * Runs the busy overlay through its life on top of a page: created hidden, started to cover the
 * page, asked to cancel, started again and finished. The overlay is a child of the page, follows
 * its size and takes the pointer from the widgets beneath. It only reports a cancel request and
 * stays up until the host calls finish(), which hides it at once and deletes it later.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/components.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

class KitBusyOverlay : public ::testing::Test {
 protected:
  // The page gets real content and is shown, so there are widgets to cover and geometry can be
  // checked at once.
  void SetUp() override {
    testing::install_application_theme();
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(new QLabel(QStringLiteral("Importálási oldal tartalma"), &page));
    layout->addWidget(new QPushButton(QStringLiteral("Az oldal gombja"), &page));
    page.resize(800, 500);
    page.show();
  }

  QWidget page;
};

TEST_F(KitBusyOverlay, StartsHiddenAndCoversTheParentOnStart) {
  // The page owns the overlay as its parent, so the test does not delete it.
  auto* overlay = new ZorvekBusyOverlay(&page);
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_EQ(overlay->objectName(), QStringLiteral("ZorvekBusyOverlay"));
  EXPECT_EQ(overlay->title_label->text(), QStringLiteral("Adatok feldolgozása"));
  EXPECT_EQ(overlay->detail_label->text(), QStringLiteral("Kis türelmet…"));
  // A QProgressBar whose minimum and maximum are both 0 shows activity instead of a percentage.
  EXPECT_EQ(overlay->progress->maximum(), 0);

  // With only a title given, the detail line gets a default sentence instead of keeping the
  // initial text.
  overlay->start(QStringLiteral("Munkafüzet beolvasása"));
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), page.rect());
  EXPECT_EQ(overlay->title_label->text(), QStringLiteral("Munkafüzet beolvasása"));
  EXPECT_EQ(overlay->detail_label->text(), QStringLiteral("A ZORVEK ellenőrzi és előkészíti a munkafüzet adatait."));
  EXPECT_EQ(overlay->card->width(), 520);
  // On the 800 pixel page the 520 pixel card starts at 140 and ends at 659, so both centres come
  // to 399.
  EXPECT_EQ(overlay->card->geometry().center().x(), overlay->rect().center().x());
  // The page's own widgets no longer take the pointer.
  auto* page_button = page.findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
  // The points are a corner, the covered button and the middle, where the card lies. childAt()
  // returns the deepest child, so a hit inside the card counts through isAncestorOf().
  for (const QPoint point : {QPoint(5, 5), page_button->geometry().center(), page.rect().center()}) {
    QWidget* hit = page.childAt(point);
    EXPECT_TRUE(hit == overlay || overlay->isAncestorOf(hit)) << point.x() << "," << point.y();
  }
  testing::save_screenshot(page, QStringLiteral("kit_busy_overlay"));

  page.resize(900, 640);
  EXPECT_EQ(overlay->geometry(), page.rect()) << "the overlay follows its parent";
  overlay->set_detail(QStringLiteral("3. munkalap"));
  EXPECT_EQ(overlay->detail_label->text(), QStringLiteral("3. munkalap"));
}

TEST_F(KitBusyOverlay, CancelIsRequestedOncePerRun) {
  auto* overlay = new ZorvekBusyOverlay(&page);
  QSignalSpy cancels(overlay, &ZorvekBusyOverlay::cancelRequested);
  overlay->start(QStringLiteral("Importálás"), QStringLiteral("Tanárok"));
  overlay->cancel_button->click();
  // The first click disables the button, so neither the second click() nor the mouse click gets
  // through and the count stays at 1.
  overlay->cancel_button->click();
  QTest::mouseClick(overlay->cancel_button, Qt::LeftButton);
  EXPECT_EQ(cancels.count(), 1);
  EXPECT_FALSE(overlay->cancel_button->isEnabled());
  EXPECT_EQ(overlay->cancel_button->text(), QStringLiteral("Megszakítás folyamatban…"));
  EXPECT_EQ(overlay->detail_label->text(),
            QStringLiteral("A folyamat biztonságos leállítása folyamatban van; a projekt nem változik."));
  EXPECT_TRUE(overlay->isVisible()) << "a request only: the host finishes the run";
  testing::save_screenshot(page, QStringLiteral("kit_busy_overlay_cancelling"));

  // Starting again without finish() restores the button and its text, so the new run can be
  // cancelled once more.
  overlay->start(QStringLiteral("Importálás"), QStringLiteral("Újra"));
  EXPECT_TRUE(overlay->cancel_button->isEnabled());
  EXPECT_EQ(overlay->cancel_button->text(), QStringLiteral("Megszakítás"));
  overlay->cancel_button->click();
  EXPECT_EQ(cancels.count(), 2);
}

TEST_F(KitBusyOverlay, FinishHidesAndDeletes) {
  // QPointer turns null when the object is destroyed, which makes the deferred deletion visible. A
  // raw pointer would dangle.
  QPointer<ZorvekBusyOverlay> overlay = new ZorvekBusyOverlay(&page);
  overlay->start(QStringLiteral("Importálás"), QString(), QStringLiteral("data"));
  overlay->finish();
  EXPECT_TRUE(overlay->isHidden());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(overlay.isNull());
}

}  // namespace
}  // namespace zorvek
