#include "ui_system/responsive.h"

#include "ui_system/metrics.h"

namespace zorvek {

QLatin1String responsive_mode_value(ResponsiveMode mode) {
  switch (mode) {
    case ResponsiveMode::Compact:
      return QLatin1String("compact");
    case ResponsiveMode::Normal:
      return QLatin1String("normal");
    case ResponsiveMode::Wide:
      return QLatin1String("wide");
  }
  return QLatin1String("normal");
}

ResponsiveMode ResponsivePolicy::mode_for(int width) const {
  // The compact test comes first, so overlapping thresholds never answer wide for a
  // width that is also compact.
  if (width <= compact_max) {
    return ResponsiveMode::Compact;
  }
  if (width >= wide_min) {
    return ResponsiveMode::Wide;
  }
  return ResponsiveMode::Normal;
}

int ResponsivePolicy::page_margin(int width) const {
  return is_compact(width) ? SPACING.x3 : SPACING.x6;
}

}  // namespace zorvek
