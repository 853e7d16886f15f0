// The screen-fit arithmetic of the tall editor dialogs, case by case.
#include "ui_system/dialog_fit_geometry.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(DialogFitGeometry, SizesShrinkToTheAreaButNotBelowTheFloor) {
  const struct Case {
    const char* name;
    QRect area;
    int overhead;
    QSize preferred;
    QSize minimum;
    DialogFit expected;
  } cases[] = {
      {"a full-height screen keeps the preferred size", QRect(0, 0, 1920, 1040), 36, {620, 760}, {560, 420},
       {{560, 420}, {1872, 980}, {620, 760}}},
      {"a low screen caps the height to keep the footer", QRect(0, 0, 1366, 700), 36, {620, 760}, {560, 420},
       {{560, 420}, {1318, 640}, {620, 640}}},
      // A frame known before its title bar (the window manager tells its height after mapping
      // it, and a test platform draws none) still leaves room for one.
      {"a frame lower than a title bar counts as one", QRect(0, 0, 1366, 768), 4, {620, 900}, {560, 420},
       {{560, 420}, {1318, 712}, {620, 712}}},
      {"a narrow screen keeps the 480 px floor and lowers the minimum", QRect(0, 0, 500, 900), 36, {620, 760},
       {560, 420}, {{480, 420}, {480, 840}, {480, 760}}},
      {"a negative overhead counts as a title bar", QRect(0, 0, 1000, 600), -5, {940, 620}, {720, 480},
       {{720, 480}, {952, 544}, {940, 544}}},
      // The editor dialogs are sized before they are shown, when the frame is still unknown:
      // counting none put a 744 px dialog's title bar 12-16 px below a 768 px screen.
      {"an unshown dialog on a 1366 x 768 screen leaves room for its title bar", QRect(0, 0, 1366, 768), 0,
       {620, 900}, {560, 420}, {{560, 420}, {1318, 712}, {620, 712}}},
      {"a tiny screen keeps the 360 px floor", QRect(0, 0, 400, 300), 40, {620, 760}, {560, 420},
       {{480, 360}, {480, 360}, {480, 360}}},
  };
  for (const Case& sample : cases) {
    const DialogFit fit = fit_dialog_size(sample.area, sample.overhead, sample.preferred, sample.minimum);
    EXPECT_EQ(fit.minimum, sample.expected.minimum) << sample.name;
    EXPECT_EQ(fit.maximum, sample.expected.maximum) << sample.name;
    EXPECT_EQ(fit.size, sample.expected.size) << sample.name;
  }
}

TEST(DialogFitGeometry, TheFrameIsCentredOrPutNearTheTopAndKeptInside) {
  const struct Case {
    const char* name;
    QRect area;
    QSize frame;
    QPoint expected;
  } cases[] = {
      {"centred on a tall area", QRect(0, 40, 1920, 1040), {620, 790}, {650, 165}},
      {"8 px below the top of a low area", QRect(0, 0, 1366, 700), {620, 676}, {373, 8}},
      {"an area exactly 760 px high counts as low", QRect(100, 50, 1200, 760), {620, 500}, {390, 58}},
      {"a frame larger than the area is flush with its right and bottom", QRect(0, 0, 500, 400), {700, 500},
       {-200, -100}},
  };
  for (const Case& sample : cases) {
    EXPECT_EQ(placed_frame_top_left(sample.area, sample.frame), sample.expected) << sample.name;
  }
}

TEST(DialogFitGeometry, TheParentWindowNarrowsTheAreaOnlyWhenItCoversEnough) {
  const QRect screen(0, 0, 1920, 1040);
  EXPECT_EQ(usable_dialog_area(screen, std::nullopt), screen);
  EXPECT_EQ(usable_dialog_area(screen, QRect(100, 0, 1200, 900)), QRect(100, 0, 1200, 900));
  EXPECT_EQ(usable_dialog_area(screen, QRect(1700, 900, 1200, 900)), screen) << "a window mostly off screen";
  EXPECT_EQ(usable_dialog_area(screen, QRect(-100, -50, 3000, 2000)), screen);
}

}  // namespace
}  // namespace zorvek
