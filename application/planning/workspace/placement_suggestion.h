#pragma once

#include "application/timetable/grid_cell.h"

#include <QString>

namespace zorvek {

// One ranked target of a card in the viewed grid, as the suggestions and the batch
// planner's target options give it.
struct PlacementSuggestion {
  GridCell target{};
  QString status{};  // "allowed", "warning" or "neutral"
  QString message{};
  int warning_count = 0;
  int related_day_load = 0;  // lessons already on that day of the card's class and teachers
  int quality_penalty = 0;   // the soft penalty of the target's warnings

  bool operator==(const PlacementSuggestion&) const = default;
};

}  // namespace zorvek
