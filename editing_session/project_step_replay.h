#pragma once

#include "domain/project_aggregate.h"

#include <optional>

namespace zorvek {

// Replays one direction of a whole-project step (the step turned `expected` into
// `replacement`, or is being undone the other way) onto the live project. The step changes
// only some parts of the project: in each record map the records whose key it adds, removes
// or alters, and every other field of the aggregate as a whole when it differs. Those parts
// are taken from `replacement`; everything else stays as `live` holds it, so that a change
// made in between that keeps the undo history (hiding or restoring a check finding) survives
// the step. Map order follows `replacement`, with records added in between at the end.
//
// Null when `live` no longer holds what `expected` holds in one of the step's parts, change
// times aside: putting the step back would then wipe another change without a trace.
std::optional<ProjectAggregate> replay_project_step(const ProjectAggregate& live, const ProjectAggregate& expected,
                                                    const ProjectAggregate& replacement);

}  // namespace zorvek
