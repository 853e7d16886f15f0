#pragma once

#include <QLatin1String>

namespace zorvek {

// The three width modes; `responsive_mode_value` gives their text ("compact", "normal",
// "wide"), which is also what widgets put into their `responsiveMode` property.
enum class ResponsiveMode { Compact, Normal, Wide };

QLatin1String responsive_mode_value(ResponsiveMode mode);

// The shared width policy: compact up to `compact_max`, wide from `wide_min`, normal between.
struct ResponsivePolicy {
  int compact_max = 1365;
  int wide_min = 1500;

  ResponsiveMode mode_for(int width) const;
  bool is_compact(int width) const { return mode_for(width) == ResponsiveMode::Compact; }
  bool is_wide(int width) const { return mode_for(width) == ResponsiveMode::Wide; }
  // Outer page margin: narrow in compact mode.
  int page_margin(int width) const;
};

inline constexpr ResponsivePolicy responsive_policy{};

}  // namespace zorvek
