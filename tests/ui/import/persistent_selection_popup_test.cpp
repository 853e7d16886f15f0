// The floating multi-select list: where it opens, how it ends, its search and its count.
#include "ui/import/persistent_selection_popup.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek::testing {
namespace {

// Counts the key presses that reach it.
class KeyCounter : public QWidget {
 public:
  // Reading 0 here after a key was sent to this widget means something took the key before it
  // arrived.
  int presses = 0;

 protected:
  // The count goes up before the base class sees the event, so a key that the base class ignores
  // is still counted.
  void keyPressEvent(QKeyEvent* event) override {
    ++presses;
    QWidget::keyPressEvent(event);
  }
};

// A window with an anchor, an unrelated button, a key counter and a popup that holds four options.
// The popup is filled but not opened; a test opens it with `show_for`, or works on it closed.
struct PopupFixture {
  PopupFixture() {
    // The other widgets lie to the right of where the popup opens, so a click on them is outside.
    window.resize(720, 200);
    anchor = new QPushButton(QStringLiteral("Osztályok"), &window);
    anchor->setGeometry(10, 10, 100, 30);
    outside = new QPushButton(QStringLiteral("Máshol"), &window);
    outside->setGeometry(560, 10, 100, 30);
    keys = new KeyCounter();
    keys->setParent(&window);
    keys->setFocusPolicy(Qt::StrongFocus);
    keys->setGeometry(560, 100, 100, 30);
    popup = new PersistentSelectionPopup(anchor);
    // Tests address the options by position: 0 is 9.A, 1 is 9.B, 2 is 10.A and 3 is 11.C. Only
    // 11.C contains a "c", which the search test needs.
    for (const char* name : {"9.A", "9.B", "10.A", "11.C"}) {
      auto* option = new QCheckBox(QString::fromUtf8(name));
      option->setObjectName(QStringLiteral("TeachingAssignmentRelationClassOption"));
      options.append(option);
      popup->add_option(option);
    }
    // Near the top left corner of the screen the anchor has free space below it and to its right,
    // so the popup can take its default place. The test for the screen edges moves the window away
    // again.
    window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 20));
    window.show();
  }

  QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  // Owns the anchor, the outside button and the key counter as their Qt parent, so the pointers to
  // them below are valid only as long as the fixture.
  QWidget window;
  QPushButton* anchor = nullptr;
  QPushButton* outside = nullptr;
  KeyCounter* keys = nullptr;
  PersistentSelectionPopup* popup = nullptr;
  QList<QCheckBox*> options;
};

// The count text is there from the start, before an option is added or the popup is opened.
TEST(PersistentSelectionPopup, StartsEmptyUntilAnOptionIsAdded) {
  PersistentSelectionPopup popup;
  EXPECT_TRUE(popup.is_empty());
  EXPECT_EQ(popup.selection_count->text(), "0 kijelölve");
  popup.add_option(new QCheckBox(QStringLiteral("9.A")));
  EXPECT_FALSE(popup.is_empty());
  EXPECT_EQ(popup.objectName(), "TeachingAssignmentRelationClassPopup");
}

TEST(PersistentSelectionPopup, OpensBelowTheAnchorByDefault) {
  PopupFixture fixture;
  fixture.popup->show_for(fixture.anchor);
  // The gap below the anchor is 4 pixels. The anchor is 30 high, so the popup's corner lies 34
  // below the anchor's top edge.
  const QPoint corner = fixture.anchor->mapToGlobal(QPoint(0, fixture.anchor->height() + 4));
  EXPECT_EQ(fixture.popup->pos(), corner);
  EXPECT_TRUE(fixture.popup->isVisible());
  EXPECT_EQ(fixture.popup->focusWidget(), fixture.popup->search);
  fixture.popup->apply_selection();
}

TEST(PersistentSelectionPopup, OpensAboveAnAnchorNearTheBottomAndLeftOfOneNearTheRightEdge) {
  PopupFixture fixture;
  const QRect screen = fixture.screen();
  // Puts the anchor about 50 pixels from the right edge and 70 from the bottom, too close to both
  // for the popup to open in its default place.
  fixture.window.move(screen.right() - 60, screen.bottom() - 80);
  // Lets the event loop run once, so that the move has been handled before the anchor's global
  // position is read.
  QTest::qWait(1);
  const QPoint top_left = fixture.anchor->mapToGlobal(QPoint(0, 0));
  // Precondition of the test: a popup narrow enough to fit to the right of the anchor would not
  // have to shift, and the checks below would prove nothing.
  ASSERT_GT(top_left.x() + fixture.popup->sizeHint().width(), screen.right());
  fixture.popup->show_for(fixture.anchor);
  // Horizontally the popup ends at the right edge of the screen, and vertically 4 pixels above the
  // anchor. With the anchor's top at 700 and a popup 300 high, y is 396. The `max` calls keep it
  // from starting outside the screen on the left or at the top.
  EXPECT_EQ(fixture.popup->x(), std::max(screen.left(), screen.right() - fixture.popup->width()));
  EXPECT_EQ(fixture.popup->y(), std::max(screen.top(), top_left.y() - 4 - fixture.popup->height()));
  EXPECT_LT(fixture.popup->y(), top_left.y());
  fixture.popup->cancel_selection();
}

