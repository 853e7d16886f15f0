#pragma once

namespace zorvek {

// Pixels at 100 % zoom: the gap between stacked cards and the smallest card height.
inline constexpr double STACK_GAP = 2.0;
inline constexpr double STACK_MIN_CARD_HEIGHT = 28.0;

struct StackLayout {
  int visible_count = 0;
  double card_height = 0.0;
  double overflow_height = 0.0;

  bool operator==(const StackLayout&) const = default;
};

// The smallest cell content height that shows `count` cards at the scale.
double timetable_stack_height(int count, double scale = 1.0);

// How `count` cards share a cell content `height`: all of them visible, evenly high, never
// below the minimum card height (so a tall stack runs past a short cell).
StackLayout timetable_stack_layout(double height, int count, double scale = 1.0);

// The first card to show so that the active card is among the visible ones.
int timetable_stack_start(int count, int visible_count, int active_index);

// A pixel value derived from the zoom: the nearest whole pixel, an exact half to the even
// neighbour.
int zoom_pixels(double value);

}  // namespace zorvek
