#pragma once

#include "application/planning/workspace/planning_scope.h"
#include "application/planning/workspace/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <memory>

namespace zorvek {

// The working copy on which a planning service runs the engine: a private copy of the
// project viewed as the context asks. The profile is the context's when the project has it,
// else the project's selected one, with that profile's default teaching period; the week is
// the context's Monday, else the school year's first; the room flag is the context's, and
// the workspace's room test is the automatic room assignment's. Nothing done to it reaches
// the project it was made from.
std::unique_ptr<PlanningWorkspace> detached_planning_workspace(const ProjectAggregate& project,
                                                               const PlanningViewContext& context);

// The room test of a planning workspace: in the candidate project, the roomless lessons that
// overlap the affected cards in time, and those overlapping them in turn, all get a room from
// the automatic room assignment (locks ignored). The workspace's cached facts seed the
// assignment's facts, so a trial placement costs the facts of its own cards only; the
// workspace must outlive the test.
RoomFeasibilityTest automatic_room_feasibility(const PlanningWorkspace& workspace);

}  // namespace zorvek
