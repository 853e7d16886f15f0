#include "ui_system/responsive.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(ResponsivePolicy, ModeBoundaries) {
  const struct {
    int width;
    ResponsiveMode mode;
    int margin;
  } cases[] = {
      {-40, ResponsiveMode::COMPACT, 12}, {0, ResponsiveMode::COMPACT, 12},
      {1365, ResponsiveMode::COMPACT, 12}, {1366, ResponsiveMode::NORMAL, 24},
      {1499, ResponsiveMode::NORMAL, 24},  {1500, ResponsiveMode::WIDE, 24},
      {4000, ResponsiveMode::WIDE, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(responsive_policy.mode_for(c.width), c.mode);
    EXPECT_EQ(responsive_policy.page_margin(c.width), c.margin);
    EXPECT_EQ(responsive_policy.is_compact(c.width), c.mode == ResponsiveMode::COMPACT);
    EXPECT_EQ(responsive_policy.is_wide(c.width), c.mode == ResponsiveMode::WIDE);
  }
}

TEST(ResponsivePolicy, CompactTestComesFirstWhenThresholdsOverlap) {
  const ResponsivePolicy overlapping{1600, 1500};
  EXPECT_EQ(overlapping.mode_for(1550), ResponsiveMode::COMPACT);
  EXPECT_EQ(overlapping.mode_for(1601), ResponsiveMode::WIDE);
}

TEST(ResponsivePolicy, ModeTexts) {
  EXPECT_EQ(responsive_mode_value(ResponsiveMode::COMPACT), QLatin1String("compact"));
  EXPECT_EQ(responsive_mode_value(ResponsiveMode::NORMAL), QLatin1String("normal"));
  EXPECT_EQ(responsive_mode_value(ResponsiveMode::WIDE), QLatin1String("wide"));
}

}  // namespace
}  // namespace zorvek
