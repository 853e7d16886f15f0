/*
 * Checks a zoom control through its setter, step buttons, slider and value label. They all change
 * one shared zoom value, which the tests read back with the label text, the button states and the
 * zoomChanged signal. Values stay between 60 and 160; the setter and the buttons land on tens,
 * while a dragged slider may rest between them.
 */
#include "ui/timetable/timetable_zoom_control.h"

#include "tests/ui_system/support/ui_test_support.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(TimetableZoomControl, StartsAtOneHundredWithoutEmitting) {
  TimetableZoomControl control;
  QSignalSpy changes(&control, &TimetableZoomControl::zoomChanged);
  EXPECT_EQ(control.zoom(), 100);
  EXPECT_EQ(control.value_label()->text(), "100%");
  EXPECT_TRUE(control.zoom_in_button()->isEnabled());
  EXPECT_TRUE(control.zoom_out_button()->isEnabled());
  EXPECT_EQ(changes.count(), 0);
}

TEST(TimetableZoomControl, SetZoomBoundsAndSnapsToTens) {
  // Ties go to the even ten: 65 falls to 60, 75 rises to 80 and 85 falls to 80.
  const std::pair<int, int> cases[] = {{200, 160}, {10, 60}, {65, 60}, {75, 80}, {85, 80}, {95, 100}, {104, 100}};
  for (const auto& [given, expected] : cases) {
    TimetableZoomControl control;
    // No expected value is 130, so a set_zoom that did nothing would fail in each case.
    control.set_zoom(130);
    control.set_zoom(given);
    EXPECT_EQ(control.zoom(), expected) << given;
  }
  TimetableZoomControl control;
  control.set_zoom(160);
  EXPECT_FALSE(control.zoom_in_button()->isEnabled());
  control.set_zoom(60);
  EXPECT_FALSE(control.zoom_out_button()->isEnabled());
  EXPECT_TRUE(control.zoom_in_button()->isEnabled());
}

TEST(TimetableZoomControl, StepButtonsSnapFromADraggedValue) {
  // A step adds or takes ten first and rounds afterwards: 75 gives 85 and then 80, or 65 and then
  // 60; 77 gives 87 and then 90.
  const struct {
    int dragged;
    int plus;
    int minus;
  } cases[] = {{75, 80, 60}, {73, 80, 60}, {77, 90, 70}};
  for (const auto& c : cases) {
    TimetableZoomControl control;
    control.slider()->setValue(c.dragged);
    EXPECT_EQ(control.value_label()->text(), QStringLiteral("%1%").arg(c.dragged));
    control.zoom_in_button()->click();
    EXPECT_EQ(control.zoom(), c.plus) << c.dragged;
    control.slider()->setValue(c.dragged);
    control.zoom_out_button()->click();
    EXPECT_EQ(control.zoom(), c.minus) << c.dragged;
  }
}

TEST(TimetableZoomControl, DoubleClickOnTheValueResets) {
  TimetableZoomControl control;
  QSignalSpy changes(&control, &TimetableZoomControl::zoomChanged);
  QTest::mouseDClick(control.value_label(), Qt::LeftButton);
  // Resetting a zoom that is already 100 changes nothing, so no signal follows.
  EXPECT_EQ(changes.count(), 0);
  control.set_zoom(130);
  ASSERT_EQ(changes.count(), 1);
  QTest::mouseDClick(control.value_label(), Qt::LeftButton);
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes.at(1).at(0).toInt(), 100);
  EXPECT_EQ(control.value_label()->text(), "100%");
  EXPECT_EQ(control.value_label()->accessibleName(), "Aktuális nagyítás: 100 százalék");
  EXPECT_EQ(control.slider()->toolTip(), "Órarend nagyítása: 100%");
}

TEST(TimetableZoomControl, HeldPlusButtonRepeatsUpToTheMaximum) {
  TimetableZoomControl control;
  EXPECT_TRUE(control.zoom_in_button()->autoRepeat());
  EXPECT_EQ(control.zoom_in_button()->autoRepeatDelay(), 350);
  EXPECT_EQ(control.zoom_in_button()->autoRepeatInterval(), 90);
  // Six clicks lead from 100 to 160; click() on the disabled button then does nothing.
  for (int press = 0; press < 10; ++press) control.zoom_in_button()->click();
  EXPECT_EQ(control.zoom(), 160);
  EXPECT_FALSE(control.zoom_in_button()->isEnabled());
}

}  // namespace
}  // namespace zorvek
