#pragma once

#include "application/planning/readiness/planning_test_report.h"
#include "application/planning/readiness/planning_test_vocabulary.h"

#include <vector>

namespace zorvek {

// The classes and groups whose mandatory late-start limit leaves fewer periods than their
// selected lessons need, one RED finding each with the rule, the room left and the room
// needed, and the time rules that close the start of the day. A day counts as closed when no
// lesson the rule counts can start by its earliest period; the room of a day is the slots
// that at least one of the target's lessons may use, narrowed by a class's mandatory daily
// gap limit and daily maximum where they count every one of its lessons, so a finding is a
// proof. A target with a lesson that stays where it is gets none. Reads only.
std::vector<PlanningTestFinding> late_start_capacity_findings(PlanningTestTerms& terms);

}  // namespace zorvek
