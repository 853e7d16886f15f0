#pragma once

#include "application/planning/workspace/planning_records.h"

#include <vector>

namespace zorvek {

// The run's record of the card `updated` names replaced by it; a card without a record keeps
// the list as it is.
void replace_assignment(std::vector<PlannedAssignment>& assignments, const PlannedAssignment& updated);

}  // namespace zorvek
