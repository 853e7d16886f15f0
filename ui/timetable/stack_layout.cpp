/*
 * Does the arithmetic for stacking cards in a cell and for rounding zoomed sizes. The layout
 * builds on the minimum stack height, so both use the same gap and smallest card.
 */
#include "ui/timetable/stack_layout.h"

#include <algorithm>
#include <cmath>

namespace zorvek {

double timetable_stack_height(int count, double scale) {
  if (count <= 0) return 0.0;
  // There is one gap fewer than cards: three cards at scale 1 need 3 * 28 + 2 * 2 = 88.
  return count * STACK_MIN_CARD_HEIGHT * scale + (count - 1) * STACK_GAP * scale;
}

StackLayout timetable_stack_layout(double height, int count, double scale) {
  if (count <= 0) return {};
  // The gaps are taken off before the height is shared. Three cards in 124 get (124 - 4) / 3 = 40
  // each; in 60 the minimum of 88 applies and each gets 28.
  const double usable = std::max(timetable_stack_height(count, scale), height) - STACK_GAP * scale * (count - 1);
  return {.visible_count = count,
          .card_height = std::max(STACK_MIN_CARD_HEIGHT * scale, usable / count),
          .overflow_height = 0.0};
}

int timetable_stack_start(int count, int visible_count, int active_index) {
  // The start stays at 0 while the active card is within the first window. With five cards and two
  // visible, active index 3 or 4 gives start 3, so the window does not run past the end.
  if (visible_count >= count || active_index < visible_count) return 0;
  return std::min(active_index, count - visible_count);
}

int zoom_pixels(double value) {
  // The default floating-point rounding mode rounds an exact half to the even neighbour.
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace zorvek
