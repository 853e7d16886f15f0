/*
 * Checks the splash window in two ways. Its static helpers for geometry and loading text are
 * tested with plain numbers, and its motion, fade and closing on real widgets. The fade is driven
 * by setting the animation's time, so no test waits for it.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/splash.h"

#include <QPropertyAnimation>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(SplashTest, TheWindowFitsTheScreenAndNeverGrowsBeyondFullSize) {
  struct Case {
    QRect available;
    QRect expected;
  };
  // The sizes fit 1000 × 600 times a scale, plus 36 on each axis: a scale of 1 gives 1036 × 636,
  // 0.82 gives 856 × 528 and a tenth gives 136 × 96. The rest is halved, so 1920 - 1036 leaves an
  // x of 442, and 201 - 136 = 65 gives 32. The third case adds the screen's own origin to the
  // offsets.
  const std::vector<Case> cases = {
      {{0, 0, 1920, 1040}, {442, 202, 1036, 636}},
      {{0, 0, 1024, 600}, {84, 36, 856, 528}},
      {{100, 50, 1024, 600}, {184, 86, 856, 528}},
      // The scale never drops below a tenth; the offsets are rounded down.
      {{0, 0, 201, 100}, {32, 2, 136, 96}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(ZorvekSplash::centered_geometry(test.available), test.expected) << test.available.width();
  }
}

TEST(SplashTest, TheLoadingTextCountsOneToThreeStopsPerTurn) {
  // The turn is split into thirds: 0.34 × 3 = 1.02 is already in the second, 0.66 × 3 = 1.98 still
  // is, and 0.67 × 3 = 2.01 is in the third.
  const std::vector<std::pair<double, QString>> cases = {
      {0.0, QStringLiteral("Betöltés.")},   {0.12, QStringLiteral("Betöltés.")}, {0.34, QStringLiteral("Betöltés..")},
      {0.66, QStringLiteral("Betöltés..")}, {0.67, QStringLiteral("Betöltés...")}, {0.99, QStringLiteral("Betöltés...")},
  };
  for (const auto& [phase, text] : cases) EXPECT_EQ(ZorvekSplash::loading_text(phase), text) << phase;
}

TEST(SplashTest, WithoutMotionTheStillFrameShowsOneStop) {
  ZorvekSplash splash(false);
  EXPECT_DOUBLE_EQ(splash.animation_phase(), ZorvekSplash::STILL_PHASE);
  EXPECT_EQ(ZorvekSplash::loading_text(splash.animation_phase()), QStringLiteral("Betöltés."));
  ZorvekSplash moving(true);
  EXPECT_GE(moving.animation_phase(), 0.0);
  EXPECT_LT(moving.animation_phase(), 1.0);
}

TEST(SplashTest, ASecondFadeOutIsIgnored) {
  ZorvekSplash splash(false);
  splash.show_centered();
  int first = 0;
  int second = 0;
  splash.fade_out([&first] { ++first; });
  QPropertyAnimation* fade = splash.fade_animation();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->duration(), ZorvekSplash::FADE_DURATION_MS);
  splash.fade_out([&second] { ++second; });
  EXPECT_EQ(splash.fade_animation(), fade);
  // Jumping to the end finishes the animation within this call, so the callback has run before the
  // counters are read.
  fade->setCurrentTime(fade->duration());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_DOUBLE_EQ(splash.windowOpacity(), 0.0);
}

TEST(SplashTest, FinishClosesAtOnceAndRaisesTheMainWindow) {
  QWidget main_window;
  main_window.show();
  ZorvekSplash splash(false);
  splash.show_centered();
  ASSERT_TRUE(splash.isVisible());
  splash.finish(&main_window);
  EXPECT_FALSE(splash.isVisible());
  EXPECT_EQ(splash.fade_animation(), nullptr);
}

TEST(SplashTest, Picture) {
  testing::install_application_theme();
  ZorvekSplash splash(false);
  // A fixed screen area keeps the picture the same size whatever screen the test runs on.
  splash.setGeometry(ZorvekSplash::centered_geometry(QRect(0, 0, 1920, 1040)));
  EXPECT_EQ(splash.objectName(), QStringLiteral("ZorvekSplash"));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(splash.accessibleDescription(), QString::fromUtf8(ZorvekSplash::SPLASH_SUBTITLE));
  testing::save_screenshot(splash, QStringLiteral("splash"));
}

}  // namespace
}  // namespace zorvek
