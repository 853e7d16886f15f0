#pragma once

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/workspace/batch_records.h"

#include <optional>

namespace zorvek {

// What the timetable principles charge for placing every member of a compound layout at
// once: the layout is as costly as its members together.
struct LayoutPrincipleCost {
  int severe_deviations = 0;
  int student_penalty = 0;
};

// The cost of the layout; none when a principle prohibits one member at its target.
std::optional<LayoutPrincipleCost> layout_principle_cost(const TimetablePrinciplesEvaluator& principles,
                                                         const BatchCompoundLayout& layout);

}  // namespace zorvek
