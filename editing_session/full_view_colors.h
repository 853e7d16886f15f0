#pragma once

#include <QLatin1String>

namespace zorvek {

// The theme's surface colours with which the full view paints its cells. The editing session layer
// stands below the widget kit that owns the token table, so the values the model needs are
// kept here; a test holds them equal to the theme's tokens.
struct FullViewColors {
  QLatin1String success_surface{"#E2F5E7"};
  QLatin1String warning_surface{"#FFF2D9"};
  QLatin1String info_surface{"#F1F7FF"};
  QLatin1String danger_surface{"#FDE9E7"};
  QLatin1String hover{"#EEF5F8"};
  QLatin1String selected{"#E8F5F3"};
};

inline constexpr FullViewColors FULL_VIEW_COLORS{};

}  // namespace zorvek
