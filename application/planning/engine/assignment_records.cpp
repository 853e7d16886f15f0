#include "application/planning/engine/assignment_records.h"

#include <algorithm>

namespace zorvek {

void replace_assignment(std::vector<PlannedAssignment>& assignments, const PlannedAssignment& updated) {
  const auto found = std::find_if(assignments.begin(), assignments.end(), [&](const PlannedAssignment& entry) {
    return entry.lesson_id == updated.lesson_id;
  });
  if (found != assignments.end()) *found = updated;
}

}  // namespace zorvek
