#pragma once

namespace zorvek {

// Spacing steps in pixels (there is deliberately no x7 and no x9).
struct SpacingScale {
  int x1 = 4;
  int x2 = 8;
  int x3 = 12;
  int x4 = 16;
  int x5 = 20;
  int x6 = 24;
  int x8 = 32;
  int x10 = 40;
};

// Corner radii in pixels.
struct RadiusScale {
  int small = 6;
  int control = 8;
  int card = 10;
  int panel = 12;
  int large = 16;
};

// Control sizes in pixels.
struct ControlMetrics {
  int control_compact = 36;
  int default_ = 40;  // "default" is a C++ keyword
  int large = 44;
  int table_row = 48;
  int table_header = 40;
  int primary_header = 54;
  int toolbar_wide = 60;
  int toolbar_normal = 60;
  int toolbar_compact = 50;
  int timetable_control_row = 48;
  int icon_button = 40;
  int details_panel = 284;
};

inline constexpr SpacingScale SPACING{};
inline constexpr RadiusScale RADII{};
inline constexpr ControlMetrics CONTROLS{};

}  // namespace zorvek
