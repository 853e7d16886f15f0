#pragma once

#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/workspace/planning_records.h"

#include <QStringList>

namespace zorvek {

// The run over a planner's shared state: the cards sorted out and indexed, then the steps of
// the pipeline in their order, each handed its settings and its share of the time and timed
// into the outcome's timeline (a step whose share is zero or less is left out), then the
// room-safety check and the explanation of every card left over. Every requested card ends
// placed, explained, or (locked or missing) left alone. One planner serves one run.
IncrementalPlanOutcome run_pipeline(IncrementalPlacementPlanner& planner, const DepthPipeline& pipeline,
                                    const QStringList& lesson_ids);

// The run of the pipeline of the planner's depth.
IncrementalPlanOutcome run_construction(IncrementalPlacementPlanner& planner, const QStringList& lesson_ids);

}  // namespace zorvek
