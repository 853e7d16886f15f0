#pragma once

#include "application/planning/engine/finishing_steps.h"
#include "domain/project_aggregate.h"

namespace zorvek {

// The class positions that mandatory class-targeted unavailability rules keep free.
StudentGapPositions mandatory_student_gap_positions(const ProjectAggregate& project);

}  // namespace zorvek
