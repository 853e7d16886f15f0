#pragma once

// Whether a teaching-task plan still meets the project, and its publication.

#include "application/editing/teaching_task_records.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

namespace zorvek::teaching_tasks {

// Whether the project still holds the plan's before state, record by record.
bool task_plan_is_current(const ProjectAggregate& live, const TeachingTaskEditPlan& plan);
// Replaces the expected state by the desired one on a validated copy and publishes it; false,
// with nothing published, when the two are equal. Refuses, with ValidationError, a project
// that no longer holds the expected state.
bool apply_task_state(ProjectWriter& projects, const TeachingTaskState& expected, const TeachingTaskState& desired);

}  // namespace zorvek::teaching_tasks
