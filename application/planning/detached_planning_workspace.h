#pragma once

#include "application/planning/planning_scope.h"
#include "application/planning/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <memory>

namespace zorvek {

// The working copy on which a planning service runs the engine: a private copy of the
// project viewed as the context asks. The profile is the context's when the project has it,
// else the project's selected one, with that profile's default teaching period; the week is
// the context's Monday, else the school year's first; the room flag is the context's.
// Nothing done to it reaches the project it was made from.
std::unique_ptr<PlanningWorkspace> detached_planning_workspace(const ProjectAggregate& project,
                                                               const PlanningViewContext& context);

}  // namespace zorvek