TEST(PersistentSelectionPopup, AnOutsideClickAppliesAndStillReachesItsTarget) {
  PopupFixture fixture;
  QSignalSpy finished(fixture.popup, &PersistentSelectionPopup::selectionFinished);
  QSignalSpy outside_clicks(fixture.outside, &QPushButton::clicked);
  fixture.popup->show_for(fixture.anchor);
  // Ticking in code is enough to update the count; no click on the popup is needed.
  for (int index = 0; index < 3; ++index) fixture.options[index]->setChecked(true);
  EXPECT_EQ(fixture.popup->selection_count->text(), "3 kijelölve");
  EXPECT_EQ(fixture.popup->selection_count->accessibleName(), "3 osztály kijelölve");
  QTest::mouseClick(fixture.outside, Qt::LeftButton);
  // The signal's one argument tells how the popup ended: true for applied, false for cancelled.
  ASSERT_EQ(finished.count(), 1);
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  // The click that closes the popup is not swallowed, so the button reacts to that same click.
  EXPECT_EQ(outside_clicks.count(), 1);
  EXPECT_FALSE(fixture.popup->isVisible());
  EXPECT_TRUE(fixture.options[0]->isChecked());
}

TEST(PersistentSelectionPopup, AClickInsideKeepsItOpen) {
  PopupFixture fixture;
  QSignalSpy finished(fixture.popup, &PersistentSelectionPopup::selectionFinished);
  fixture.popup->show_for(fixture.anchor);
  QCheckBox* option = fixture.options[1];
  // A check box reacts only on its indicator and label, and a layout may make the widget wider
  // than those. The style is asked for the area that reacts, so the click is sure to hit.
  // `initFrom` does not copy the text, which the size of that area depends on.
  QStyleOptionButton style_option;
  style_option.initFrom(option);
  style_option.text = option->text();
  const QRect hit = option->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &style_option, option);
  QTest::mouseClick(option, Qt::LeftButton, {}, hit.center());
  EXPECT_TRUE(fixture.popup->isVisible());
  EXPECT_TRUE(fixture.options[1]->isChecked());
  EXPECT_EQ(finished.count(), 0);
  fixture.popup->apply_selection();
}

TEST(PersistentSelectionPopup, EscapeCancelsAndReachesNoOtherWidget) {
  PopupFixture fixture;
  QSignalSpy finished(fixture.popup, &PersistentSelectionPopup::selectionFinished);
  fixture.popup->show_for(fixture.anchor);
  fixture.options[0]->setChecked(true);
  // The key is sent to a widget outside the popup, so the popup has to catch it on its way there.
  QTest::keyClick(fixture.keys, Qt::Key_Escape);
  EXPECT_EQ(fixture.keys->presses, 0);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_FALSE(finished.at(0).at(0).toBool());
  EXPECT_FALSE(fixture.popup->isVisible());
  // Closed, the popup no longer takes keys from the rest of the program.
  QTest::keyClick(fixture.keys, Qt::Key_Escape);
  // The total is 1 because the first Escape never arrived and this second one did.
  EXPECT_EQ(fixture.keys->presses, 1);
}

TEST(PersistentSelectionPopup, TheButtonsApplyOrCancel) {
  PopupFixture fixture;
  QSignalSpy finished(fixture.popup, &PersistentSelectionPopup::selectionFinished);
  fixture.popup->show_for(fixture.anchor);
  fixture.popup->cancel_button->click();
  // A cancelled popup can be opened again, and the second opening reports its own result.
  fixture.popup->show_for(fixture.anchor);
  fixture.popup->apply_button->click();
  ASSERT_EQ(finished.count(), 2);
  EXPECT_FALSE(finished.at(0).at(0).toBool());
  EXPECT_TRUE(finished.at(1).at(0).toBool());
}

TEST(PersistentSelectionPopup, EachOpeningEndsWithExactlyOneSignal) {
  PopupFixture fixture;
  QSignalSpy finished(fixture.popup, &PersistentSelectionPopup::selectionFinished);
  for (int round = 0; round < 2; ++round) {
    fixture.popup->show_for(fixture.anchor);
    fixture.popup->hide();
    // Hiding a popup that is already hidden must not report a second time: two rounds of two hides
    // give 2 signals, not 4.
    fixture.popup->hide();
  }
  EXPECT_EQ(finished.count(), 2);
  // A hide that is neither a button, Escape nor an outside click ends as applied.
  for (const QList<QVariant>& arguments : finished) EXPECT_TRUE(arguments.at(0).toBool());
  // Shown without `show_for`, it reports nothing.
  fixture.popup->show();
  // The count stays at 2 because only an opening through `show_for` owes a signal.
  fixture.popup->hide();
  EXPECT_EQ(finished.count(), 2);
}

TEST(PersistentSelectionPopup, SearchHidesNonMatchingOptionsInAnyCaseAndKeepsTheirTicks) {
  PopupFixture fixture;
  fixture.options[0]->setChecked(true);
  fixture.options[3]->setChecked(true);
  // The spaces around the text are dropped and case is ignored, so this finds "11.C". Taken
  // literally it would match no option.
  fixture.popup->search->setText(QStringLiteral("  .c "));
  // The popup is never opened in this test, so `isVisible` would be false for every option.
  // `isHidden` tells which ones the search itself has hidden.
  EXPECT_TRUE(fixture.options[0]->isHidden());
  EXPECT_TRUE(fixture.options[1]->isHidden());
  EXPECT_TRUE(fixture.options[2]->isHidden());
  EXPECT_FALSE(fixture.options[3]->isHidden());
  // The count covers hidden options too: 9.A is filtered out but still ticked, so 9.A and 11.C
  // make 2.
  EXPECT_EQ(fixture.popup->selection_count->text(), "2 kijelölve");
  EXPECT_TRUE(fixture.options[0]->isChecked());
  fixture.popup->search->clear();
  for (QCheckBox* option : fixture.options) EXPECT_FALSE(option->isHidden());
}

}  // namespace
}  // namespace zorvek::testing
