/*
 * Checks how a window width is sorted into compact, normal or wide, which page margin goes with
 * it, and the text value of each mode.
 */
#include "ui_system/responsive.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(ResponsivePolicy, ModeBoundaries) {
  // Tests both sides of each limit: 1365 is compact and 1366 normal, 1499 is normal and 1500 wide.
  // Zero and negative widths count as compact.
  const struct {
    int width;
    ResponsiveMode mode;
    int margin;
  } cases[] = {
      {-40, ResponsiveMode::Compact, 12}, {0, ResponsiveMode::Compact, 12},
      {1365, ResponsiveMode::Compact, 12}, {1366, ResponsiveMode::Normal, 24},
      {1499, ResponsiveMode::Normal, 24},  {1500, ResponsiveMode::Wide, 24},
      {4000, ResponsiveMode::Wide, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(responsive_policy.mode_for(c.width), c.mode);
    EXPECT_EQ(responsive_policy.page_margin(c.width), c.margin);
    EXPECT_EQ(responsive_policy.is_compact(c.width), c.mode == ResponsiveMode::Compact);
    EXPECT_EQ(responsive_policy.is_wide(c.width), c.mode == ResponsiveMode::Wide);
  }
}

TEST(ResponsivePolicy, CompactTestComesFirstWhenThresholdsOverlap) {
  // With the limits crossed, 1550 is below 1600 and also above 1500, and compact wins. From 1600
  // on wide applies, so this policy has no normal range.
  const ResponsivePolicy overlapping{1600, 1500};
  EXPECT_EQ(overlapping.mode_for(1550), ResponsiveMode::Compact);
  EXPECT_EQ(overlapping.mode_for(1601), ResponsiveMode::Wide);
}

TEST(ResponsivePolicy, ModeTexts) {
  EXPECT_EQ(responsive_mode_value(ResponsiveMode::Compact), QLatin1String("compact"));
  EXPECT_EQ(responsive_mode_value(ResponsiveMode::Normal), QLatin1String("normal"));
  EXPECT_EQ(responsive_mode_value(ResponsiveMode::Wide), QLatin1String("wide"));
}

}  // namespace
}  // namespace zorvek
