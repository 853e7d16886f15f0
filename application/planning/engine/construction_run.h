#pragma once

#include "application/planning/engine/incremental_planner.h"
#include "application/planning/workspace/planning_records.h"

#include <QStringList>

namespace zorvek {

// The construction run over a planner's shared state: the construction, the mending rounds and
// the finishing phases in their order. Every requested card ends placed, explained, or (locked
// or missing) left alone. One planner serves one run.
IncrementalPlanOutcome run_construction(IncrementalPlacementPlanner& planner, const QStringList& lesson_ids);

}  // namespace zorvek
