#pragma once

#include "application/planning/units/global_placement_records.h"
#include "application/planning/workspace/planning_records.h"

#include <QString>

#include <vector>

namespace zorvek {

// The run's record of the card `updated` names replaced by it; a card without a record keeps
// the list as it is.
void replace_assignment(std::vector<PlannedAssignment>& assignments, const PlannedAssignment& updated);

// The run's record of a card that a global solve placed: where the candidate it chose puts
// the card, with the message of the pass that solved it.
PlannedAssignment solved_assignment(const GlobalCandidate& candidate, const GlobalMemberAssignment& member,
                                    const QString& message);

}  // namespace zorvek
