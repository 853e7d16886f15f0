/*
 * Keeps a run's list of card records in step with the solver: one function overwrites a card's
 * record in place, the other builds a record from a candidate and one of its members.
 */
#include "application/planning/engine/assignment_records.h"

#include <algorithm>

namespace zorvek {

void replace_assignment(std::vector<PlannedAssignment>& assignments, const PlannedAssignment& updated) {
  const auto found = std::find_if(assignments.begin(), assignments.end(), [&](const PlannedAssignment& entry) {
    return entry.lesson_id == updated.lesson_id;
  });
  // The record keeps its position in the list; only the first match is overwritten.
  if (found != assignments.end()) *found = updated;
}

PlannedAssignment solved_assignment(const GlobalCandidate& candidate, const GlobalMemberAssignment& member,
                                    const QString& message) {
  return {.lesson_id = member.lesson_id,
          .profile_id = member.profile_id,
          .target = member.target,
          .status = candidate.status,
          .message = message,
          .connection_label = candidate.connection_label,
          .connection_id = candidate.connection_id,
          .teaching_period_id = member.teaching_period_id};
}

}  // namespace zorvek
